#pragma once

#include "platform/controls/coveragemask.h"
#include "platform/controls/units.h"

#include <QWidget>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace platform::com {
class IDispatch;
class IWindowlessControl;
class IWindowlessCoverage;
} // namespace platform::com

namespace platform::controls {

class GraphicalControl;
class WindowlessSite;

// The classic event arguments: Button and Shift are bit masks.
enum MouseButtonBits : int { kLeftButton = 1, kRightButton = 2, kMiddleButton = 4 };
enum ShiftBits : int { kShiftKey = 1, kCtrlKey = 2, kAltKey = 4 };

// A control that holds other controls: child widgets, lightweight graphical controls and windowless
// sites. It measures them in its scale mode from the top-left corner of its client area, paints the
// graphical controls and then the sites (back to front, below its child widgets) in one pass, and
// reports the pointer in the same units. Controls created later stand in front of earlier ones.
//
// Pointer capture: a button pressed on the background keeps the moves coming here wherever the
// pointer goes; a button pressed on a child widget or on a site belongs to that control, and while it
// is held this container raises no moves.
class Container : public QWidget {
    Q_OBJECT

public:
    explicit Container(QWidget* parent = nullptr);
    ~Container() override;

    ScaleMode scaleMode() const { return mScaleMode; }
    // Re-expresses every child's position in the new unit; nothing moves on the screen.
    void setScaleMode(ScaleMode mode);

    float toPixels(float units) const { return controls::toPixels(units, mScaleMode); }
    float fromPixels(float pixels) const { return controls::fromPixels(pixels, mScaleMode); }
    // A box in this container's units to widget pixels (client origin included), and back for points.
    QRectF unitsToWidget(const QRectF& units) const;
    QPointF widgetToUnits(const QPointF& widgetPixels) const;

    // Where children live and are clipped; the whole widget unless a border takes its edge.
    QRect clientRect() const;
    float scaleWidth() const { return fromPixels(float(clientRect().width())); }
    float scaleHeight() const { return fromPixels(float(clientRect().height())); }

    // Lightweight controls, back to front.
    const std::vector<GraphicalControl*>& graphicalControls() const { return mGraphicals; }

    // Hosts a windowless control (which gets this site through setSite) in front of the other sites.
    // The container owns the site; the site holds a reference on the control and its dispatch.
    WindowlessSite* addSite(com::IWindowlessControl* control, com::IDispatch* dispatch, const QRectF& extent);
    void removeSite(WindowlessSite* site);
    // The visible site drawn on top at a point in widget pixels whose control claims the point.
    WindowlessSite* siteAt(const QPointF& widgetPixels) const;
    std::size_t siteCount() const { return mSites.size() - mSiteHoles; }

    // Visible of the site with that id (WindowlessSite::id()); a change marks this container.
    bool isSiteVisible(std::uint32_t id) const { return mSiteVisible[id] != 0; }
    void setSiteVisible(std::uint32_t id, bool visible) {
        if (isSiteVisible(id) == visible)
            return;
        mSiteVisible[id] = visible;
        markDirty();
    }
    // setSiteVisible(ids[k], visible[k] != 0) for k from 0 to count - 1.
    void setSitesVisible(const std::uint32_t* ids, const std::uint8_t* visible, std::size_t count);
    // The same for the sites with ids firstId .. firstId + count - 1.
    void setSiteRunVisible(std::uint32_t firstId, const std::uint8_t* visible, std::size_t count);

    // Asks for one repaint after the current handler; further marks before it do nothing.
    void markDirty();

signals:
    void mouseDown(int button, int shift, float x, float y);
    void mouseMove(int button, int shift, float x, float y);
    void mouseUp(int button, int shift, float x, float y);

protected:
    // The width of a border drawn inside the widget's edge; children start inside it.
    void setClientMargin(int pixels);
    int clientMargin() const { return mClientMargin; }

