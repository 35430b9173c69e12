#include "platform/controls/sitetable.h"

#include "platform/com/controlhosting.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>

namespace platform::controls {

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

constexpr std::size_t kSitesPerBlock = 1024;

// A run's sites and its shift stay within this many units: their sums, below 2^23, are whole numbers
// that single precision holds exactly, so every move one by one would have given the same.
constexpr float kWholeLimit = float(1 << 22);

bool whole(float value) {
    return std::abs(value) <= kWholeLimit && value == float(int(value));
}

bool wholeStep(double step) {
    return std::abs(step) <= double(kWholeLimit) && step == double(int(step));
}

} // namespace

SiteTable::SiteTable(std::function<void()> requestRepaint,
                     std::function<bool(const QRect&)> requestPartRepaint)
    : mRequestRepaint(std::move(requestRepaint))
    , mRequestPartRepaint(std::move(requestPartRepaint))
    , mSiteMemory(kSiteObjectSize, kSitesPerBlock, kSiteObjectAlignment) {}

SiteTable::~SiteTable() {
    ownVisible();
}

bool SiteTable::followRunVisible(Id firstId, std::size_t count, SiteTable& leader, Id leaderFirst) {
    if (&leader == this || leader.mFollowCount != 0 || count == 0)
        return false;
    if (mLeader == &leader && mFollowFirst == firstId && mFollowCount == count && mLeaderFirst == leaderFirst)
        return true;
    bool differs = false;
    for (std::size_t k = 0; k < count; ++k)
        differs |= isVisible(Id(firstId + k)) != (leader.mVisible[leaderFirst + k] != 0);
    if (mFollowCount != 0)
        stopFollowing();
    if (mFollower)
        mFollower->stopFollowing();
    if (leader.mFollower)
        leader.mFollower->stopFollowing();
    mLeader = &leader;
    mFollowFirst = firstId;
    mFollowCount = Id(count);
    mLeaderFirst = leaderFirst;
    leader.mFollower = this;
    if (differs)
        requestRepaint();
    return true;
}

void SiteTable::stopFollowing() {
    std::copy_n(mLeader->mVisible.begin() + mLeaderFirst, mFollowCount, mVisible.begin() + mFollowFirst);
    mLeader->mFollower = nullptr;
    mLeader = nullptr;
    mFollowFirst = mFollowCount = mLeaderFirst = 0;
}

void SiteTable::setScaleMode(ScaleMode mode) {
    const ScaleMode from = mFrame.mode;
    if (mode == from)
        return;
    settleRun();
    mRunWhole = false;
    mFrame.mode = mode;
    bool shows = false;
    for (const Slot& slot : mOrder) {
        if (!slot.site)
            continue;
        SiteExtent& extent = mExtents[slot.id];
        const QRectF converted = convertUnits(extent.rect(), from, mode);
        if (!(converted == extent.rect())) {
            extent = SiteExtent::of(converted);
            shows |= isVisible(slot.id);
        }
        placeBox(slot.id);
    }
    if (shows)
        requestRepaint();
}

void SiteTable::setClientMargin(int pixels) {
    settleRun();
    mFrame.margin = pixels;
    for (const Slot& slot : mOrder)
        if (slot.site)
            placeBox(slot.id);
}

// Inline: a run of 32,767 sites calls it for each.
inline void SiteTable::placeNew(Id id, WindowlessSite* site, com::IWindowlessControl* control,
                                const SiteExtent& extent, const QRect& box) {
    Place& place = mPlaces[id];
    place = {};
    place.control = control;
    void* coverage = nullptr;
    if (com::succeeded(control->queryInterface(com::IWindowlessCoverage::iid, &coverage)) && coverage) {
        place.coverage = static_cast<com::IWindowlessCoverage*>(coverage);
        // The site's reference on the control keeps this interface alive.
        place.coverage->release();
    }
    mAreaOf[id] = 0;
    mExtents[id] = extent;
    mBoxes[id] = box;
    mSlots[id] = std::uint32_t(mOrder.size());
    mOrder.push_back({site, id});
}

