#include "platform/controls/container.h"

#include "platform/com/controlhosting.h"
#include "platform/controls/graphicalcontrol.h"
#include "platform/controls/placement.h"
#include "platform/controls/windowlesssite.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>

#include <algorithm>

namespace platform::controls {

int shiftBits(Qt::KeyboardModifiers modifiers) {
    return (modifiers & Qt::ShiftModifier ? kShiftKey : 0) |
           (modifiers & Qt::ControlModifier ? kCtrlKey : 0) | (modifiers & Qt::AltModifier ? kAltKey : 0);
}

int buttonBits(Qt::MouseButtons buttons) {
    return (buttons & Qt::LeftButton ? kLeftButton : 0) | (buttons & Qt::RightButton ? kRightButton : 0) |
           (buttons & Qt::MiddleButton ? kMiddleButton : 0);
}

Container::Container(QWidget* parent)
    : QWidget(parent) {
    setMouseTracking(true);
}

Container::~Container() {
    for (WindowlessSite* site : mSites)
        delete site;
    // Graphical controls detach themselves in their destructors.
    while (!mGraphicals.empty())
        delete mGraphicals.back();
}

void Container::setScaleMode(ScaleMode mode) {
    if (mode == mScaleMode)
        return;
    const ScaleMode from = mScaleMode;
    mScaleMode = mode;
    for (QObject* child : children())
        if (auto* placed = dynamic_cast<Placement*>(child))
            placed->convertUnits(from, mode);
    for (GraphicalControl* graphical : mGraphicals)
        graphical->convertUnits(from, mode);
    for (WindowlessSite* site : mSites)
        if (site)
            site->setExtent(convertUnits(site->extent(), from, mode));
}

QRectF Container::unitsToWidget(const QRectF& units) const {
    return {toPixels(float(units.x())) + mClientMargin, toPixels(float(units.y())) + mClientMargin,
            toPixels(float(units.width())), toPixels(float(units.height()))};
}

QPointF Container::widgetToUnits(const QPointF& widgetPixels) const {
    return {fromPixels(float(widgetPixels.x() - mClientMargin)),
            fromPixels(float(widgetPixels.y() - mClientMargin))};
}

QRect Container::clientRect() const {
    return rect().adjusted(mClientMargin, mClientMargin, -mClientMargin, -mClientMargin);
}

void Container::setClientMargin(int pixels) {
    if (pixels == mClientMargin)
        return;
    mClientMargin = pixels;
    replaceChildren();
    update();
}

void Container::replaceChildren() {
    for (QObject* child : children())
        if (auto* placed = dynamic_cast<Placement*>(child))
            placed->applyGeometry();
}

void Container::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // The client area moved its far edges: children that reach past them are masked anew.
    replaceChildren();
}

void Container::markDirty() {
    if (mRepaintPending)
        return;
    mRepaintPending = true;
    update();
}

void Container::attachGraphical(GraphicalControl* control) {
    mGraphicals.push_back(control);
    markDirty();
}

void Container::detachGraphical(GraphicalControl* control) {
    std::erase(mGraphicals, control);
    markDirty();
}

void Container::raiseGraphical(GraphicalControl* control, bool toFront) {
    std::erase(mGraphicals, control);
    if (toFront)
        mGraphicals.push_back(control);
    else
        mGraphicals.insert(mGraphicals.begin(), control);
    markDirty();
}

WindowlessSite* Container::addSite(com::IWindowlessControl* control, com::IDispatch* dispatch,
                                   const QRectF& extent) {
    auto* site = new WindowlessSite(this, control, dispatch, extent);
    site->mSlot = mSites.size();
    mSites.push_back(site);
    control->setSite(site);
    markDirty();
    return site;
}

void Container::removeSite(WindowlessSite* site) {
    if (!site || site->mContainer != this || mSites[site->mSlot] != site)
        return;
    leaveHole(site);
    if (site->isVisible())
        markDirty();
    delete site;
}

// Holes are swept in bulk so that unloading every element of a large array stays linear.
void Container::leaveHole(WindowlessSite* site) {
    mSites[site->mSlot] = nullptr;
    ++mSiteHoles;
    if (mSiteHoles > 64 && mSiteHoles * 2 > mSites.size())
        compactSites();
}

