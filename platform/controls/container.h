#pragma once

#include "platform/controls/controlparent.h"
#include "platform/controls/imageblit.h"
#include "platform/controls/keptlayer.h"
#include "platform/controls/sitetable.h"
#include "platform/controls/units.h"

#include <QWidget>

#include <cstddef>
#include <vector>

namespace platform::com {
class IDispatch;
}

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
class Container : public QWidget, public ControlParent {
    Q_OBJECT

public:
    explicit Container(QWidget* parent = nullptr);
    ~Container() override;

    // Re-expresses every child's position in the new unit; nothing moves on the screen.
    void setScaleMode(ScaleMode mode);

    const UnitFrame& unitFrame() const final { return mSites.frame(); }
    QRect clientRect() const final;
    float scaleWidth() const { return fromPixels(float(clientRect().width())); }
    float scaleHeight() const { return fromPixels(float(clientRect().height())); }

    // The windowless sites and all their state, to read; sites change through addSite and their own setters.
    const SiteTable& sites() const { return mSites; }
    // Hosts a windowless control (which gets this site through setSite) in front of the other sites.
    // The container owns the site; the site holds a reference on the control and its dispatch.
    WindowlessSite* addSite(com::IWindowlessControl* control, com::IDispatch* dispatch, const QRectF& extent);
    // Removes a site of this container; any other pointer is ignored.
    void removeSite(WindowlessSite* site);
    // The visible site drawn on top at a point in widget pixels whose control claims the point.
    WindowlessSite* siteAt(const QPointF& widgetPixels) const { return mSites.topmostAt(widgetPixels); }
    // Hands a press to a site's control, at a point in pixels from the site's top-left corner, as a
    // click on the site does.
    static void pressSite(WindowlessSite& site, int button, int shift, const QPointF& sitePixels);

    void markDirty() final;

signals:
    void mouseDown(int button, int shift, float x, float y);
    void mouseMove(int button, int shift, float x, float y);
    void mouseUp(int button, int shift, float x, float y);

protected:
    // The width of a border drawn inside the widget's edge; children start inside it.
    void setClientMargin(int pixels);
    int clientMargin() const { return unitFrame().margin; }

    // Painted under the graphical controls and sites (back colour, picture), and over them outside
    // the client area (border).
    virtual void paintBackground(QPainter& painter, const QRect& exposed);
    // The background over every pixel of area, opaque children or not.
    virtual void fillBackground(QPainter& painter, const QRegion& area);
    // Whether fillBackground paints every pixel opaque, so that the client area's picture does not
    // depend on what lies under the container: it is then kept between paints that change nothing in it.
    virtual bool fillsOpaque() const { return false; }
    // The part of exposed that no opaque child widget paints over: no background need go there.
    QRegion outsideOpaqueChildren(const QRect& exposed) const;
    virtual void paintBorder(QPainter& painter, const QRect& exposed);

    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void attachGraphical(GraphicalControl* control) final;
    void detachGraphical(GraphicalControl* control) final;
    void raiseGraphical(GraphicalControl* control, bool toFront) final;
    void placeChildWidgets();
    // The graphical controls and the sites, clipped to part of the client area.
    void paintClient(QPainter& painter, const QRect& part);
    void paintFromLayer(QPainter& painter, const QRect& exposed, bool partsChanged);
    // The pixels of one site changed: they alone are painted again, unless the whole is due.
    bool repaintPart(const QRect& part);
    void paintSites(QPainter& painter, const QRect& exposed);
    bool routePressToSite(QMouseEvent* event, int button);

    bool mRepaintPending = false;
    // A paint that follows a change of more than some sites draws in place: only a later paint, with
    // nothing or only some sites' pixels changed in between, such as a magnifier dragged over the map
    // or a price thumb moved a step, makes the layer and the copies pay.
    bool mChangedSincePaint = true;
    // Parts asked since the paint; beyond KeptLayer::kMostStale the whole is cheaper.
    std::size_t mPartsSincePaint = 0;
    KeptLayer mLayer;
    int mCapturedButtons = 0;
    std::vector<GraphicalControl*> mGraphicals;
    SiteTable mSites;
    // Below this many sites in a paint, the painter's drawImage costs less than readying the blit.
    static constexpr std::size_t kFewestSitesToBlit = 8;
    ImageBlit mBlit;
};

// The classic Shift argument of the keyboard modifiers held.
int shiftBits(Qt::KeyboardModifiers modifiers);
// The classic Button argument of the buttons held.
int buttonBits(Qt::MouseButtons buttons);

} // namespace platform::controls