SiteTable::Id SiteTable::add(WindowlessSite* site, com::IWindowlessControl* control,
                             const SiteExtent& extent) {
    Id id = Id(mVisible.size());
    if (mFreeIds.empty()) {
        mVisible.push_back(1);
        mReported.append(1);
        mPlaces.emplace_back();
        mBoxes.emplace_back();
        mExtents.emplace_back();
        mAreaOf.push_back(0);
        mSlots.push_back(0);
    } else {
        id = mFreeIds.back();
        mFreeIds.pop_back();
        ownVisible();
        mVisible[id] = 1;
        mReported.set(id, 1);
    }
    placeNew(id, site, control, extent, pixelBox(mFrame.toWidget(extent.rect())));
    mGrid.current = false;
    requestRepaint();
    return id;
}

void SiteTable::addRun(std::span<WindowlessSite* const> sites, std::span<com::IWindowlessControl* const> controls,
                       std::span<const SiteExtent> extents, bool visible, std::span<Id> ids) {
    const std::size_t count = sites.size();
    if (count == 0)
        return;
    const std::size_t reused = std::min(count, mFreeIds.size());
    const std::size_t firstNew = mVisible.size();
    const std::size_t added = count - reused;
    // Room first, so that nothing below throws; doubling, so that many runs grow in linear time.
    const auto grow = [](auto& array, std::size_t more) {
        if (array.capacity() - array.size() < more)
            array.reserve(std::max(array.size() + more, 2 * array.capacity()));
    };
    grow(mVisible, added);
    mReported.reserve(mVisible.capacity());
    grow(mPlaces, added);
    grow(mBoxes, added);
    grow(mExtents, added);
    grow(mAreaOf, added);
    grow(mSlots, added);
    grow(mOrder, count);
    const std::uint8_t flag = visible ? 1 : 0;
    // Adding onto a free id, or hiding any site, lets the flags of a shared run go, as each add or
    // setVisible does.
    if (reused != 0 || !visible)
        ownVisible();
    mVisible.resize(firstNew + added, flag);
    for (std::size_t k = 0; k < added; ++k)
        mReported.append(flag);
    mPlaces.resize(firstNew + added);
    mBoxes.resize(firstNew + added);
    mExtents.resize(firstNew + added);
    mAreaOf.resize(firstNew + added, 0);
    mSlots.resize(firstNew + added, 0);
    float lastWidth = std::numeric_limits<float>::quiet_NaN();
    float lastHeight = lastWidth;
    int pixelWidth = 0;
    int pixelHeight = 0;
    for (std::size_t k = 0; k < count; ++k) {
        Id id;
        if (k < reused) {
            id = mFreeIds.back();
            mFreeIds.pop_back();
            mVisible[id] = flag;
            mReported.set(id, flag);
        } else {
            id = Id(firstNew + (k - reused));
        }
        ids[k] = id;
        const SiteExtent& extent = extents[k];
        // pixelBox(mFrame.toWidget(extent.rect())), the size rounded again only when it differs from
        // the site before: the glyphs of an array share theirs.
        if (!(extent.width == lastWidth && extent.height == lastHeight)) {
            lastWidth = extent.width;
            lastHeight = extent.height;
            pixelWidth = roundToPixel(mFrame.toPixels(extent.width));
            pixelHeight = roundToPixel(mFrame.toPixels(extent.height));
        }
        placeNew(id, sites[k], controls[k], extent,
                 QRect(roundToPixel(mFrame.toPixels(extent.left) + float(mFrame.margin)),
                       roundToPixel(mFrame.toPixels(extent.top) + float(mFrame.margin)), pixelWidth,
                       pixelHeight));
    }
    mGrid.current = false;
    requestRepaint();
}

void SiteTable::reserve(std::size_t moreSites) {
    const std::size_t reused = std::min(moreSites, mFreeIds.size());
    const std::size_t ids = mVisible.size() + (moreSites - reused);
    mVisible.reserve(ids);
    mReported.reserve(ids);
    mPlaces.reserve(ids);
    mBoxes.reserve(ids);
    mExtents.reserve(ids);
    mAreaOf.reserve(ids);
    mSlots.reserve(ids);
    mOrder.reserve(mOrder.size() + moreSites);
}

void SiteTable::remove(Id id) {
    if (inMovedRun(id)) {
        settleRun();
        mRunCount = 0;
        mRunWhole = false;
    }
    leaveHole(id);
    mPlaces[id] = {};
    forgetArea(id);
    mFreeIds.push_back(id);
    mGrid.current = false;
    if (isVisible(id))
        requestRepaint();
}

