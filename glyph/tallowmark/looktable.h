#pragma once

#include "glyph/tallowmark/glyphlook.h"
#include "glyph/tallowmark/glyphrenderer.h"
#include "platform/com/areacolumns.h"

#include <QRect>
#include <QSize>

#include <array>
#include <atomic>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <map>
#include <vector>

namespace tallowmark {

// Where a look's image lands in a box of that size at the origin, and which of it is opaque.
struct LookArea {
    QRect painted;
    QRect opaque;

    static LookArea of(const GlyphLook& look, QSize box) {
        const QRect painted(GlyphRenderer::imageOffset(box, look), GlyphRenderer::imageSize(look));
        return {painted, GlyphRenderer::isOpaque(look) ? painted : QRect()};
    }
};

// The looks, and where they paint, that a pass over many glyphs gives them, each worked out once per
// type, size and box rather than once per glyph: a pass meets a few hundred of them among tens of
// thousands of glyphs. The shade, which changes neither the extent nor the area, is added to each. A
// slot holds the last one that fell into it. Each distinct area is numbered once, for a container
// that keeps one area per look rather than one per glyph; a number keeps its area while the table lives.
class LookTable {
public:
    struct Entry {
        GlyphLook look;
        LookArea area;
        // In areas(), or IAreaColumns::kAskAgain once the table has numbered kMaxAreas.
        std::uint32_t index;
    };
    static constexpr std::size_t kMaxAreas = 1 << 16;

    LookTable()
        : mId(nextId()) {}
    LookTable(const LookTable&) = delete;
    LookTable& operator=(const LookTable&) = delete;

    platform::com::PaintedAreaTable areas() const { return {mId, mAreas}; }

    Entry of(std::int16_t symbolType, std::int16_t priceLevel, double symbolSize, QSize box) {
        const Slot& slot = slotFor(symbolType, symbolSize, box);
        return {shaded(slot.look, priceLevel), slot.area, slot.index};
    }
    // The look and its area's number without the area, for a pass that hands the numbers on.
    struct Numbered {
        GlyphLook look;
        std::uint32_t index;
    };
    Numbered numberedOf(std::int16_t symbolType, std::int16_t priceLevel, double symbolSize, QSize box) {
        const Slot& slot = slotFor(symbolType, symbolSize, box);
        // The shade written into the look's eight bytes at once: the slot's look has shade 0.
        static_assert(offsetof(GlyphLook, shade) == 2);
        const std::uint64_t shade = std::uint64_t(std::uint16_t(shadeOfLevel(priceLevel)));
        const auto bits = std::bit_cast<std::uint64_t>(slot.look) |
                          shade << (std::endian::native == std::endian::little ? 16 : 32);
        return {std::bit_cast<GlyphLook>(bits), slot.index};
    }

private:
    // What every lookup reads first, the area last.
    struct Slot {
        std::uint64_t properties = 0;
        std::uint64_t size = 0;
        GlyphLook look;
        std::uint32_t index = 0;
        bool used = false;
        LookArea area;
    };

    static GlyphLook shaded(GlyphLook look, std::int16_t priceLevel) {
        look.shade = std::uint16_t(shadeOfLevel(priceLevel));
        return look;
    }
    const Slot& slotFor(std::int16_t symbolType, double symbolSize, QSize box) {
        const std::uint64_t properties = std::uint64_t(std::uint16_t(symbolType)) << 32 |
                                         std::uint64_t(std::uint16_t(box.width())) << 16 |
                                         std::uint16_t(box.height());
        const std::uint64_t size = std::bit_cast<std::uint64_t>(symbolSize);
        Slot& slot = mSlots[slotOf(properties, size)];
        // A box too large for 16 bits per side is never kept: its key would not tell it apart.
        const bool keyed =
            box.width() >= 0 && box.height() >= 0 && box.width() <= 0xFFFF && box.height() <= 0xFFFF;
        if (!slot.used || slot.properties != properties || slot.size != size || !keyed) [[unlikely]]
            fill(slot, properties, size, symbolType, symbolSize, box, keyed);
        return slot;
    }
    // Out of line: a pass meets a few hundred looks among tens of thousands of glyphs.
    [[gnu::noinline]] void fill(Slot& slot, std::uint64_t properties, std::uint64_t size,
                                std::int16_t symbolType, double symbolSize, QSize box, bool keyed) {
        const GlyphLook look = glyphLook(symbolType, 0, symbolSize, box);
        const LookArea area = LookArea::of(look, box);
        slot = {properties, size, look, numbered(box, area), keyed, area};
    }
    static constexpr std::size_t kSlots = 256;

    // The area's number, the same for the same area however many looks paint it.
    std::uint32_t numbered(QSize box, const LookArea& area) {
        const Key key{box.width(),          box.height(),          area.painted.x(), area.painted.y(),
                      area.painted.width(), area.painted.height(), area.opaque.x(),  area.opaque.y(),
                      area.opaque.width(),  area.opaque.height()};
        if (const auto found = mNumbers.find(key); found != mNumbers.end())
            return found->second;
        if (mAreas.size() >= kMaxAreas)
            return platform::com::IAreaColumns::kAskAgain;
        const auto index = std::uint32_t(mAreas.size());
        mAreas.push_back({box, area.painted, area.opaque});
        mNumbers.emplace(key, index);
        return index;
    }
    // Tells this table's numbers from those of any other table, even one made where it was.
    static std::uint64_t nextId() {
        static std::atomic<std::uint64_t> last{0};
        return ++last;
    }

    static std::size_t slotOf(std::uint64_t properties, std::uint64_t size) {
        return std::size_t(((properties ^ size ^ size >> 29) * 0x9E3779B97F4A7C15ull) >> 56);
    }

    std::array<Slot, kSlots> mSlots{};
    using Key = std::array<int, 10>;
    std::uint64_t mId;
    std::vector<platform::com::PaintedArea> mAreas;
    std::map<Key, std::uint32_t> mNumbers;
};

} // namespace tallowmark
