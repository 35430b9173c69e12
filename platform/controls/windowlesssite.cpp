/*
 * Builds, moves and destroys sites whose memory and geometry both belong to a site table. A site
 * is constructed in memory the table hands out, registered there under an id, and only then given
 * to its control; its extent and control are afterwards looked up through that id. Destruction
 * undoes these steps and returns the memory last.
 */
#include "platform/controls/windowlesssite.h"

#include "platform/com/dispatch.h"

#include <new>
#include <vector>

namespace platform::controls {

static_assert(sizeof(WindowlessSite) <= SiteTable::kSiteObjectSize &&
                  alignof(WindowlessSite) <= SiteTable::kSiteObjectAlignment,
              "a site fits the table's memory for one");

WindowlessSite* WindowlessSite::create(SiteTable& table, com::IWindowlessControl* control,
                                       com::IDispatch* dispatch, const SiteExtent& extent) {
    void* memory = table.allocateSite();
    WindowlessSite* site = nullptr;
    // Construction can fail while adding to the table. No reference has been taken by then, so
    // giving the memory back undoes everything.
    try {
        site = new (memory) WindowlessSite(table, control, dispatch, extent);
    } catch (...) {
        table.releaseSite(memory);
        throw;
    }
    control->setSite(site);
    return site;
}

void WindowlessSite::createRun(SiteTable& table, std::span<com::IWindowlessControl* const> controls,
                               std::span<com::IDispatch* const> dispatches, std::span<const SiteExtent> extents,
                               bool visible, std::span<WindowlessSite*> made) {
    const std::size_t count = controls.size();
    std::vector<SiteTable::Id> ids;
    std::size_t allocated = 0;
    try {
        ids.resize(count);
        for (; allocated < count; ++allocated)
            made[allocated] = static_cast<WindowlessSite*>(table.allocateSite());
        // The table keeps each site's address; the site is made there once its id is known.
        table.addRun(made.first(count), controls, extents, visible, ids);
    } catch (...) {
        // Only the first allocated entries of made hold memory from this call; the rest must not
        // be released.
        for (std::size_t k = 0; k < allocated; ++k)
            table.releaseSite(made[k]);
        throw;
    }
    // The constructor used here is noexcept and adds no references: the caller's pass to the
    // sites.
    for (std::size_t k = 0; k < count; ++k) {
        new (made[k]) WindowlessSite(table, dispatches[k], ids[k]);
        controls[k]->setSite(made[k]);
    }
}

// The control is looked up by id, so it is fetched before the id leaves the table. It forgets the
// site before its reference is released, and the table is held in a local because mTable ends with
// the site.
void WindowlessSite::destroy() {
    SiteTable& table = *mTable;
    com::IWindowlessControl* control = this->control();
    com::IDispatch* dispatch = mDispatch;
    table.remove(mId);
    control->setSite(nullptr);
    if (dispatch)
        dispatch->release();
    control->release();
    this->~WindowlessSite();
    table.releaseSite(this);
}

WindowlessSite::WindowlessSite(SiteTable& table, com::IWindowlessControl* control, com::IDispatch* dispatch,
                               const SiteExtent& extent)
    : mTable(&table)
    , mDispatch(dispatch)
    , mId(table.add(this, control, extent)) {
    control->addRef();
    if (mDispatch)
        mDispatch->addRef();
}

void WindowlessSite::setExtent(const QRectF& extent) {
    if (extent == this->extent())
        return;
    mTable->setExtent(mId, SiteExtent::of(extent));
}

// Width and height are carried over from the stored extent; only the corner changes.
void WindowlessSite::moveTo(float left, float top) {
    SiteExtent e = mTable->extent(mId);
    if (left == e.left && top == e.top)
        return;
    e.left = left;
    e.top = top;
    mTable->setExtent(mId, e);
}

} // namespace platform::controls