// Holes are swept in bulk so that removing every element of a large array stays linear.
void SiteTable::leaveHole(Id id) {
    mOrder[mSlots[id]] = {};
    ++mHoles;
    if (mHoles > 64 && mHoles * 2 > mOrder.size())
        compact();
}

void SiteTable::compact() {
    std::erase_if(mOrder, [](const Slot& slot) { return !slot.site; });
    for (std::size_t slot = 0; slot < mOrder.size(); ++slot)
        mSlots[mOrder[slot].id] = std::uint32_t(slot);
    mHoles = 0;
}

void SiteTable::raise(Id id, bool toFront) {
    WindowlessSite* site = mOrder[mSlots[id]].site;
    leaveHole(id);
    if (toFront) {
        mSlots[id] = std::uint32_t(mOrder.size());
        mOrder.push_back({site, id});
    } else {
        mOrder.insert(mOrder.begin(), {site, id});
        compact();
    }
    if (isVisible(id))
        requestRepaint();
}

std::vector<WindowlessSite*> SiteTable::backToFront() const {
    std::vector<WindowlessSite*> sites;
    sites.reserve(count());
    for (const Slot& slot : mOrder)
        if (slot.site)
            sites.push_back(slot.site);
    return sites;
}

void SiteTable::placeBox(Id id) {
    mGrid.current = false;
    QRect& box = mBoxes[id];
    const QRect moved = pixelBox(mFrame.toWidget(mExtents[id].rect()));
    // The area is relative to the box: a move keeps it.
    if (moved.size() != box.size())
        forgetArea(id);
    box = moved;
}

void SiteTable::setExtent(Id id, const SiteExtent& extent) {
    // Where it painted, then where it paints: its look is the same in both.
    const bool shows = isVisible(id);
    if (shows)
        repaintSite(id, true);
    if (inMovedRun(id)) {
        SiteExtent stored = extent;
        stored.left -= mRunShift.x;
        stored.top -= mRunShift.y;
        const bool stays = whole(extent.left) && whole(extent.top) && whole(stored.left) && whole(stored.top);
        if (stays && mRunWhole) {
            mExtents[id] = stored;
        } else {
            settleRun();
            mExtents[id] = extent;
            mRunWhole = mRunWhole && stays;
        }
    } else {
        mExtents[id] = extent;
    }
    placeBox(id);
    if (shows)
        repaintSite(id, true);
}

void SiteTable::moveRunBy(Id firstId, std::size_t count, double dx, double dy) {
    if (count == 0)
        return;
    if (mFrame.mode != ScaleMode::Pixels || !wholeStep(dx) || !wholeStep(dy)) {
        moveEachBy(firstId, count, dx, dy);
        return;
    }
    if (firstId != mRunFirst || count != mRunCount) {
        settleRun();
        mRunFirst = firstId;
        mRunCount = Id(count);
        mRunWhole = false;
    }
    float x = mRunShift.x + float(dx);
    float y = mRunShift.y + float(dy);
    if (std::abs(x) > kWholeLimit || std::abs(y) > kWholeLimit) {
        settleRun();
        mRunWhole = false;
        x = float(dx);
        y = float(dy);
    }
    if (!mRunWhole)
        mRunWhole = runOnWholePixels();
    if (!mRunWhole) {
        moveEachBy(firstId, count, dx, dy);
        return;
    }
    mRunShift = {x, y};
    mRunShiftPixels = QPoint(int(x), int(y));
    if (dx == 0 && dy == 0)
        return;
    std::uint8_t shows = 0;
    for (std::size_t k = 0; k < count; ++k)
        shows |= isVisible(Id(firstId + k));
    if (shows)
        requestRepaint();
}

bool SiteTable::runOnWholePixels() const {
    bool onWholePixels = true;
    for (Id id = mRunFirst; id < mRunFirst + mRunCount; ++id)
        onWholePixels &= whole(mExtents[id].left) & whole(mExtents[id].top);
    return onWholePixels;
}

