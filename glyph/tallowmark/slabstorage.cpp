/*
 * Slots of one size come from three places, tried in order under one mutex: the list of released
 * slots, the unused rest of the newest block, then a new block.
 */
#include "glyph/tallowmark/slabstorage.h"

#include <algorithm>
#include <new>

namespace tallowmark {

namespace {

constexpr std::size_t kSlotAlignment = __STDCPP_DEFAULT_NEW_ALIGNMENT__;

std::size_t slotSizeFor(std::size_t objectSize) {
    // A released slot keeps the list's link in its own bytes, so it must hold a pointer. With an
    // alignment of 16, 20 bytes become 32.
    const std::size_t size = std::max(objectSize, sizeof(void*));
    return (size + kSlotAlignment - 1) / kSlotAlignment * kSlotAlignment;
}

} // namespace

SlabStorage::SlabStorage(std::size_t objectSize, std::size_t objectsPerBlock)
    : mSlotSize(slotSizeFor(objectSize))
    , mSlotsPerBlock(std::max<std::size_t>(1, objectsPerBlock)) {}

void* SlabStorage::allocate() {
#ifdef TALLOWMARK_EACH_OBJECT_ALONE
    return ::operator new(mSlotSize);
#else
    const std::lock_guard lock(mMutex);
    if (mFree) {
        FreeSlot* slot = mFree;
        mFree = slot->next;
        return slot;
    }
    if (mNext == mEnd) {
        mBlocks.push_back(std::make_unique<std::byte[]>(mSlotSize * mSlotsPerBlock));
        mNext = mBlocks.back().get();
        mEnd = mNext + mSlotSize * mSlotsPerBlock;
    }
    void* slot = mNext;
    mNext += mSlotSize;
    return slot;
#endif
}

void SlabStorage::release(void* object) noexcept {
    if (!object)
        return;
#ifdef TALLOWMARK_EACH_OBJECT_ALONE
    ::operator delete(object);
#else
    const std::lock_guard lock(mMutex);
    // The braces read the old head before the assignment replaces it.
    mFree = new (object) FreeSlot{mFree};
#endif
}

} // namespace tallowmark
