#pragma once

#include "platform/com/controlhosting.h"
#include "platform/controls/extentproperties.h"
#include "platform/controls/sitetable.h"

#include <QRect>
#include <QRectF>

#include <cstdint>
#include <span>

namespace platform::com {
class IDispatch;
}

namespace platform::controls {

// The container's side of one windowless control: its position and extent in the container's units,
// Visible, Index and its place in the z-order, all kept in the container's site table. Setters that
// change nothing do nothing; a change that shows on the screen (or the control's invalidate()) only
// asks the container for one repaint.
class WindowlessSite final : public com::IControlSite, public ExtentProperties<WindowlessSite> {
public:
    // Hosts control in table in front of the other sites and gives it this site. The site holds a
    // reference on the control and on its dispatch (which may be null).
    static WindowlessSite* create(SiteTable& table, com::IWindowlessControl* control,
                                  com::IDispatch* dispatch, const QRectF& extent) {
        return create(table, control, dispatch, SiteExtent::of(extent));
    }
    static WindowlessSite* create(SiteTable& table, com::IWindowlessControl* control,
                                  com::IDispatch* dispatch, const SiteExtent& extent);
    // create for controls[k], dispatches[k] (which may be null) and extents[k] in that order, each site
    // hidden unless visible, into made[k]: one run added to the table. Each site takes over the
    // caller's reference on its control and dispatch instead of adding its own; should it throw,
    // nothing is made and the references stay the caller's. The spans are of one length.
    static void createRun(SiteTable& table, std::span<com::IWindowlessControl* const> controls,
                          std::span<com::IDispatch* const> dispatches, std::span<const SiteExtent> extents,
                          bool visible, std::span<WindowlessSite*> made);
    // Takes the site out of its table, lets go of the control and frees the site.
    void destroy();

    WindowlessSite(const WindowlessSite&) = delete;
    WindowlessSite& operator=(const WindowlessSite&) = delete;

    SiteTable& table() const { return *mTable; }
    com::IWindowlessControl* control() const { return mTable->control(mId); }
    com::IDispatch* dispatch() const { return mDispatch; }

    QRectF extent() const { return mTable->extent(mId).rect(); }
    bool isVisible() const { return mTable->isVisible(mId); }
    std::int16_t index() const { return mIndex; }
    // The key of this site's state in its table, fixed while the site lives.
    SiteTable::Id id() const { return mId; }

    using ExtentProperties::setExtent;
    void setExtent(const QRectF& extent);
    // Left and Top at once: one change of the box instead of two.
    void moveTo(float left, float top);
    void setVisible(bool visible) { mTable->setVisible(mId, visible); }
    void setIndex(std::int16_t index) { mIndex = index; }

    void bringToFront() { mTable->raise(mId, true); }
    void sendToBack() { mTable->raise(mId, false); }

    // The control's box in the container's widget pixels, rounded like a widget's geometry.
    QRect pixelRect() const { return mTable->box(mId); }

    void invalidate() override { mTable->lookChanged(mId); }
    void invalidateArea(QSize box, const QRect& painted, const QRect& opaque) override {
        mTable->areaChanged(mId, box, painted, opaque);
    }

private:
    WindowlessSite(SiteTable& table, com::IWindowlessControl* control, com::IDispatch* dispatch,
                   const SiteExtent& extent);
    // A site already in its table under id, its references taken over.
    WindowlessSite(SiteTable& table, com::IDispatch* dispatch, SiteTable::Id id) noexcept
        : mTable(&table)
        , mDispatch(dispatch)
        , mId(id) {}
    ~WindowlessSite() = default;

    // The control is kept in the table alone: tens of thousands of sites, one pointer fewer each.
    SiteTable* mTable;
    com::IDispatch* mDispatch;
    SiteTable::Id mId;
    std::int16_t mIndex = 0;
};

} // namespace platform::controls
