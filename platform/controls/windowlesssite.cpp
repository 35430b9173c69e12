#include "platform/controls/windowlesssite.h"

#include "platform/com/dispatch.h"

#include <new>

namespace platform::controls {

static_assert(sizeof(WindowlessSite) <= SiteTable::kSiteObjectSize &&
                  alignof(WindowlessSite) <= SiteTable::kSiteObjectAlignment,
              "a site fits the table's memory for one");

WindowlessSite* WindowlessSite::create(SiteTable& table, com::IWindowlessControl* control,
                                       com::IDispatch* dispatch, const SiteExtent& extent) {
    void* memory = table.allocateSite();
    WindowlessSite* site = nullptr;
    try {
        site = new (memory) WindowlessSite(table, control, dispatch, extent);
    } catch (...) {
        table.releaseSite(memory);
        throw;
    }
    control->setSite(site);
    return site;
}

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

void WindowlessSite::moveTo(float left, float top) {
    SiteExtent e = mTable->extent(mId);
    if (left == e.left && top == e.top)
        return;
    e.left = left;
    e.top = top;
    mTable->setExtent(mId, e);
}

} // namespace platform::controls
