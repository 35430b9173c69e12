#pragma once

#include "platform/com/comptr.h"
#include "platform/com/dispatch.h"

#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

namespace platform::com {

// Sinks that many event sources raise to, each kept once under a number with a count of the sources
// that use it: a source keeps four bytes instead of a reference of its own, and a control array's
// tens of thousands of elements hold their one sink once. The table holds one reference on each sink
// while any source uses it. For one thread, like the sources.
class SharedSinks {
public:
    using Number = std::uint32_t;
    // No sink; never handed out.
    static constexpr Number kNone = 0;

    // The number of sink, taken in as unused when new; kNone for a null sink. A number that no source
    // takes (see use) stays until dropIfUnused.
    Number numberOf(IDispatch* sink);
    // One more source raises to number; kNone is ignored.
    void use(Number number) {
        if (number != kNone)
            ++mEntries[number - 1].sources;
    }
    // One source fewer; the last lets the sink go and frees its number.
    void letGo(Number number);
    // Frees number if no source uses it, as after a numberOf whose sources all failed to take it.
    void dropIfUnused(Number number);
    // The sink under number, null for kNone.
    IDispatch* sink(Number number) const {
        return number == kNone ? nullptr : mEntries[number - 1].sink.get();
    }

    std::size_t sinkCount() const { return mNumbers.size(); }

private:
    struct Entry {
        ComPtr<IDispatch> sink;
        std::size_t sources = 0;
    };
    void free(Number number);

    std::vector<Entry> mEntries;
    std::vector<Number> mFreeNumbers;
    std::unordered_map<IDispatch*, Number> mNumbers;
};

} // namespace platform::com