void SiteTable::settleRun() {
    if (mRunShift.x == 0 && mRunShift.y == 0)
        return;
    mGrid.current = false;
    for (Id id = mRunFirst; id < mRunFirst + mRunCount; ++id) {
        mExtents[id].left += mRunShift.x;
        mExtents[id].top += mRunShift.y;
        mBoxes[id].translate(mRunShiftPixels);
    }
    mRunShift = {};
    mRunShiftPixels = {};
}

void SiteTable::moveEachBy(Id firstId, std::size_t count, double dx, double dy) {
    settleRun();
    bool shows = false;
    for (Id id = firstId; id < firstId + count; ++id) {
        SiteExtent& e = mExtents[id];
        const float left = float(double(e.left) + dx);
        const float top = float(double(e.top) + dy);
        if (left == e.left && top == e.top)
            continue;
        e.left = left;
        e.top = top;
        placeBox(id);
        shows |= isVisible(id);
    }
    if (firstId < mRunFirst + mRunCount && mRunFirst < firstId + count)
        mRunWhole = false;
    if (shows)
        requestRepaint();
}

void SiteTable::setVisible(const Id* ids, const std::uint8_t* visible, std::size_t count) {
    ownVisible();
    std::uint8_t changed = 0;
    for (std::size_t k = 0; k < count; ++k) {
        std::uint8_t& flag = mVisible[ids[k]];
        const std::uint8_t now = visible[k] != 0;
        changed |= flag ^ now;
        flag = now;
    }
    if (changed)
        repaintChangedFlags();
}

void SiteTable::setRunVisible(Id firstId, const std::uint8_t* visible, std::size_t count) {
    ownVisible();
    std::uint8_t* flags = mVisible.data() + firstId;
    std::uint8_t changed = 0;
    for (std::size_t k = 0; k < count; ++k) {
        const std::uint8_t now = visible[k] != 0;
        changed |= flags[k] ^ now;
        flags[k] = now;
    }
    if (changed)
        repaintChangedFlags();
}

// Where the old look painted is known only if the table still holds it; the new look is asked.
void SiteTable::lookChanged(Id id) {
    const bool shows = isVisible(id);
    if (shows)
        repaintSite(id, false);
    forgetArea(id);
    if (shows)
        repaintSite(id, true);
}

void SiteTable::areaChanged(Id id, QSize box, const QRect& painted, const QRect& opaque) {
    const bool shows = isVisible(id);
    if (shows)
        repaintSite(id, false);
    // An area for another box than the one the site has now is of no use: ask when painting.
    if (mPlaces[id].coverage && box == mBoxes[id].size()) {
        makeRoomForAreas(1);
        mAreaOf[id] = keptArea({painted, opaque});
        noteReach(painted, box);
    } else {
        forgetArea(id);
    }
    if (shows)
        repaintSite(id, true);
}

void SiteTable::areasChanged(Id firstId, std::span<const std::uint32_t> areas,
                             const com::PaintedAreaTable& table) {
    if (table.id != mAreaSource) {
        // Another class's numbers: what this table learnt of the last one's stays in the sites using it.
        mAreaSource = table.id;
        mAreaOfIndex.clear();
    }
    // Each of the class's areas is kept here once at most, so this is room enough for the whole call.
    makeRoomForAreas(table.areas.size());
    if (mAreaOfIndex.size() < table.areas.size())
        mAreaOfIndex.resize(table.areas.size(), 0);
    bool shows = false;
    for (std::size_t k = 0; k < areas.size(); ++k) {
        const std::uint32_t index = areas[k];
        if (index == com::IAreaColumns::kUnchanged)
            continue;
        const Id id = Id(firstId + k);
        // Once one shows, the rest need not be asked.
        if (!shows)
            shows = isVisible(id);
        // A site without coverage is never asked for its area, so taking one does no harm.
        if (index >= table.areas.size() || table.areas[index].box != mBoxes[id].size()) [[unlikely]] {
            mAreaOf[id] = 0;
            continue;
        }
        std::uint32_t& kept = mAreaOfIndex[index];
        if (kept == 0) [[unlikely]] {
            kept = keptArea({table.areas[index].painted, table.areas[index].opaque});
            noteReach(table.areas[index].painted, table.areas[index].box);
        }
        mAreaOf[id] = kept;
    }
    if (shows)
        requestRepaint();
}

