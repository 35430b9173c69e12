#pragma once

#include <cstddef>
#include <memory>
#include <mutex>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#define TALLOWMARK_EACH_OBJECT_ALONE 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TALLOWMARK_EACH_OBJECT_ALONE 1
#endif
#endif

namespace tallowmark {

// Storage for objects of one size, handed out one after another from large blocks: objects made in
// a row lie in a row, with no allocator headers or other allocations between them, so that a pass
// over tens of thousands of them reads memory in order. Freed slots are handed out again, the last
// freed first. Blocks stay until the storage goes. Safe to use from several threads.
//
// Under AddressSanitizer every object is allocated on its own, so that the sanitizer still sees
// each one's lifetime.
class SlabStorage {
public:
    SlabStorage(std::size_t objectSize, std::size_t objectsPerBlock);
    SlabStorage(const SlabStorage&) = delete;
    SlabStorage& operator=(const SlabStorage&) = delete;

    void* allocate();
    void release(void* object) noexcept;

#ifdef TALLOWMARK_EACH_OBJECT_ALONE
    static constexpr bool kEachObjectAlone = true;
#else
    static constexpr bool kEachObjectAlone = false;
#endif

private:
    struct FreeSlot {
        FreeSlot* next;
    };

    const std::size_t mSlotSize;
    const std::size_t mSlotsPerBlock;
    std::mutex mMutex;
    std::vector<std::unique_ptr<std::byte[]>> mBlocks;
    std::byte* mNext = nullptr; // the next slot never handed out
    std::byte* mEnd = nullptr;
    FreeSlot* mFree = nullptr;
};

} // namespace tallowmark
