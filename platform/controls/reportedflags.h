#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

namespace platform::controls {

// A copy of byte flags as last reported, so that a pass which writes the flags itself, without
// comparing them, can be followed by finding exactly the flags it changed.
class ReportedFlags {
public:
    std::size_t size() const { return mFlags.size(); }
    void append(std::uint8_t flag) { mFlags.push_back(flag); }
    void reserve(std::size_t count) { mFlags.reserve(count); }
    void set(std::size_t index, std::uint8_t flag) { mFlags[index] = flag; }
    // Takes every flag from flags, which holds size() of them.
    void assign(const std::uint8_t* flags) { std::memcpy(mFlags.data(), flags, mFlags.size()); }
    // Takes count flags from flags in place of those from first on.
    void assign(std::size_t first, const std::uint8_t* flags, std::size_t count) {
        std::memcpy(mFlags.data() + first, flags, count);
    }

    // How many flags of flags (size() of them) differ from the copy, counting no further than limit + 1.
    std::size_t countChanges(const std::uint8_t* flags, std::size_t limit) const {
        const std::size_t count = mFlags.size();
        const std::uint8_t* copy = mFlags.data();
        std::size_t changes = 0;
        for (std::size_t k = 0; k < count && changes <= limit;) {
            if (k + 8 <= count) {
                std::uint64_t now, was;
                std::memcpy(&now, flags + k, 8);
                std::memcpy(&was, copy + k, 8);
                if (now == was) {
                    k += 8;
                    continue;
                }
            }
            changes += flags[k] != copy[k] ? 1 : 0;
            ++k;
        }
        return changes;
    }

    // Calls changed(index) for each flag of flags (size() of them) that differs from the copy, in
    // order, taking it into the copy first. Stops when changed returns false, the later flags left as
    // they were; returns whether it went through.
    template <class Changed> bool takeChanges(const std::uint8_t* flags, Changed&& changed) {
        const std::size_t count = mFlags.size();
        std::uint8_t* copy = mFlags.data();
        std::size_t k = 0;
        // Eight flags a comparison: a step changes a few of tens of thousands.
        for (; k + 8 <= count; k += 8) {
            std::uint64_t now, was;
            std::memcpy(&now, flags + k, 8);
            std::memcpy(&was, copy + k, 8);
            if (now != was && !takeEach(flags, k, k + 8, changed))
                return false;
        }
        return takeEach(flags, k, count, changed);
    }

private:
    template <class Changed>
    bool takeEach(const std::uint8_t* flags, std::size_t from, std::size_t to, Changed& changed) {
        for (std::size_t k = from; k < to; ++k) {
            if (flags[k] == mFlags[k])
                continue;
            mFlags[k] = flags[k];
            if (!changed(k))
                return false;
        }
        return true;
    }

    std::vector<std::uint8_t> mFlags;
};

} // namespace platform::controls
