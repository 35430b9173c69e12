#include "platform/runtime/objectpool.h"

#include <algorithm>
#include <new>

namespace platform {

namespace {

constexpr std::size_t kSlotAlignment = __STDCPP_DEFAULT_NEW_ALIGNMENT__;

std::size_t slotSizeFor(std::size_t objectSize) {
    const std::size_t size = std::max(objectSize, sizeof(void*));
    return (size + kSlotAlignment - 1) / kSlotAlignment * kSlotAlignment;
}

} // namespace

ObjectPool::ObjectPool(std::size_t objectSize, std::size_t objectsPerBlock)
    : mSlotSize(slotSizeFor(objectSize))
    , mSlotsPerBlock(std::max<std::size_t>(1, objectsPerBlock)) {}

void* ObjectPool::allocate() {
    if constexpr (kEachObjectAlone)
        return ::operator new(mSlotSize);
    if (mFree) {
        FreeSlot* slot = mFree;
        mFree = slot->next;
        return slot;
    }
    if (mNext == mEnd) {
        // Not zeroed: every object is made in its slot, and a block's pages unused so far take no memory.
        mBlocks.push_back(std::make_unique_for_overwrite<std::byte[]>(mSlotSize * mSlotsPerBlock));
        mNext = mBlocks.back().get();
        mEnd = mNext + mSlotSize * mSlotsPerBlock;
    }
    void* slot = mNext;
    mNext += mSlotSize;
    return slot;
}

void ObjectPool::release(void* object) noexcept {
    if (!object)
        return;
    if constexpr (kEachObjectAlone)
        ::operator delete(object);
    else
        mFree = new (object) FreeSlot{mFree};
}

} // namespace platform