std::size_t SiteTable::SiteAreaHash::operator()(const SiteArea& area) const noexcept {
    std::uint64_t h = 0;
    for (const int value :
         {area.painted.left(), area.painted.top(), area.painted.right(), area.painted.bottom(),
          area.opaque.left(), area.opaque.top(), area.opaque.right(), area.opaque.bottom()})
        h = (h ^ std::uint32_t(value)) * 0x9E3779B97F4A7C15ull;
    return std::size_t(h ^ h >> 29);
}

std::uint32_t SiteTable::keptArea(const SiteArea& area) {
    const auto [place, added] = mAreaPlaces.try_emplace(area, std::uint32_t(mAreas.size()));
    if (added)
        mAreas.push_back(area);
    return place->second;
}

void SiteTable::makeRoomForAreas(std::size_t count) {
    if (mAreas.size() + count <= kMaxAreas)
        return;
    std::fill(mAreaOf.begin(), mAreaOf.end(), 0);
    mAreas.resize(1);
    mAreaPlaces.clear();
    mAreaOfIndex.clear();
}

std::uint32_t SiteTable::askArea(Id id, QSize box) {
    QRect painted;
    QRect opaque;
    mPlaces[id].coverage->paintedArea(box, painted, opaque);
    noteReach(painted, box);
    makeRoomForAreas(1);
    return mAreaOf[id] = keptArea({painted, opaque});
}

WindowlessSite* SiteTable::topmostAt(const QPointF& widgetPixels) const {
    const QPoint point = widgetPixels.toPoint();
    for (auto it = mOrder.rbegin(); it != mOrder.rend(); ++it) {
        if (!it->site || !isVisible(it->id))
            continue;
        const QRect box = this->box(it->id);
        if (box.contains(point) &&
            mPlaces[it->id].control->hitTest(widgetPixels - QPointF(box.topLeft()), QRectF(box)))
            return it->site;
    }
    return nullptr;
}

// The sites that show in the exposed area, front to back, without a branch per site: which of tens of
// thousands are visible follows no pattern a branch predictor could learn.
void SiteTable::collectCandidates(const QRect& exposed) {
    if (mCandidates.size() < mOrder.size())
        mCandidates.resize(mOrder.size());
    if (collectFromGrid(exposed))
        return;
    std::uint32_t* candidate = mCandidates.data();
    std::size_t candidates = 0;
    if (mFollowCount == 0 && mRunShiftPixels.isNull() && exposed.right() >= exposed.left() &&
        exposed.bottom() >= exposed.top()) {
        mCandidateCount = collectOwnFlags(exposed);
        return;
    }
    // A site of the moved run is tested against the exposed area moved back, not moved itself.
    const QRect runExposed = exposed.translated(-mRunShiftPixels);
    for (std::size_t slot = mOrder.size(); slot-- > 0;) {
        const Slot& s = mOrder[slot];
        candidate[candidates] = std::uint32_t(slot);
        const QRect& area = inMovedRun(s.id) ? runExposed : exposed;
        candidates += std::size_t((s.site != nullptr) & isVisible(s.id) & overlaps(mBoxes[s.id], area));
    }
    mCandidateCount = candidates;
}

// The usual case, the table's own flags and no shift: each slot's state read once into locals, which
// the writes of candidates cannot alias.
std::size_t SiteTable::collectOwnFlags(const QRect& exposed) {
    std::uint32_t* const candidate = mCandidates.data();
    const Slot* const order = mOrder.data();
    const QRect* const boxes = mBoxes.data();
    const std::uint8_t* const visible = mVisible.data();
    const int left = exposed.left(), right = exposed.right(), top = exposed.top(), bottom = exposed.bottom();
    std::size_t candidates = 0;
    for (std::size_t slot = mOrder.size(); slot-- > 0;) {
        const Slot s = order[slot];
        const QRect box = boxes[s.id];
        candidate[candidates] = std::uint32_t(slot);
        std::uint8_t meets =
            (box.left() <= right) & (left <= box.right()) & (box.top() <= bottom) & (top <= box.bottom());
        if ((box.right() < box.left()) | (box.bottom() < box.top())) [[unlikely]]
            meets = box.intersects(exposed);
        candidates += std::size_t((s.site != nullptr) & (visible[s.id] != 0) & meets);
    }
    return candidates;
}

