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
#include <new>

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
    // paintBackground fills every exposed pixel itself: Qt need not fill them first.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

Container::~Container() {
    for (const SiteSlot& slot : mSites)
        if (slot.site)
            slot.site->~WindowlessSite();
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
    for (const SiteSlot& slot : mSites)
        if (slot.site)
            slot.site->setExtent(convertUnits(slot.site->extent(), from, mode));
    refreshSiteBoxes();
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
    refreshSiteBoxes();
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

void Container::setSitesVisible(const std::uint32_t* ids, const std::uint8_t* visible, std::size_t count) {
    std::uint8_t changed = 0;
    for (std::size_t k = 0; k < count; ++k) {
        std::uint8_t& flag = mSiteVisible[ids[k]];
        const std::uint8_t now = visible[k] != 0;
        changed |= flag ^ now;
        flag = now;
    }
    if (changed)
        markDirty();
}

void Container::setSiteRunVisible(std::uint32_t firstId, const std::uint8_t* visible, std::size_t count) {
    std::uint8_t* flags = mSiteVisible.data() + firstId;
    std::uint8_t changed = 0;
    for (std::size_t k = 0; k < count; ++k) {
        const std::uint8_t now = visible[k] != 0;
        changed |= flags[k] ^ now;
        flags[k] = now;
    }
    if (changed)
        markDirty();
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
    std::uint32_t id = std::uint32_t(mSiteVisible.size());
    if (mFreeSiteIds.empty()) {
        mSiteVisible.push_back(1);
        mSitePlaces.emplace_back();
        mSiteBoxes.emplace_back();
        mSiteAreaKnown.push_back(0);
    } else {
        id = mFreeSiteIds.back();
        mFreeSiteIds.pop_back();
        mSiteVisible[id] = 1;
    }
    if (id / kSitesPerBlock >= mSiteBlocks.size())
        mSiteBlocks.push_back(std::make_unique<SiteStorage[]>(kSitesPerBlock));
    auto* site = new (&mSiteBlocks[id / kSitesPerBlock][id % kSitesPerBlock])
        WindowlessSite(this, control, dispatch, extent, id);
    mSitePlaces[id] = {};
    mSitePlaces[id].control = control;
    mSiteAreaKnown[id] = 0;
    void* coverage = nullptr;
    if (com::succeeded(control->queryInterface(com::IWindowlessCoverage::iid, &coverage)) && coverage) {
        mSitePlaces[id].coverage = static_cast<com::IWindowlessCoverage*>(coverage);
        // The site's reference on the control keeps this interface alive.
        mSitePlaces[id].coverage->release();
    }
    siteExtentChanged(site);
    site->mSlot = mSites.size();
    mSites.push_back({site, id});
    control->setSite(site);
    markDirty();
    return site;
}

void Container::siteExtentChanged(const WindowlessSite* site) {
    QRect& box = mSiteBoxes[site->mId];
    const QRect moved = pixelBox(unitsToWidget(site->extent()));
    // The area is relative to the box: a move keeps it.
    if (moved.size() != box.size())
        mSiteAreaKnown[site->mId] = 0;
    box = moved;
}

void Container::refreshSiteBoxes() {
    for (const SiteSlot& slot : mSites)
        if (slot.site)
            siteExtentChanged(slot.site);
}

void Container::removeSite(WindowlessSite* site) {
    if (!site || site->mContainer != this || mSites[site->mSlot].site != site)
        return;
    leaveHole(site);
    if (site->isVisible())
        markDirty();
    mFreeSiteIds.push_back(site->mId);
    site->~WindowlessSite();
}

// Holes are swept in bulk so that unloading every element of a large array stays linear.
void Container::leaveHole(WindowlessSite* site) {
    mSites[site->mSlot] = {};
    ++mSiteHoles;
    if (mSiteHoles > 64 && mSiteHoles * 2 > mSites.size())
        compactSites();
}

void Container::compactSites() {
    std::erase_if(mSites, [](const SiteSlot& slot) { return !slot.site; });
    for (std::size_t slot = 0; slot < mSites.size(); ++slot)
        mSites[slot].site->mSlot = slot;
    mSiteHoles = 0;
}

void Container::raiseSite(WindowlessSite* site, bool toFront) {
    leaveHole(site);
    if (toFront) {
        site->mSlot = mSites.size();
        mSites.push_back({site, site->mId});
    } else {
        mSites.insert(mSites.begin(), {site, site->mId});
        compactSites();
    }
    if (site->isVisible())
        markDirty();
}

WindowlessSite* Container::siteAt(const QPointF& widgetPixels) const {
    const QPoint point = widgetPixels.toPoint();
    for (auto it = mSites.rbegin(); it != mSites.rend(); ++it) {
        if (!it->site || !mSiteVisible[it->id])
            continue;
        const QRect& box = mSiteBoxes[it->id];
        if (box.contains(point) &&
            it->site->control()->hitTest(widgetPixels - QPointF(box.topLeft()), QRectF(box)))
            return it->site;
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

namespace {

// QRect::intersects without the call into the library for boxes of positive size; empty and mirrored
// boxes go by the library's rules.
inline bool overlaps(const QRect& a, const QRect& b) {
    const bool ordinary =
        (a.right() >= a.left()) & (a.bottom() >= a.top()) & (b.right() >= b.left()) & (b.bottom() >= b.top());
    if (!ordinary) [[unlikely]]
        return a.intersects(b);
    return (a.left() <= b.right()) & (b.left() <= a.right()) & (a.top() <= b.bottom()) &
           (b.top() <= a.bottom());
}

// Culling by coverage needs device pixels where the painter's are, and draws that replace what lies
// under them.
bool coverageHolds(const QPainter& painter) {
    return painter.transform().type() <= QTransform::TxTranslate && painter.opacity() == 1.0 &&
           painter.compositionMode() == QPainter::CompositionMode_SourceOver &&
           painter.device()->devicePixelRatio() == 1.0;
}

} // namespace

void Container::paintSites(QPainter& painter, const QRect& exposed) {
    if (!coverageHolds(painter)) {
        for (const SiteSlot& slot : mSites)
            if (slot.site && mSiteVisible[slot.id] && overlaps(mSiteBoxes[slot.id], exposed))
                slot.site->control()->draw(painter, QRectF(mSiteBoxes[slot.id]));
        return;
    }
    collectShownSites(exposed);
    for (auto it = mShownSites.rbegin(); it != mShownSites.rend(); ++it)
        it->control->draw(painter, QRectF(it->box));
}

// Front to back: a site whose every painted pixel lies under opaque pixels of sites in front of it
// would not change the picture, so it is left out; the rest are drawn as always, back to front.
void Container::collectShownSites(const QRect& exposed) {
    // First the sites that show in the exposed area, without a branch per site: which of tens of
    // thousands are visible follows no pattern a branch predictor could learn.
    mPaintCandidates.resize(mSites.size());
    std::uint32_t* candidate = mPaintCandidates.data();
    std::size_t candidates = 0;
    for (std::size_t slot = mSites.size(); slot-- > 0;) {
        const SiteSlot& s = mSites[slot];
        candidate[candidates] = std::uint32_t(slot);
        candidates += std::size_t((s.site != nullptr) & (mSiteVisible[s.id] != 0) &
                                  overlaps(mSiteBoxes[s.id], exposed));
    }
    mShownSites.clear();
    mCoverage.reset(exposed);
    for (std::size_t k = 0; k < candidates; ++k) {
        const SiteSlot& s = mSites[candidate[k]];
        const QRect& box = mSiteBoxes[s.id];
        SitePlace& place = mSitePlaces[s.id];
        if (place.coverage) {
            if (!mSiteAreaKnown[s.id]) {
                place.coverage->paintedArea(box.size(), place.painted, place.opaque);
                mSiteAreaKnown[s.id] = 1;
            }
            if (mCoverage.covers(place.painted.translated(box.topLeft())))
                continue;
            mCoverage.claim(place.opaque.translated(box.topLeft()));
        }
        mShownSites.push_back({place.control, box});
    }
}

void Container::paintBackground(QPainter& painter, const QRect& exposed) {
    const QBrush& brush = palette().brush(backgroundRole());
    for (const QRect& part : outsideOpaqueChildren(exposed))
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
