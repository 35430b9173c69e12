#pragma once

#include <atomic>

namespace platform::com {

// What keeps a component file in use: its live objects and the locks its hosts hold on its
// class factories. Every component file links this layer statically and so has a state of its own
// (the component build keeps the layer's symbols local to the file).
class ModuleState {
public:
    static ModuleState& instance();

    void objectCreated() { ++mObjects; }
    void objectDestroyed() { --mObjects; }
    void lock() { ++mLocks; }
    void unlock() { --mLocks; }

    long objects() const { return mObjects; }
    long locks() const { return mLocks; }
    bool canUnload() const { return mObjects == 0 && mLocks == 0; }

private:
    std::atomic<long> mObjects{0};
    std::atomic<long> mLocks{0};
};

} // namespace platform::com