void Container::compactSites() {
    std::erase(mSites, nullptr);
    for (std::size_t slot = 0; slot < mSites.size(); ++slot)
        mSites[slot]->mSlot = slot;
    mSiteHoles = 0;
}

void Container::raiseSite(WindowlessSite* site, bool toFront) {
    leaveHole(site);
    if (toFront) {
        site->mSlot = mSites.size();
        mSites.push_back(site);
    } else {
        mSites.insert(mSites.begin(), site);
        compactSites();
    }
    if (site->isVisible())
        markDirty();
}

WindowlessSite* Container::siteAt(const QPointF& widgetPixels) const {
    for (auto it = mSites.rbegin(); it != mSites.rend(); ++it) {
        WindowlessSite* site = *it;
        if (!site || !site->isVisible())
            continue;
        const QRect box = site->pixelRect();
        if (box.contains(widgetPixels.toPoint()) &&
            site->control()->hitTest(widgetPixels - QPointF(box.topLeft()), QRectF(box)))
            return site;
    }
    return nullptr;
}

void Container::paintEvent(QPaintEvent* event) {
    mRepaintPending = false;
    QPainter painter(this);
    const QRect exposed = event->rect();
    paintBackground(painter, exposed);
    const QRect client = clientRect() & exposed;
    if (!client.isEmpty()) {
        painter.save();
        painter.setClipRect(client);
        for (GraphicalControl* graphical : mGraphicals)
            if (graphical->isVisible() && graphical->paintBounds().intersects(client))
                graphical->paint(painter, client);
        paintSites(painter, client);
        painter.restore();
    }
    paintBorder(painter, exposed);
}

void Container::paintSites(QPainter& painter, const QRect& exposed) {
    for (WindowlessSite* site : mSites) {
        if (!site || !site->isVisible())
            continue;
        const QRect box = site->pixelRect();
        if (box.intersects(exposed))
            site->control()->draw(painter, QRectF(box));
    }
}

void Container::paintBackground(QPainter& painter, const QRect& exposed) {
    if (autoFillBackground())
        return;
    painter.fillRect(exposed, palette().window());
}

void Container::paintBorder(QPainter&, const QRect&) {}

bool Container::routePressToSite(QMouseEvent* event, int button) {
    WindowlessSite* site = siteAt(event->position());
    if (!site)
        return false;
    // The handler behind the press may unload the site; the control stays alive until it returns.
    com::IWindowlessControl* control = site->control();
    control->addRef();
    control->mousePress(button, shiftBits(event->modifiers()),
                        event->position() - QPointF(site->pixelRect().topLeft()));
    control->release();
    return true;
}

void Container::mousePressEvent(QMouseEvent* event) {
    const int button = buttonBits(event->button());
    if (button == 0)
        return QWidget::mousePressEvent(event);
    event->accept();
    mCapturedButtons &= buttonBits(event->buttons());
    // A press while no background button is held belongs to whatever is under the pointer.
    if (mCapturedButtons == 0) {
        if (childAt(event->position().toPoint()))
            return;
        if (routePressToSite(event, button))
            return;
    }
    mCapturedButtons |= button;
    const QPointF at = widgetToUnits(event->position());
    emit mouseDown(button, shiftBits(event->modifiers()), float(at.x()), float(at.y()));
}

void Container::mouseMoveEvent(QMouseEvent* event) {
    event->accept();
    const int held = buttonBits(event->buttons());
    // A release that went elsewhere (the container was hidden meanwhile) ends the capture too.
    mCapturedButtons &= held;
    if ((held & ~mCapturedButtons) != 0)
        return;
    const QPointF at = widgetToUnits(event->position());
    emit mouseMove(held, shiftBits(event->modifiers()), float(at.x()), float(at.y()));
}

void Container::mouseReleaseEvent(QMouseEvent* event) {
    event->accept();
    const int button = buttonBits(event->button());
    if ((mCapturedButtons & button) == 0)
        return;
    mCapturedButtons &= ~button;
    const QPointF at = widgetToUnits(event->position());
    emit mouseUp(button, shiftBits(event->modifiers()), float(at.x()), float(at.y()));
}

} // namespace platform::controls
