#pragma once

#include "platform/com/areacolumns.h"
#include "platform/controls/coveragemask.h"
#include "platform/controls/reportedflags.h"
#include "platform/controls/units.h"
#include "platform/runtime/objectpool.h"

#include <QPointF>
#include <QRect>
#include <QRectF>
#include <QSize>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <unordered_map>
#include <vector>

namespace platform::com {
class IWindowlessControl;
class IWindowlessCoverage;
} // namespace platform::com

namespace platform::controls {

class WindowlessSite;

// A site's Left, Top, Width and Height in its container's units, single precision exactly as set.
struct SiteExtent {
    float left = 0;
    float top = 0;
    float width = 0;
    float height = 0;

    QRectF rect() const { return {left, top, width, height}; }
    static SiteExtent of(const QRectF& r) {
        return {float(r.x()), float(r.y()), float(r.width()), float(r.height())};
    }
};

// The windowless sites of one container and everything the container knows of them, with no widget:
// their ids and front-to-back order, extent, box in widget pixels, Visible, where each paints, and
// the memory of the site objects. It answers the two questions of a paint and a press: which sites
// show in an area, front to back, and which one is on top at a point. Every change that shows on the
// screen calls the repaint request; a setter that changes nothing is the caller's to skip.
class SiteTable {
public:
    using Id = std::uint32_t;

    // A site to draw: its control, its box in widget pixels, and the control's coverage if it has one.
    struct ShownSite {
        com::IWindowlessControl* control;
        QRect box;
        com::IWindowlessCoverage* coverage;
    };

    // requestRepaint asks for the whole client area; requestPartRepaint, when given, for the pixels
    // of one site whose Visible, box or look changed (before or after the change), and answers false
    // where the container would rather repaint the whole.
    explicit SiteTable(std::function<void()> requestRepaint,
                       std::function<bool(const QRect&)> requestPartRepaint = {});
    ~SiteTable();
    // The container painted: the next change asks for a repaint again.
    void repainted();
    // Beyond this many sites whose Visible a pass changed, the whole is asked rather than their parts.
    static constexpr std::size_t kMostSitesInParts = 128;
    SiteTable(const SiteTable&) = delete;
    SiteTable& operator=(const SiteTable&) = delete;

    // Where the extents lie in widget pixels. A new scale mode re-expresses every extent in the new
    // unit (nothing moves); a new margin moves every box.
    const UnitFrame& frame() const { return mFrame; }
    void setScaleMode(ScaleMode mode);
    void setClientMargin(int pixels);

    // Memory for one site object, which is made in it before add and released after remove;
    // windowlesssite.cpp checks that a site fits. Sized and aligned to the site, with nothing between
    // two: a window holds tens of thousands.
    static constexpr std::size_t kSiteObjectSize = 32;
    static constexpr std::size_t kSiteObjectAlignment = alignof(void*);
    void* allocateSite() { return mSiteMemory.allocate(); }
    void releaseSite(void* memory) noexcept { mSiteMemory.release(memory); }

    // Takes a site in, Visible, in front of the others; the id is the key of its state until remove.
    // The control is asked once whether it knows its coverage.
    Id add(WindowlessSite* site, com::IWindowlessControl* control, const SiteExtent& extent);
    // add(sites[k], controls[k], extents[k]) for every k in that order, each followed by
    // setVisible(id, false) unless visible; ids[k] receives the id of sites[k]. The arrays grow once
    // and one repaint is asked: tens of thousands of glyphs are made at start-up. The spans are of one
    // length; a failure to make room throws before anything changes.
    void addRun(std::span<WindowlessSite* const> sites, std::span<com::IWindowlessControl* const> controls,
                std::span<const SiteExtent> extents, bool visible, std::span<Id> ids);
    // Room for that many sites more, so that adding tens of thousands copies no array at each doubling.
    void reserve(std::size_t moreSites);
    void remove(Id id);
    // Whether site is the one with that id here.
    bool holds(Id id, const WindowlessSite* site) const {
        return id < mSlots.size() && mSlots[id] < mOrder.size() && mOrder[mSlots[id]].site == site;
    }
    std::size_t count() const { return mOrder.size() - mHoles; }
    // The site with that id, while it is here.
    WindowlessSite* site(Id id) const { return mOrder[mSlots[id]].site; }
    // The control added with the site, until it is removed.
    com::IWindowlessControl* control(Id id) const { return mPlaces[id].control; }
    void raise(Id id, bool toFront);
    // Every site, back to front.
    std::vector<WindowlessSite*> backToFront() const;