namespace {

// Below this many sites a pass over all of them costs less than keeping the grid.
constexpr std::size_t kGridSites = 4096;
// Cells along the longer side of the boxes' bounds.
constexpr int kGridCells = 64;
// A box that touches more cells than this is tested at every paint instead.
constexpr int kGridCellsPerBox = 16;

bool ordinary(const QRect& r) {
    return r.right() >= r.left() && r.bottom() >= r.top();
}

} // namespace

void SiteTable::measureGrid() {
    Grid& grid = mGrid;
    grid.current = true;
    grid.placed = false;
    grid.deferred = true;
    // The union of the ordinary boxes, kept as its edges: QRect's union is a call into the library.
    int left = std::numeric_limits<int>::max(), top = left;
    int right = std::numeric_limits<int>::min(), bottom = right;
    long long sides = 0;
    long long boxes = 0;
    for (const Slot& slot : mOrder)
        if (slot.site && ordinary(mBoxes[slot.id])) {
            const QRect& box = mBoxes[slot.id];
            left = std::min(left, box.left());
            top = std::min(top, box.top());
            right = std::max(right, box.right());
            bottom = std::max(bottom, box.bottom());
            sides += std::max(box.width(), box.height());
            ++boxes;
        }
    const QRect bounds = boxes == 0 ? QRect() : QRect(QPoint(left, top), QPoint(right, bottom));
    grid.bounds = bounds;
    const int side = std::max(bounds.width(), bounds.height());
    // Cells of at least a third of a box's usual side, so that a usual box lies in a few cells and a
    // small area asked, one site's pixels, finds few ids.
    const int usual = boxes == 0 ? 0 : int((sides + boxes - 1) / boxes);
    grid.cellWidth = grid.cellHeight = std::max({8, (side + kGridCells - 1) / kGridCells, (usual + 2) / 3});
    grid.columns = bounds.isEmpty() ? 0 : (bounds.width() + grid.cellWidth - 1) / grid.cellWidth;
    grid.rows = bounds.isEmpty() ? 0 : (bounds.height() + grid.cellHeight - 1) / grid.cellHeight;
}

void SiteTable::placeGrid() {
    Grid& grid = mGrid;
    grid.placed = true;
    grid.ids.clear();
    grid.everywhere.clear();
    grid.cellStart.assign(std::size_t(grid.columns) * std::size_t(grid.rows) + 1, 0);
    // Two passes, counting and then placing, so that every cell's ids lie side by side.
    const auto cellsOf = [&grid](const QRect& box, QRect& cells) {
        cells = QRect(QPoint((box.left() - grid.bounds.left()) / grid.cellWidth,
                             (box.top() - grid.bounds.top()) / grid.cellHeight),
                      QPoint((box.right() - grid.bounds.left()) / grid.cellWidth,
                             (box.bottom() - grid.bounds.top()) / grid.cellHeight));
        return cells.width() * cells.height() <= kGridCellsPerBox;
    };
    for (int pass = 0; pass < 2; ++pass) {
        for (const Slot& slot : mOrder) {
            if (!slot.site)
                continue;
            const QRect& box = mBoxes[slot.id];
            QRect cells;
            if (!ordinary(box) || !cellsOf(box, cells)) {
                if (pass == 0)
                    grid.everywhere.push_back(slot.id);
                continue;
            }
            for (int row = cells.top(); row <= cells.bottom(); ++row)
                for (int column = cells.left(); column <= cells.right(); ++column) {
                    std::uint32_t& at = grid.cellStart[std::size_t(row) * std::size_t(grid.columns) +
                                                       std::size_t(column) + (pass == 0 ? 1 : 0)];
                    if (pass == 0)
                        ++at;
                    else
                        grid.ids[at++] = slot.id;
                }
        }
        if (pass == 0) {
            for (std::size_t cell = 1; cell < grid.cellStart.size(); ++cell)
                grid.cellStart[cell] += grid.cellStart[cell - 1];
            grid.ids.resize(grid.cellStart.back());
        }
    }
    // The second pass moved each start to the next cell's: shift them back.
    for (std::size_t cell = grid.cellStart.size() - 1; cell > 0; --cell)
        grid.cellStart[cell] = grid.cellStart[cell - 1];
    grid.cellStart[0] = 0;
}

