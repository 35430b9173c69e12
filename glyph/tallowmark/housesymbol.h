#pragma once

#include "glyph/tallowmark/glyphlook.h"
#include "glyph/tallowmark/looktable.h"
#include "glyph/tallowmark/tallowmarklibrary.h"
#include "platform/com/comobject.h"
#include "platform/com/connectionpoint.h"
#include "platform/com/controlhosting.h"
#include "platform/com/dispatch.h"
#include "platform/com/sharedsinks.h"

#include <QSize>

#include <bit>
#include <cmath>

#include <cstdint>

class QImage;

namespace tallowmark {

class HouseSymbolClass;

// The house glyph: a windowless control that draws its shape, shade and size into its container's
// painter and raises DetailsRequested on a left press. It costs no widget, so a container can host
// tens of thousands of them. Like its container, it lives on one thread (its storage is that
// thread's too), so its references are counted without atomic instructions.
class HouseSymbol final
    : public platform::com::OneThreadComObject<platform::com::IDispatch, platform::com::IWindowlessControl,
                                               platform::com::IWindowlessCoverage,
                                               platform::com::IConnectionPointContainer> {
public:
    static constexpr Guid clsid = kHouseSymbolClsid;
    // Creates glyphs and writes a property of many at once.
    using ClassObject = HouseSymbolClass;

    HouseSymbol();
    ~HouseSymbol() override;
    HouseSymbol(const HouseSymbol&) = delete;
    HouseSymbol& operator=(const HouseSymbol&) = delete;

    // Glyphs come by the tens of thousands and property passes walk them in the order they were
    // made: they are stored side by side.
    static void* operator new(std::size_t size);
    static void operator delete(void* object) noexcept;

    const platform::com::TypeInfo* typeInfo() const override;
    platform::com::DispId idOfName(std::string_view name) const override;
    platform::com::HResult invoke(platform::com::DispId id, platform::com::InvokeKind kind,
                                  std::span<platform::com::DispArg> args, platform::Variant* result,
                                  platform::com::ExceptionInfo* error) override;

    void setSite(platform::com::IControlSite* site) override { mSite = site; }
    void draw(QPainter& painter, const QRectF& bounds) override;
    bool hitTest(const QPointF& point, const QRectF& bounds) override;
    void mousePress(int button, int shift, const QPointF& point) override;
    // One blit of the look's image: rectangles paint it opaque, circles keep transparent corners.
    void paintedArea(QSize box, QRect& painted, QRect& opaque) override;
    // That blit's image, shared by every glyph of the look.
    const QImage* paintedImage(QSize box, QPoint& offset) override;

    platform::com::HResult findConnectionPoint(const Guid& iid,
                                               platform::com::IConnectionPoint** point) override;
    // Raises each event to sink as well, tag first (see IEventColumns); a null sink ends that.
    void setTaggedSink(platform::com::IDispatch* sink, std::int16_t tag);
    // For a pass over many glyphs: the table of sinks all glyphs share, and a sink given by its
    // number there (taggedSinks().numberOf), looked up once for all of them.
    static platform::com::SharedSinks& taggedSinks();
    void setTaggedSink(platform::com::SharedSinks::Number sink, std::int16_t tag);

    // The type information every glyph answers with: only this final class gives it.
    static const platform::com::TypeInfo* classTypeInfo();
    // A put's argument as the put of id converts it, nothing written: the put's own failure
    // (MemberNotFound for a property the glyph does not have).
    struct PutValue {
        std::int16_t integer = 0;
        double real = 0;
    };
    static bool isInt16Property(platform::com::DispId id) {
        return id == kDispIdSymbolType || id == kDispIdPriceLevel;
    }
    // The value of a 16-bit property (isInt16Property), as its get reads it.
    std::int16_t int16Property(platform::com::DispId id) const {
        return id == kDispIdSymbolType ? mSymbolType : mPriceLevel;
    }
    static platform::com::HResult convertPut(platform::com::DispId id, std::span<platform::com::DispArg> args,
                                             PutValue& value, platform::com::ExceptionInfo* error);
    // The put of id with its converted argument, from a pass over many glyphs, which shares the
    // looks it meets; id is one that convertPut took.
    void putConverted(platform::com::DispId id, const PutValue& value, LookTable& looks);
    // The same for SymbolSize, the column a click of a Show box writes for every glyph.
    void setSymbolSize(double size, LookTable& looks) {
        if (sameSize(size, mSymbolSize))
            return;
        mSymbolSize = size;
        propertyChanged(looks);
    }
    // The same, except that the site is not told: the index of where the new look paints in
    // looks.areas(), or IAreaColumns::kUnchanged when the look stays.
    std::uint32_t setSymbolSizeForArea(double size, LookTable& looks) {
        if (sameSize(size, mSymbolSize))
            return platform::com::IAreaColumns::kUnchanged;
        mSymbolSize = size;
        return lookForArea(looks);
    }

    // The put of a 16-bit property id (isInt16Property) with its value, except that the site is not
    // told: as setSymbolSizeForArea.
    std::uint32_t putInt16ForArea(platform::com::DispId id, std::int16_t value, LookTable& looks) {
        if (!storeConverted(id, PutValue{value, 0}))
            return platform::com::IAreaColumns::kUnchanged;
        return lookForArea(looks);
    }

protected:
    void* queryOther(const Guid& iid) override;

private:
    platform::com::HResult get(platform::com::DispId id, platform::Variant& result) const;
    platform::com::HResult put(platform::com::DispId id, std::span<platform::com::DispArg> args,
                               platform::com::ExceptionInfo* error);
    void putConverted(platform::com::DispId id, const PutValue& value);
    static bool sameSize(double a, double b) { return a == b || (std::isnan(a) && std::isnan(b)); }
    // The look for the properties now and the index of where it paints in looks.areas(), or
    // IAreaColumns::kUnchanged when the look stays.
    std::uint32_t lookForArea(LookTable& looks) {
        const LookTable::Numbered entry = looks.numberedOf(mSymbolType, mPriceLevel, mSymbolSize, mBox);
        // Compared as one word: the look's members one by one take four comparisons.
        if (std::bit_cast<std::uint64_t>(entry.look) == std::bit_cast<std::uint64_t>(mLook))
            return platform::com::IAreaColumns::kUnchanged;
        mLook = entry.look;
        return entry.index;
    }
    // Stores the value; false when it changes nothing.
    bool storeConverted(platform::com::DispId id, const PutValue& value);
    // Recomputes the look for the box last drawn; only a new look repaints.
    void propertyChanged();
    void propertyChanged(LookTable& looks);
    void lookChanged(const GlyphLook& look, const LookArea& area);
    void fitBox(QSize box);
    const QImage& imageFor(const QRectF& bounds);

    // What every property write and draw reads comes first, next to the interface pointers, so that
    // a pass over many glyphs touches the fewest cache lines.
    std::int16_t mSymbolType = 0;
    std::int16_t mPriceLevel = 0;
    double mSymbolSize = 1.0;
    platform::com::IControlSite* mSite = nullptr;
    QSize mBox{33, 41};
    GlyphLook mLook;
    // The one sink of a whole control array, told this glyph's tag (no connection point needed),
    // by its number among the sinks all glyphs share.
    std::int16_t mTag = 0;
    // Whether a host asked for the connection point, which is then kept apart from the glyph (see
    // housesymbol.cpp): passes over every glyph never read it, and the glyphs of an array have none.
    bool mHasEvents = false;
    platform::com::SharedSinks::Number mTaggedSink = platform::com::SharedSinks::kNone;
};

} // namespace tallowmark
