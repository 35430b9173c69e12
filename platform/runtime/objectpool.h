#pragma once

#include <cstddef>
#include <memory>
#include <vector>

namespace platform {

// Storage for many objects of one size, handed out one after another from large blocks: objects
// made in a row lie in a row, with no allocator headers between them, so that a pass over tens of
// thousands of them reads memory in order. A released slot is handed out again; blocks stay until
// the pool goes. For one thread.
//
// The sanitizer build (BRELLIX_SANITIZE) gives every object an allocation of its own instead, so that
// AddressSanitizer sees each one's lifetime and reports a use after release.
class ObjectPool {
public:
    // Slots are aligned to alignment, a power of two no larger than operator new's (which the objects
    // must not need more than); an object that needs less packs tighter: 40 bytes take 40, not 48.
    ObjectPool(std::size_t objectSize, std::size_t objectsPerBlock,
               std::size_t alignment = __STDCPP_DEFAULT_NEW_ALIGNMENT__);
    ObjectPool(const ObjectPool&) = delete;
    ObjectPool& operator=(const ObjectPool&) = delete;

    void* allocate();
    // Takes back a slot of this pool; nullptr is ignored.
    void release(void* object) noexcept;

#ifdef BRELLIX_SANITIZE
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
    std::vector<std::unique_ptr<std::byte[]>> mBlocks;
    std::byte* mNext = nullptr; // the next slot never handed out
    std::byte* mEnd = nullptr;
    FreeSlot* mFree = nullptr;
};

} // namespace platform