    // Painted under the graphical controls and sites (back colour, picture), and over them outside
    // the client area (border).
    virtual void paintBackground(QPainter& painter, const QRect& exposed);
    // The part of exposed that no opaque child widget paints over: no background need go there.
    QRegion outsideOpaqueChildren(const QRect& exposed) const;
    virtual void paintBorder(QPainter& painter, const QRect& exposed);

    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    friend class GraphicalControl;
    friend class WindowlessSite;

    void attachGraphical(GraphicalControl* control);
    void detachGraphical(GraphicalControl* control);
    void raiseGraphical(GraphicalControl* control, bool toFront);
    void raiseSite(WindowlessSite* site, bool toFront);
    void leaveHole(WindowlessSite* site);
    void compactSites();
    void replaceChildren();
    void paintSites(QPainter& painter, const QRect& exposed);
    void collectShownSites(const QRect& exposed);
    void siteExtentChanged(const WindowlessSite* site);
    void siteLookChanged(std::uint32_t id) { mSiteAreaKnown[id] = 0; }
    void siteAreaChanged(std::uint32_t id, QSize box, const QRect& painted, const QRect& opaque) {
        SitePlace& place = mSitePlaces[id];
        // An area for another box than the one the site has now is of no use: ask when painting.
        const bool fits = place.coverage && box == mSiteBoxes[id].size();
        if (fits) {
            place.painted = painted;
            place.opaque = opaque;
        }
        mSiteAreaKnown[id] = fits;
    }
    void refreshSiteBoxes();
    bool routePressToSite(QMouseEvent* event, int button);

    ScaleMode mScaleMode = ScaleMode::Twips;
    int mClientMargin = 0;
    bool mRepaintPending = false;
    int mCapturedButtons = 0;
    std::vector<GraphicalControl*> mGraphicals;
    // A site and its id, the index of its state below; ids stay while the site lives.
    struct SiteSlot {
        WindowlessSite* site = nullptr;
        std::uint32_t id = 0;
    };
    std::vector<SiteSlot> mSites; // back to front; removed sites leave a null hole
    std::size_t mSiteHoles = 0;
    // By site id, dense so that passes over every site stream a few bytes each: Visible, and the
    // box in widget pixels (pixelRect), kept up to date by every change of extent, unit or margin.
    std::vector<std::uint8_t> mSiteVisible;
    // Where a site paints: its box, and, from its coverage interface when it has one, the pixels
    // it touches and those it covers opaque relative to the box, asked again after a change of look
    // or of the box's size. The boxes apart, since every paint tests them all.
    std::vector<QRect> mSiteBoxes;
    struct SitePlace {
        QRect painted;
        QRect opaque;
        com::IWindowlessCoverage* coverage = nullptr;
        com::IWindowlessControl* control =
            nullptr; // the site's, here so that a paint need not reach the site
    };
    std::vector<SitePlace> mSitePlaces;
    // Whether painted and opaque are current; dense, since a change of size or look for every site
    // clears it for every site.
    std::vector<std::uint8_t> mSiteAreaKnown;
    std::vector<std::uint32_t> mFreeSiteIds;
    // The sites themselves, site id i in block i / kSitesPerBlock: sites made one after another lie
    // one after another, a cache line each.
    static constexpr std::size_t kSitesPerBlock = 1024;
    struct alignas(64) SiteStorage {
        std::byte bytes[64];
    };
    std::vector<std::unique_ptr<SiteStorage[]>> mSiteBlocks;
    // Painting: the controls that show with their boxes, front to back, and the pixels already
    // claimed in front.
    struct ShownSite {
        com::IWindowlessControl* control;
        QRect box;
    };
    std::vector<std::uint32_t> mPaintCandidates; // slots that show in the exposed area, front to back
    std::vector<ShownSite> mShownSites;
    CoverageMask mCoverage;
};

// The classic Shift argument of the keyboard modifiers held.
int shiftBits(Qt::KeyboardModifiers modifiers);
// The classic Button argument of the buttons held.
int buttonBits(Qt::MouseButtons buttons);

} // namespace platform::controls
