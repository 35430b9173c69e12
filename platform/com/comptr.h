#pragma once

#include "platform/com/unknown.h"

#include <utility>

namespace platform::com {

// Owns one reference to an interface; copying adds a reference, destruction releases it.
template <class T> class ComPtr {
public:
    ComPtr() = default;
    ComPtr(std::nullptr_t) {}
    // Takes a new reference to p.
    explicit ComPtr(T* p)
        : mPtr(p) {
        if (mPtr)
            mPtr->addRef();
    }
    ComPtr(const ComPtr& other)
        : ComPtr(other.mPtr) {}
    ComPtr(ComPtr&& other) noexcept
        : mPtr(std::exchange(other.mPtr, nullptr)) {}
    ~ComPtr() { reset(); }

    ComPtr& operator=(ComPtr other) noexcept {
        std::swap(mPtr, other.mPtr);
        return *this;
    }

    // Adopts a reference the caller already owns (no addRef).
    static ComPtr attach(T* p) {
        ComPtr result;
        result.mPtr = p;
        return result;
    }
    // Gives up ownership without releasing.
    T* detach() { return std::exchange(mPtr, nullptr); }

    void reset() {
        if (T* p = std::exchange(mPtr, nullptr))
            p->release();
    }

    // For out parameters: releases the current reference and lets the callee store a new one.
    T** put() {
        reset();
        return &mPtr;
    }
    void** putVoid() { return reinterpret_cast<void**>(put()); }

    T* get() const { return mPtr; }
    T* operator->() const { return mPtr; }
    T& operator*() const { return *mPtr; }
    explicit operator bool() const { return mPtr != nullptr; }

    // The same object seen through another interface; empty when the object does not implement it.
    template <class U> ComPtr<U> as() const {
        ComPtr<U> result;
        if (mPtr)
            mPtr->queryInterface(U::iid, result.putVoid());
        return result;
    }

    friend bool operator==(const ComPtr& a, const ComPtr& b) { return a.mPtr == b.mPtr; }

private:
    T* mPtr = nullptr;
};

} // namespace platform::com