    SiteExtent extent(Id id) const {
        SiteExtent e = mExtents[id];
        if (inMovedRun(id)) {
            e.left += mRunShift.x;
            e.top += mRunShift.y;
        }
        return e;
    }
    void setExtent(Id id, const SiteExtent& extent);
    // The box in widget pixels, rounded like a widget's geometry.
    QRect box(Id id) const { return inMovedRun(id) ? mBoxes[id].translated(mRunShiftPixels) : mBoxes[id]; }

    // For the sites with ids firstId .. firstId + count - 1, in that order: Left := Left + dx and
    // Top := Top + dy, each sum formed in double precision and stored in single precision, as a
    // move of each would. While the sites stand on whole pixels and the steps are whole, a pixel
    // container keeps one shift for the run, so that a pass that drags tens of thousands of sites
    // costs no more than one site's move; the sites read back exactly what the moves one by one give.
    void moveRunBy(Id firstId, std::size_t count, double dx, double dy);

    bool isVisible(Id id) const {
        return inFollowedRun(id) ? mLeader->mVisible[mLeaderFirst + (id - mFollowFirst)] != 0
                                 : mVisible[id] != 0;
    }
    void setVisible(Id id, bool visible) {
        if (isVisible(id) == visible)
            return;
        ownVisible();
        mVisible[id] = visible;
        mReported.set(id, visible);
        repaintSite(id, true);
    }
    // setVisible(ids[k], visible[k] != 0) for k from 0 to count - 1.
    void setVisible(const Id* ids, const std::uint8_t* visible, std::size_t count);
    // The same for the sites with ids firstId .. firstId + count - 1.
    void setRunVisible(Id firstId, const std::uint8_t* visible, std::size_t count);
    // The Visible flags of the sites with ids firstId onwards, for a pass that writes a run of them
    // itself, 0 or 1 each, and then calls runVisibleWritten with whether any flag changed. A table that
    // follows this run (see followRunVisible) shows what the pass writes.
    std::uint8_t* runVisible(Id firstId) {
        if (mFollowCount != 0)
            stopFollowing();
        return mVisible.data() + firstId;
    }
    void runVisibleWritten(bool changed) {
        if (!changed)
            return;
        repaintChangedFlags();
        if (mFollower)
            mFollower->requestRepaint();
    }
    // The sites firstId .. firstId + count - 1 show as leader's sites leaderFirst onwards do, so that a
    // pass writes one run of flags for the twin sites of two containers. The run stays shared until a
    // site of either table is set any other way, which gives this table its own copy first: every site
    // reads back what was set for it. A repaint is asked when a site here shows differently now.
    // Returns false, changing nothing, where it cannot follow: no sites, the same table, or a leader
    // that follows.
    bool followRunVisible(Id firstId, std::size_t count, SiteTable& leader, Id leaderFirst);

    // The control's look changed: where it paints is asked again at the next paint.
    void lookChanged(Id id);
    // The same from a control that says at once where it paints in a box of that size.
    void areaChanged(Id id, QSize box, const QRect& painted, const QRect& opaque);
    // The same for the sites firstId .. firstId + areas.size() - 1 at once, from their class, which
    // numbered where each now paints in table (IAreaColumns::putDoublesForAreas): a site keeps what
    // it knows for kUnchanged, takes its area from the table, or is asked at the next paint for
    // kAskAgain, an index the table does not hold or an area for another box size than its own. One
    // repaint is asked if any of them is visible.
    void areasChanged(Id firstId, std::span<const std::uint32_t> areas, const com::PaintedAreaTable& table);
    // Distinct areas kept before every site lets go of its own and is asked again at the next paint:
    // only controls with ever new areas get there.
    static constexpr std::size_t kMaxAreas = std::size_t(1) << 18;
    // Where a site with coverage paints in its box, as last told or asked; false while it is unknown
    // and would be asked at the next paint that meets the site.
    bool knownArea(Id id, QRect& painted, QRect& opaque) const {
        const std::uint32_t area = mAreaOf[id];
        if (area == 0 || !mPlaces[id].coverage)
            return false;
        painted = mAreas[area].painted;
        opaque = mAreas[area].opaque;
        return true;
    }