bool SiteTable::collectFromGrid(const QRect& exposed) {
    if (mOrder.size() - mHoles < kGridSites || !ordinary(exposed))
        return false;
    if (!mGrid.current)
        measureGrid();
    const Grid& grid = mGrid;
    const QRect runExposed = exposed.translated(-mRunShiftPixels);
    // The cells under an area in the stored boxes' place: the run's sites are stored without its shift.
    const auto cellsUnder = [&grid](const QRect& area) {
        const QRect inside = area & grid.bounds;
        if (inside.isEmpty())
            return QRect();
        return QRect(QPoint((inside.left() - grid.bounds.left()) / grid.cellWidth,
                            (inside.top() - grid.bounds.top()) / grid.cellHeight),
                     QPoint((inside.right() - grid.bounds.left()) / grid.cellWidth,
                            (inside.bottom() - grid.bounds.top()) / grid.cellHeight));
    };
    const QRect cells = cellsUnder(exposed);
    const QRect runCells = mRunCount > 0 && runExposed != exposed ? cellsUnder(runExposed) : QRect();
    const long long asked =
        (long long)(cells.width()) * cells.height() + (long long)(runCells.width()) * runCells.height();
    if (asked * 4 > (long long)(grid.columns) * grid.rows)
        return false;
    if (!grid.placed) {
        // The first such paint after a change passes over every site: boxes that change before every
        // paint never pay for a grid, and neither does a window's first paint.
        if (mGrid.deferred) {
            mGrid.deferred = false;
            return false;
        }
        placeGrid();
    }
    std::vector<std::uint32_t>& found = mGridFound;
    found.clear();
    if (mGridMet.size() < mSlots.size() || ++mGridLookup == 0) {
        mGridMet.assign(mSlots.size(), 0);
        mGridLookup = 1;
    }
    const auto test = [this, &exposed, &runExposed, &found](Id id) {
        if (mGridMet[id] == mGridLookup)
            return;
        mGridMet[id] = mGridLookup;
        const std::size_t slot = mSlots[id];
        const QRect& area = inMovedRun(id) ? runExposed : exposed;
        if (mOrder[slot].site && isVisible(id) && overlaps(mBoxes[id], area))
            found.push_back(std::uint32_t(slot));
    };
    for (const QRect& range : {cells, runCells})
        for (int row = range.top(); row <= range.bottom(); ++row)
            for (int column = range.left(); column <= range.right(); ++column) {
                const std::size_t cell = std::size_t(row) * std::size_t(grid.columns) + std::size_t(column);
                for (std::uint32_t k = grid.cellStart[cell]; k < grid.cellStart[cell + 1]; ++k)
                    test(grid.ids[k]);
            }
    for (Id id : grid.everywhere)
        test(id);
    // Front to back.
    std::sort(found.begin(), found.end(), std::greater<>());
    std::copy(found.begin(), found.end(), mCandidates.begin());
    mCandidateCount = found.size();
    return true;
}

const std::vector<SiteTable::ShownSite>& SiteTable::shownFrontToBack(const QRect& exposed, bool cullCovered) {
    const int reach = mReach;
    collectCandidates(reach > 0 ? exposed.adjusted(-reach, -reach, reach, reach) : exposed);
    mShown.clear();
    if (!cullCovered) {
        for (std::size_t k = 0; k < mCandidateCount; ++k) {
            const Id id = mOrder[mCandidates[k]].id;
            mShown.push_back({mPlaces[id].control, box(id), mPlaces[id].coverage});
        }
        return mShown;
    }
    mCoverage.reset(exposed);
    for (std::size_t k = 0; k < mCandidateCount; ++k) {
        const Id id = mOrder[mCandidates[k]].id;
        const QRect box = this->box(id);
        Place& place = mPlaces[id];
        if (place.coverage) {
            const SiteArea& area = areaOf(id, box.size());
            if (mCoverage.covers(area.painted.translated(box.topLeft())))
                continue;
            mCoverage.claim(area.opaque.translated(box.topLeft()));
        }
        mShown.push_back({place.control, box, place.coverage});
    }
    // An area learnt here reaches farther than the sites were looked for: look again, so that a
    // paint never depends on what earlier paints learnt.
    if (mReach > reach)
        return shownFrontToBack(exposed, cullCovered);
    return mShown;
}

} // namespace platform::controls
