#include "platform/runtime/objectpool.h"

#include <algorithm>
#include <bit>
#include <new>

namespace platform {

namespace {

// A released slot holds the link to the next free one.
std::size_t slotSizeFor(std::size_t objectSize, std::size_t alignment) {
    const std::size_t align =
        std::bit_ceil(std::clamp(alignment, alignof(void*), std::size_t(__STDCPP_DEFAULT_NEW_ALIGNMENT__)));
    const std::size_t size = std::max(objectSize, sizeof(void*));
    return (size + align - 1) / align * align;
}

} // namespace

ObjectPool::ObjectPool(std::size_t objectSize, std::size_t objectsPerBlock, std::size_t alignment)
    : mSlotSize(slotSizeFor(objectSize, alignment))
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
