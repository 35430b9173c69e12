#pragma once

#include "platform/controls/controlarrayrules.h"
#include "platform/runtime/errorreport.h"

#include <QObject>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace platform::controls {

// A control array of windowed controls addressed as name(index). Element 0 exists from design time;
// load(i) makes element i as T::clone() of element 0 (same container, extent and properties, hidden,
// in front of its siblings); unload(i) removes it. Handlers connected with onEvent receive the
// element's index first, for the elements loaded now and later; a run-time error a handler lets
// escape goes to the one place that reports it instead of unwinding through the event loop.
template <class T> class ControlArray {
public:
    ControlArray(std::string name, T* element0)
        : mName(std::move(name))
        , mElements{element0} {}

    const std::string& name() const { return mName; }

    // Throws RuntimeError SubscriptOutOfRange naming the array and the index when i is not loaded.
    T& operator()(int index) const {
        if (T* element = at(index))
            return *element;
        ControlArrayRules::throwNotLoaded(mName, index);
    }
    T* at(int index) const {
        return index >= 0 && std::size_t(index) < mElements.size() ? mElements[std::size_t(index)] : nullptr;
    }
    bool isLoaded(int index) const { return at(index) != nullptr; }
    int upperBound() const { return int(mElements.size()) - 1; }

    T& load(int index) {
        ControlArrayRules::checkLoad(mName, index, isLoaded(index));
        T* element = mElements[0]->clone();
        element->raise();
        if (std::size_t(index) >= mElements.size())
            mElements.resize(std::size_t(index) + 1, nullptr);
        mElements[std::size_t(index)] = element;
        for (const auto& connector : mConnectors)
            connector(element, std::int16_t(index));
        return *element;
    }

    void unload(int index) {
        T& element = (*this)(index);
        ControlArrayRules::checkUnload(mName, index);
        mElements[std::size_t(index)] = nullptr;
        while (mElements.size() > 1 && !mElements.back())
            mElements.pop_back();
        // The element may be unloaded from inside one of its own handlers.
        element.hide();
        element.deleteLater();
    }

    // handler(std::int16_t index, the signal's arguments...)
    template <class Signal, class Handler> void onEvent(Signal signal, Handler handler) {
        auto connector = [signal, handler](T* element, std::int16_t index) {
            QObject::connect(element, signal, element, [handler, index](auto&&... args) {
                platform::runGuarded([&] { handler(index, args...); });
            });
        };
        for (std::size_t i = 0; i < mElements.size(); ++i)
            if (mElements[i])
                connector(mElements[i], std::int16_t(i));
        mConnectors.push_back(connector);
    }

private:
    std::string mName;
    std::vector<T*> mElements;
    std::vector<std::function<void(T*, std::int16_t)>> mConnectors;
};

} // namespace platform::controls
