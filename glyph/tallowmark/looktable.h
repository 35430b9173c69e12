#pragma once

#include "glyph/tallowmark/glyphlook.h"
#include "glyph/tallowmark/glyphrenderer.h"

#include <QRect>
#include <QSize>

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>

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
// slot holds the last one that fell into it.
class LookTable {
public:
    struct Entry {
        GlyphLook look;
        LookArea area;
    };

    Entry of(std::int16_t symbolType, std::int16_t priceLevel, double symbolSize, QSize box) {
        const std::uint64_t properties = std::uint64_t(std::uint16_t(symbolType)) << 32 |
                                         std::uint64_t(std::uint16_t(box.width())) << 16 |
                                         std::uint16_t(box.height());
        const std::uint64_t size = std::bit_cast<std::uint64_t>(symbolSize);
        Slot& slot = mSlots[slotOf(properties, size)];
        // A box too large for 16 bits per side is never kept: its key would not tell it apart.
        const bool keyed =
            box.width() >= 0 && box.height() >= 0 && box.width() <= 0xFFFF && box.height() <= 0xFFFF;
        if (!slot.used || slot.properties != properties || slot.size != size || !keyed) {
            const GlyphLook look = glyphLook(symbolType, 0, symbolSize, box);
            slot = {properties, size, {look, LookArea::of(look, box)}, keyed};
        }
        Entry entry = slot.entry;
        entry.look.shade = std::uint16_t(shadeOfLevel(priceLevel));
        return entry;
    }

private:
    struct Slot {
        std::uint64_t properties = 0;
        std::uint64_t size = 0;
        Entry entry;
        bool used = false;
    };
    static constexpr std::size_t kSlots = 256;

    static std::size_t slotOf(std::uint64_t properties, std::uint64_t size) {
        return std::size_t(((properties ^ size ^ size >> 29) * 0x9E3779B97F4A7C15ull) >> 56);
    }

    std::array<Slot, kSlots> mSlots{};
};

} // namespace tallowmark