    // The visible sites that touch exposed, front to back. With cullCovered, a site whose every painted
    // pixel lies under opaque pixels of sites in front of it is left out: it would not change the picture.
    const std::vector<ShownSite>& shownFrontToBack(const QRect& exposed, bool cullCovered);
    // The visible site on top at a point in widget pixels whose control claims the point.
    WindowlessSite* topmostAt(const QPointF& widgetPixels) const;

private:
    // The place, extent, box and paint order of a new site at id; its area is not yet known.
    void placeNew(Id id, WindowlessSite* site, com::IWindowlessControl* control, const SiteExtent& extent,
                  const QRect& box);
    struct Slot {
        WindowlessSite* site = nullptr; // null: a hole left by a removed or raised site
        Id id = 0;
    };
    struct Place {
        com::IWindowlessCoverage* coverage = nullptr;
        com::IWindowlessControl* control = nullptr;
    };
    // Where a site with coverage paints: the pixels it touches and those it covers opaque, relative to
    // its box. Each distinct area is kept once, for every site that paints it: tens of thousands of
    // glyphs paint a few hundred looks.
    struct SiteArea {
        QRect painted;
        QRect opaque;

        friend bool operator==(const SiteArea&, const SiteArea&) = default;
    };
    struct SiteAreaHash {
        std::size_t operator()(const SiteArea& area) const noexcept;
    };

    // Once until the next paint: a pass over every site asks once, not once a site.
    void requestRepaint() {
        if (mRepaintAsked)
            return;
        mRepaintAsked = true;
        mRequestRepaint();
    }
    // The run this table follows, and the table that follows this one's run.
    bool inFollowedRun(Id id) const { return Id(id - mFollowFirst) < mFollowCount; }
    // Before a write of a flag: this table's and its follower's flags become their own.
    void ownVisible() {
        if (mFollowCount != 0)
            stopFollowing();
        if (mFollower)
            mFollower->stopFollowing();
    }
    void stopFollowing();
    // The site's area, asked of its control when not known.
    const SiteArea& areaOf(Id id, QSize box) {
        const std::uint32_t area = mAreaOf[id];
        return mAreas[area != 0 ? area : askArea(id, box)];
    }
    std::uint32_t askArea(Id id, QSize box);
    // Unknown until asked.
    void forgetArea(Id id) { mAreaOf[id] = 0; }
    // The area's place in mAreas, kept there if new; room for it is the caller's to make.
    std::uint32_t keptArea(const SiteArea& area);
    // Room for that many new areas: past kMaxAreas every site forgets its area.
    void makeRoomForAreas(std::size_t count);
    // The pixels a site paints changed or it showed or hid: asks for them alone where the container
    // takes parts and the site says where it paints, else for the whole. mayAsk: the control's
    // answer for its box now is where it painted (its look did not change since), should the table
    // not know.
    void repaintSite(Id id, bool mayAsk) {
        // Once the whole is asked, a pass over every site pays a test per site and no call.
        if (!mRepaintAsked)
            askPartOf(id, mayAsk);
    }
    void askPartOf(Id id, bool mayAsk);
    bool paintedRect(Id id, bool mayAsk, QRect& rect);
    // A painted area now known: how far past its box it reaches.
    void noteReach(const QRect& painted, QSize box) {
        mReach = std::max({mReach, -painted.left(), -painted.top(), painted.right() + 1 - box.width(),
                           painted.bottom() + 1 - box.height()});
    }
    // After flags were written without being compared: a repaint of each site whose flag differs from
    // the one last reported.
    void repaintChangedFlags();
    void placeBox(Id id);
    void leaveHole(Id id);
    // The run's shared shift: whether a site is in the run, whether every site of the run stands on
    // whole pixels within the range where single precision adds whole steps exactly, and the shift
    // written into each site of the run, after which the run has none.
    bool inMovedRun(Id id) const { return Id(id - mRunFirst) < mRunCount; }
    bool runOnWholePixels() const;
    void settleRun();
    void moveEachBy(Id firstId, std::size_t count, double dx, double dy);
    void compact();
    void collectCandidates(const QRect& exposed);
    // The pass over every slot for a table with its own flags and no shift; the count of candidates.
    std::size_t collectOwnFlags(const QRect& exposed);
    // The same from the grid, when the exposed area is a small part of a large table's boxes; false
    // when a pass over every site is the cheaper way.
    bool collectFromGrid(const QRect& exposed);
    // The grid's bounds and cells, which decide whether it pays, and then the ids in their cells.
    void measureGrid();
    void placeGrid();

