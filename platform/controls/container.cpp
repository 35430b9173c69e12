#include "platform/controls/container.h"

#include "platform/com/controlhosting.h"
#include "platform/controls/graphicalcontrol.h"
#include "platform/controls/placement.h"
#include "platform/controls/windowlesssite.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QRegion>

#include <algorithm>
#include <utility>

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
    : QWidget(parent)
    , mSites([this] { markDirty(); }, [this](const QRect& part) { return repaintPart(part); }) {
    setMouseTracking(true);
    // paintBackground fills every exposed pixel itself: Qt need not fill them first.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

Container::~Container() {
    for (WindowlessSite* site : mSites.backToFront())
        site->destroy();
    // Graphical controls detach themselves in their destructors.
    while (!mGraphicals.empty())
        delete mGraphicals.back();
}

void Container::setScaleMode(ScaleMode mode) {
    const ScaleMode from = scaleMode();
    if (mode == from)
        return;
    markDirty();
    mSites.setScaleMode(mode);
    for (QObject* child : children())
        if (auto* placed = dynamic_cast<Placement*>(child))
            placed->convertUnits(from, mode);
    for (GraphicalControl* graphical : mGraphicals)
        graphical->convertUnits(from, mode);
}

QRect Container::clientRect() const {
    const int margin = clientMargin();
    return rect().adjusted(margin, margin, -margin, -margin);
}

void Container::setClientMargin(int pixels) {
    if (pixels == clientMargin())
        return;
    mSites.setClientMargin(pixels);
    placeChildWidgets();
    markDirty();
}

void Container::placeChildWidgets() {
    for (QObject* child : children())
        if (auto* placed = dynamic_cast<Placement*>(child))
            placed->applyGeometry();
}

void Container::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // The client area moved its far edges: children that reach past them are masked anew.
    placeChildWidgets();
}

void Container::markDirty() {
    mChangedSincePaint = true;
    mLayer.drop();
    if (mRepaintPending)
        return;
    mRepaintPending = true;
    update();
}

// A change of parts keeps the layer: only the parts are painted into it again, and only they are
// flushed to the screen.
bool Container::repaintPart(const QRect& part) {
    if (mChangedSincePaint || ++mPartsSincePaint > KeptLayer::kMostStale)
        return false;
    mLayer.markStale(part);
    update(part);
    return true;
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
    return WindowlessSite::create(mSites, control, dispatch, extent);
}

void Container::removeSite(WindowlessSite* site) {
    if (site && &site->table() == &mSites && mSites.holds(site->id(), site))
        site->destroy();
}

void Container::paintEvent(QPaintEvent* event) {
    mRepaintPending = false;
    mSites.repainted();
    const bool changed = std::exchange(mChangedSincePaint, false);
    const bool partsChanged = std::exchange(mPartsSincePaint, 0) != 0;
    QPainter painter(this);
    const QRect exposed = event->rect();
    if (!changed && fillsOpaque() && !clientRect().isEmpty() && KeptLayer::copiesExactly(painter)) {
        paintFromLayer(painter, exposed, partsChanged);
    } else {
        if (changed)
            mLayer.drop();
        paintBackground(painter, exposed);
        paintClient(painter, clientRect() & exposed);
    }
    paintBorder(painter, exposed);
}

void Container::paintClient(QPainter& painter, const QRect& part) {
    if (part.isEmpty())
        return;
    painter.save();
    painter.setClipRect(part);
    for (GraphicalControl* graphical : mGraphicals)
        if (graphical->isVisible() && graphical->paintBounds().intersects(part))
            graphical->paint(painter, part);
    paintSites(painter, part);
    painter.restore();
}

// The layer holds the background under opaque children too, so that it stays current when they move.
// A paint after parts changed makes a layer it lacks whole, so that the next parts find it.
void Container::paintFromLayer(QPainter& painter, const QRect& exposed, bool partsChanged) {
    const QRect client = clientRect();
    const QRegion open = outsideOpaqueChildren(exposed);
    const QRegion edge = open - client;
    if (!edge.isEmpty())
        fillBackground(painter, edge);
    mLayer.show(
        painter, client, open & client,
        [this](QPainter& layer, const QRect& part) {
            initPainter(&layer);
            fillBackground(layer, QRegion(part));
            paintClient(layer, part);
        },
        partsChanged);
}

void Container::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    switch (event->type()) {
    case QEvent::PaletteChange:
    case QEvent::FontChange:
    case QEvent::EnabledChange:
    case QEvent::StyleChange:
    case QEvent::LayoutDirectionChange:
        markDirty();
        break;
    default:
        break;
    }
}

namespace {

// Culling by coverage needs device pixels where the painter's are, and draws that replace what lies
// under them.
bool coverageHolds(const QPainter& painter) {
    return painter.transform().type() <= QTransform::TxTranslate && painter.opacity() == 1.0 &&
           painter.compositionMode() == QPainter::CompositionMode_SourceOver &&
           painter.device()->devicePixelRatio() == 1.0;
}

} // namespace

// The table answers front to back; drawing goes back to front. A control that hands the image it
// would blit is copied here, without the painter's set-up for each of thousands of small images.
void Container::paintSites(QPainter& painter, const QRect& exposed) {
    const std::vector<SiteTable::ShownSite>& shown = mSites.shownFrontToBack(exposed, coverageHolds(painter));
    const bool blits = shown.size() >= kFewestSitesToBlit && mBlit.begin(painter);
    for (auto it = shown.rbegin(); it != shown.rend(); ++it) {
        if (blits && it->coverage) {
            QPoint offset;
            const QImage* image = it->coverage->paintedImage(it->box.size(), offset);
            if (image && mBlit.draw(*image, it->box.topLeft() + offset))
                continue;
        }
        it->control->draw(painter, QRectF(it->box));
    }
}

void Container::paintBackground(QPainter& painter, const QRect& exposed) {
    fillBackground(painter, outsideOpaqueChildren(exposed));
}

void Container::fillBackground(QPainter& painter, const QRegion& area) {
    const QBrush& brush = palette().brush(backgroundRole());
    for (const QRect& part : area)
        painter.fillRect(part, brush);
}

// Qt does not leave the area of opaque children out of a parent's paint when the whole window is
// rendered; the form's fill alone then wrote every pixel of the window once more.
QRegion Container::outsideOpaqueChildren(const QRect& exposed) const {
    QRegion open(exposed);
    for (QObject* object : children()) {
        const auto* child = qobject_cast<const QWidget*>(object);
        if (!child || child->isWindow() || child->isHidden() ||
            !child->testAttribute(Qt::WA_OpaquePaintEvent))
            continue;
        const QRegion mask = child->mask();
        open -= mask.isEmpty() ? QRegion(child->geometry()) : mask.translated(child->pos());
    }
    return open;
}

void Container::paintBorder(QPainter&, const QRect&) {}

void Container::pressSite(WindowlessSite& site, int button, int shift, const QPointF& sitePixels) {
    // The handler behind the press may unload the site; the control stays alive until it returns.
    com::IWindowlessControl* control = site.control();
    control->addRef();
    control->mousePress(button, shift, sitePixels);
    control->release();
}

bool Container::routePressToSite(QMouseEvent* event, int button) {
    WindowlessSite* site = siteAt(event->position());
    if (!site)
        return false;
    pressSite(*site, button, shiftBits(event->modifiers()),
              event->position() - QPointF(site->pixelRect().topLeft()));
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
