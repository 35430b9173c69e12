#pragma once

#include "platform/com/dispatch.h"

#include <QRect>
#include <QSize>

#include <cstdint>
#include <span>

namespace platform::com {

// Where one look of a windowless control with coverage paints in a box of that size: what
// IWindowlessCoverage::paintedArea answers for it.
struct PaintedArea {
    QSize box;
    QRect painted;
    QRect opaque;

    friend bool operator==(const PaintedArea&, const PaintedArea&) = default;
};

// The areas a class has numbered so far. An index keeps its area while the class object lives, and
// the id tells this class object's table from any other's, so that a container may keep what it
// learnt of an index.
struct PaintedAreaTable {
    std::uint64_t id = 0;
    std::span<const PaintedArea> areas;
};

// Optional on the class object beside IPropertyColumns, for a class whose instances come by the tens
// of thousands and whose looks are few: a column put after which the container learns where every
// instance now paints from one column of small indices, rather than from each instance's site.
class IAreaColumns : public IUnknown {
public:
    static constexpr Guid iid{0x5E1A0C07, 0x7B2D, 0x4C5E, {0x9A, 0x11, 0x3F, 0x6B, 0x21, 0x0D, 0x4E, 0x07}};

    // Nothing about where the instance paints changed.
    static constexpr std::uint32_t kUnchanged = 0xFFFFFFFF;
    // Its look changed, and the container is to ask it where it paints.
    static constexpr std::uint32_t kAskAgain = 0xFFFFFFFE;

    // IPropertyColumns::putDoubles, except that an instance whose look changes does not tell its site:
    // areas[k] receives the index in areaTable() of where instances[k] now paints in its box, or one of
    // the two values above, for every instance written. The caller hands the column to the instances'
    // container; after a failure, what the entries hold is unknown and the container is to ask every
    // instance again.
    virtual HResult putDoublesForAreas(DispId id, std::span<IDispatch* const> instances,
                                       std::span<const double> values, std::span<std::uint32_t> areas,
                                       ExceptionInfo* error) = 0;
    // The same for a column of 16-bit values, as IPropertyColumns::putInt16s writes it.
    virtual HResult putInt16sForAreas(DispId id, std::span<IDispatch* const> instances,
                                      std::span<const std::int16_t> values, std::span<std::uint32_t> areas,
                                      ExceptionInfo* error) = 0;
    // Valid until the next call on this object.
    virtual PaintedAreaTable areaTable() const = 0;

protected:
    ~IAreaColumns() = default;
};

} // namespace platform::com