    std::function<void()> mRequestRepaint;
    std::function<bool(const QRect&)> mRequestPartRepaint;
    bool mRepaintAsked = false;
    UnitFrame mFrame;
    std::vector<Slot> mOrder; // back to front
    std::size_t mHoles = 0;
    std::vector<Id> mFreeIds;
    // By id, dense, so that passes over every site stream a few bytes each; the boxes apart from the
    // rest, since every paint tests them all.
    std::vector<std::uint8_t> mVisible;
    // Whether each site showed as far as the container was told: all of them when the whole was
    // asked, at the paint; else each one as its repaint was asked.
    ReportedFlags mReported;
    SiteTable* mLeader = nullptr;
    Id mFollowFirst = 0;
    Id mFollowCount = 0;
    Id mLeaderFirst = 0;
    SiteTable* mFollower = nullptr;
    std::vector<QRect> mBoxes;
    std::vector<SiteExtent> mExtents;
    // The sites mRunFirst .. mRunFirst + mRunCount - 1 stand at their extent and box moved by the
    // shift, a whole number of units and of pixels; mRunWhole: every one of them is known to stand
    // on whole pixels.
    Id mRunFirst = 0;
    Id mRunCount = 0;
    bool mRunWhole = false;
    struct {
        float x = 0;
        float y = 0;
    } mRunShift;
    QPoint mRunShiftPixels;
    std::vector<Place> mPlaces;
    std::vector<std::uint32_t> mSlots; // where each id stands in mOrder
    // Each site's area in mAreas, 0 while unknown; dense, since a change of size or look for every site
    // writes it for every site.
    std::vector<std::uint32_t> mAreaOf;
    std::vector<SiteArea> mAreas{SiteArea{}}; // the first stands for unknown
    std::unordered_map<SiteArea, std::uint32_t, SiteAreaHash> mAreaPlaces;
    // The kept area that each index of the class table last given stands for here, 0 while none.
    std::uint64_t mAreaSource = 0;
    std::vector<std::uint32_t> mAreaOfIndex;
    // The farthest any painted area known so far reaches past its box: a paint of a small part looks
    // for the sites whose box lies that much around it.
    int mReach = 0;
    // Sites made one after another lie one after another.
    ObjectPool mSiteMemory;
    // Painting: the slots that show in the exposed area front to back, what is drawn, and the pixels
    // already claimed in front.
    std::vector<std::uint32_t> mCandidates;
    std::size_t mCandidateCount = 0;
    std::vector<ShownSite> mShown;
    CoverageMask mCoverage;
    // The ids of the sites by the cells of a grid their stored boxes touch, made at the second paint
    // after a box changed that would use it: a magnifier shows a few hundred of tens of thousands of
    // sites. Mirrored, empty and very large boxes are in no cell and are always tested.
    struct Grid {
        bool current = false;
        bool placed = false;
        bool deferred = false;
        QRect bounds;
        int cellWidth = 1;
        int cellHeight = 1;
        int columns = 0;
        int rows = 0;
        std::vector<std::uint32_t> cellStart; // columns * rows + 1 offsets into ids
        std::vector<Id> ids;
        std::vector<Id> everywhere;
    } mGrid;
    std::vector<std::uint32_t> mGridFound;
    // By id: the look-up that last met the site, so that a box across cells is tested once.
    std::vector<std::uint8_t> mGridMet;
    std::uint8_t mGridLookup = 0;
};

} // namespace platform::controls
