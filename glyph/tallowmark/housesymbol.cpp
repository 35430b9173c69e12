#include "glyph/tallowmark/housesymbol.h"

#include "glyph/tallowmark/glyphrenderer.h"
#include "platform/com/dispatchtable.h"
#include "platform/runtime/objectpool.h"
#include "platform/runtime/runtimeerror.h"

#include <array>
#include <cmath>
#include <memory>
#include <new>

namespace tallowmark {

using namespace platform::com;
using platform::Variant;

namespace {

constexpr int kLeftButton = 1;

platform::ObjectPool& glyphStorage() {
    // Never destroyed: a glyph released while statics are torn down still has its storage.
    static platform::ObjectPool& storage = *new platform::ObjectPool(sizeof(HouseSymbol), 4096);
    return storage;
}

platform::ObjectPool& eventsStorage() {
    // Never destroyed, like the glyphs' own storage.
    static platform::ObjectPool& storage = *new platform::ObjectPool(sizeof(ConnectionPoint), 4096);
    return storage;
}

const DispatchTable& dispatchTable() {
    static const DispatchTable table(*tallowmarkLibrary().interfaceById(kHouseSymbolIid));
    return table;
}

QSize roundedSize(const QRectF& bounds) {
    return {qRound(bounds.width()), qRound(bounds.height())};
}

HResult doubleArgument(const Variant& value, double& result, ExceptionInfo* error) {
    try {
        result = value.toDouble();
        return HResult::Ok;
    } catch (const platform::RuntimeError& e) {
        if (error) {
            error->source = "_houseSymbol.SymbolSize";
            error->description = e.what();
        }
        return e.kind() == platform::ErrorKind::Overflow ? HResult::Overflow : HResult::TypeMismatch;
    }
}

// Builds a scalar result in place: a get is on the hot path, and a move assignment of Variant
// (its string member) measured a fifth of a put and get pair.
template <class T> void setResult(Variant& result, T value) {
    std::destroy_at(&result);
    std::construct_at(&result, value);
}

bool sameSize(double a, double b) {
    return a == b || (std::isnan(a) && std::isnan(b));
}

} // namespace

// The class is final: every allocation is one glyph.
void* HouseSymbol::operator new(std::size_t) {
    return glyphStorage().allocate();
}

void HouseSymbol::operator delete(void* object) noexcept {
    glyphStorage().release(object);
}

HouseSymbol::HouseSymbol()
    : mLook(glyphLook(mSymbolType, mPriceLevel, mSymbolSize, mBox)) {}

const TypeInfo* HouseSymbol::typeInfo() const {
    return dispatchTable().typeInfo();
}

DispId HouseSymbol::idOfName(std::string_view name) const {
    return dispatchTable().idOfName(name);
}

HResult HouseSymbol::invoke(DispId id, InvokeKind kind, std::span<DispArg> args, Variant* result,
                            ExceptionInfo* error) {
    switch (kind) {
    case InvokeKind::PropertyGet:
        if (!args.empty())
            return HResult::BadParamCount;
        if (!result)
            return HResult::Pointer;
        return get(id, *result);
    case InvokeKind::PropertyPut:
        if (args.size() != 1)
            return HResult::BadParamCount;
        return put(id, args, error);
    case InvokeKind::Method:
        break;
    }
    return DispatchTable::memberNotFound();
}

HResult HouseSymbol::get(DispId id, Variant& result) const {
    switch (id) {
    case kDispIdSymbolType:
        setResult(result, mSymbolType);
        return HResult::Ok;
    case kDispIdPriceLevel:
        setResult(result, mPriceLevel);
        return HResult::Ok;
    case kDispIdSymbolSize:
        setResult(result, mSymbolSize);
        return HResult::Ok;
    default:
        return DispatchTable::memberNotFound();
    }
}

HResult HouseSymbol::put(DispId id, std::span<DispArg> args, ExceptionInfo* error) {
    std::int16_t integer = 0;
    double real = 0;
    HResult hr = HResult::Ok;
    switch (id) {
    case kDispIdSymbolType:
        if (succeeded(hr = dispatchTable().int16Argument(id, args, integer, error)))
            setSymbolType(integer);
        return hr;
    case kDispIdPriceLevel:
        if (succeeded(hr = dispatchTable().int16Argument(id, args, integer, error)))
            setPriceLevel(integer);
        return hr;
    case kDispIdSymbolSize:
        if (succeeded(hr = doubleArgument(args[0].value, real, error)))
            setSymbolSize(real);
        return hr;
    default:
        return DispatchTable::memberNotFound();
    }
}

void HouseSymbol::setSymbolType(std::int16_t type) {
    if (type == mSymbolType)
        return;
    mSymbolType = type;
    propertyChanged();
}

void HouseSymbol::setPriceLevel(std::int16_t level) {
    if (level == mPriceLevel)
        return;
    mPriceLevel = level;
    propertyChanged();
}

void HouseSymbol::setSymbolSize(double size) {
    if (sameSize(size, mSymbolSize))
        return;
    mSymbolSize = size;
    propertyChanged();
}

void HouseSymbol::setSymbolSize(double size, LookTable& looks) {
    if (sameSize(size, mSymbolSize))
        return;
    mSymbolSize = size;
    const LookTable::Entry entry = looks.of(mSymbolType, mPriceLevel, mSymbolSize, mBox);
    if (entry.look != mLook)
        lookChanged(entry.look, entry.area);
}

const TypeInfo* HouseSymbol::classTypeInfo() {
    return dispatchTable().typeInfo();
}

void HouseSymbol::propertyChanged() {
    const GlyphLook look = glyphLook(mSymbolType, mPriceLevel, mSymbolSize, mBox);
    if (look != mLook)
        lookChanged(look, LookArea::of(look, mBox));
}

void HouseSymbol::lookChanged(const GlyphLook& look, const LookArea& area) {
    mLook = look;
    // The container is told where the new look paints while this glyph is at hand, rather than
    // asking every glyph again when it paints.
    if (mSite)
        mSite->invalidateArea(mBox, area.painted, area.opaque);
}

void HouseSymbol::fitBox(QSize box) {
    if (box == mBox)
        return;
    mBox = box;
    mLook = glyphLook(mSymbolType, mPriceLevel, mSymbolSize, mBox);
}

const QImage& HouseSymbol::imageFor(const QRectF& bounds) {
    fitBox(roundedSize(bounds));
    return GlyphRenderer::shared().image(mLook);
}

void HouseSymbol::draw(QPainter& painter, const QRectF& bounds) {
    GlyphRenderer::draw(painter, bounds, mLook, imageFor(bounds));
}

void HouseSymbol::paintedArea(QSize box, QRect& painted, QRect& opaque) {
    fitBox(box);
    const LookArea area = LookArea::of(mLook, mBox);
    painted = area.painted;
    opaque = area.opaque;
}

bool HouseSymbol::hitTest(const QPointF& point, const QRectF& bounds) {
    const QImage& image = imageFor(bounds);
    return GlyphRenderer::hitTest(point, bounds, mLook, image);
}

void HouseSymbol::mousePress(int button, int shift, const QPointF& point) {
    if (!(button & kLeftButton))
        return;
    // A handler may release the host's last reference; the glyph lives until the event is done.
    ComPtr<IDispatch> self(this);
    std::array<DispArg, 4> args{DispArg{Variant(static_cast<std::int16_t>(kLeftButton)), false},
                                DispArg{Variant(static_cast<std::int16_t>(shift)), false},
                                DispArg{Variant(static_cast<float>(point.x())), false},
                                DispArg{Variant(static_cast<float>(point.y())), false}};
    if (mEvents)
        mEvents->fire(kDispIdDetailsRequested, args);
}

void HouseSymbol::PooledEventsDeleter::operator()(ConnectionPoint* events) const noexcept {
    events->~ConnectionPoint();
    eventsStorage().release(events);
}

HResult HouseSymbol::findConnectionPoint(const Guid& iid, IConnectionPoint** point) {
    if (!point)
        return HResult::Pointer;
    *point = nullptr;
    if (iid != kHouseSymbolEventsIid)
        return HResult::NoInterface;
    if (!mEvents) {
        void* memory = eventsStorage().allocate();
        mEvents.reset(new (memory) ConnectionPoint(*static_cast<IDispatch*>(this), kHouseSymbolEventsIid));
    }
    *point = mEvents.get();
    mEvents->addRef();
    return HResult::Ok;
}

void* HouseSymbol::queryOther(const Guid& iid) {
    return iid == kHouseSymbolIid ? static_cast<IDispatch*>(this) : nullptr;
}

} // namespace tallowmark
