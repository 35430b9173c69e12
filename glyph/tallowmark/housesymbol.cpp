#include "glyph/tallowmark/housesymbol.h"

#include "glyph/tallowmark/glyphrenderer.h"
#include "platform/com/connectionpointimpl.h"
#include "platform/com/dispatchtable.h"
#include "platform/runtime/objectpool.h"
#include "platform/runtime/runtimeerror.h"

#include <array>
#include <cmath>
#include <memory>
#include <new>
#include <unordered_map>
#include <utility>

namespace tallowmark {

using namespace platform::com;
using platform::Variant;

namespace {

constexpr int kLeftButton = 1;

platform::ObjectPool& glyphStorage() {
    // Never destroyed: a glyph released while statics are torn down still has its storage.
    static platform::ObjectPool& storage =
        *new platform::ObjectPool(sizeof(HouseSymbol), 4096, alignof(HouseSymbol));
    return storage;
}

// The connection points hosts asked for, by their glyph: few glyphs have one (a window's arrays
// raise to their array's sink), so the others keep no pointer for it. Never destroyed, like the glyphs'
// storage; the points themselves come from a pool of their own.
struct GlyphEvents {
    platform::ObjectPool storage{sizeof(ConnectionPoint), 256, alignof(ConnectionPoint)};
    std::unordered_map<const HouseSymbol*, ConnectionPoint*> points;
};

GlyphEvents& glyphEvents() {
    static GlyphEvents& events = *new GlyphEvents;
    return events;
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

HouseSymbol::~HouseSymbol() {
    if (mHasEvents) {
        GlyphEvents& events = glyphEvents();
        const auto found = events.points.find(this);
        ConnectionPoint* point = found->second;
        events.points.erase(found);
        point->~ConnectionPoint();
        events.storage.release(point);
    }
    taggedSinks().letGo(mTaggedSink);
}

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

HResult HouseSymbol::convertPut(DispId id, std::span<DispArg> args, PutValue& value, ExceptionInfo* error) {
    switch (id) {
    case kDispIdSymbolType:
    case kDispIdPriceLevel:
        return dispatchTable().int16Argument(id, args, value.integer, error);
    case kDispIdSymbolSize:
        return doubleArgument(args[0].value, value.real, error);
    default:
        return DispatchTable::memberNotFound();
    }
}

HResult HouseSymbol::put(DispId id, std::span<DispArg> args, ExceptionInfo* error) {
    PutValue value;
    const HResult hr = convertPut(id, args, value, error);
    if (succeeded(hr))
        putConverted(id, value);
    return hr;
}

bool HouseSymbol::storeConverted(DispId id, const PutValue& value) {
    switch (id) {
    case kDispIdSymbolType:
        if (value.integer == mSymbolType)
            return false;
        mSymbolType = value.integer;
        return true;
    case kDispIdPriceLevel:
        if (value.integer == mPriceLevel)
            return false;
        mPriceLevel = value.integer;
        return true;
    case kDispIdSymbolSize:
        if (sameSize(value.real, mSymbolSize))
            return false;
        mSymbolSize = value.real;
        return true;
    default:
        return false;
    }
}

void HouseSymbol::putConverted(DispId id, const PutValue& value) {
    if (storeConverted(id, value))
        propertyChanged();
}

void HouseSymbol::putConverted(DispId id, const PutValue& value, LookTable& looks) {
    if (storeConverted(id, value))
        propertyChanged(looks);
}

const TypeInfo* HouseSymbol::classTypeInfo() {
    return dispatchTable().typeInfo();
}

void HouseSymbol::propertyChanged() {
    const GlyphLook look = glyphLook(mSymbolType, mPriceLevel, mSymbolSize, mBox);
    if (look != mLook)
        lookChanged(look, LookArea::of(look, mBox));
}

void HouseSymbol::propertyChanged(LookTable& looks) {
    const LookTable::Entry entry = looks.of(mSymbolType, mPriceLevel, mSymbolSize, mBox);
    if (entry.look != mLook)
        lookChanged(entry.look, entry.area);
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

const QImage* HouseSymbol::paintedImage(QSize box, QPoint& offset) {
    fitBox(box);
    offset = GlyphRenderer::imageOffset(mBox, mLook);
    return &GlyphRenderer::shared().image(mLook);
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
    if (mTaggedSink != SharedSinks::kNone) {
        // Keeps the sink for the call even if its handler ends this glyph's tagged events.
        const ComPtr<IDispatch> sink(taggedSinks().sink(mTaggedSink));
        std::array<DispArg, 5> tagged{DispArg{Variant(mTag), true}, args[0], args[1], args[2], args[3]};
        sink->invoke(kDispIdDetailsRequested, InvokeKind::Method, tagged, nullptr, nullptr);
    }
    if (mHasEvents)
        glyphEvents().points.at(this)->fire(kDispIdDetailsRequested, args);
}

SharedSinks& HouseSymbol::taggedSinks() {
    // Never destroyed, like the glyphs' storage: a glyph released at the end still lets go of its sink.
    static SharedSinks& sinks = *new SharedSinks;
    return sinks;
}

void HouseSymbol::setTaggedSink(IDispatch* sink, std::int16_t tag) {
    SharedSinks& sinks = taggedSinks();
    const SharedSinks::Number number = sinks.numberOf(sink);
    setTaggedSink(number, tag);
}

void HouseSymbol::setTaggedSink(SharedSinks::Number sink, std::int16_t tag) {
    SharedSinks& sinks = taggedSinks();
    // Taken before the old one goes: the same sink again must not be let go in between.
    sinks.use(sink);
    sinks.letGo(std::exchange(mTaggedSink, sink));
    mTag = sink != SharedSinks::kNone ? tag : 0;
}

HResult HouseSymbol::findConnectionPoint(const Guid& iid, IConnectionPoint** point) {
    if (!point)
        return HResult::Pointer;
    *point = nullptr;
    if (iid != kHouseSymbolEventsIid)
        return HResult::NoInterface;
    GlyphEvents& events = glyphEvents();
    if (!mHasEvents) {
        void* memory = events.storage.allocate();
        auto* made = new (memory) ConnectionPoint(*static_cast<IDispatch*>(this), kHouseSymbolEventsIid);
        try {
            events.points.emplace(this, made);
        } catch (...) {
            made->~ConnectionPoint();
            events.storage.release(made);
            throw;
        }
        mHasEvents = true;
    }
    ConnectionPoint* connection = events.points.at(this);
    *point = connection;
    connection->addRef();
    return HResult::Ok;
}

void* HouseSymbol::queryOther(const Guid& iid) {
    return iid == kHouseSymbolIid ? static_cast<IDispatch*>(this) : nullptr;
}

} // namespace tallowmark
