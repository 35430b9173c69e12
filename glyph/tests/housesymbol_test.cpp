// The real component: Tallowmark.ocx registered into a registry of the test's own, houseSymbol
// created through the registry and its class factory, driven by dispatch id as Brellix drives it.
#include "cmake/testenv/testfiles.h"
#include "glyph/housesymbolfactory.h"
#include "glyph/housesymbolids.h"
#include "glyph/housesymbolref.h"
#include "platform/com/areacolumns.h"
#include "platform/com/classfactory.h"
#include "platform/com/componentloader.h"
#include "platform/com/connectionpoint.h"
#include "platform/com/controlhosting.h"
#include "platform/com/eventcolumns.h"
#include "platform/com/eventsink.h"
#include "platform/com/propertyaccess.h"
#include "platform/com/propertycolumns.h"
#include "platform/com/typeinfo.h"
#include "platform/runtime/runtimeerror.h"
#include "platform/runtime/tests/namedcase.h"

#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <initializer_list>
#include <limits>
#include <memory>
#include <ostream>
#include <vector>

namespace testfiles = brellix::testfiles;

namespace platform::com {
// GoogleTest finds PrintTo through the namespace of the argument's type, so this one has to stand
// beside HResult and not in the anonymous namespace below. Failures then show the code in
// hexadecimal.
void PrintTo(HResult hr, std::ostream* out) {
    *out << "HResult 0x" << std::hex << static_cast<unsigned>(hr);
}
} // namespace platform::com

namespace {

using namespace platform::com;
using brellix::glyph::HouseSymbolRef;
using platform::Variant;
using platform::VariantType;
namespace ids = brellix::glyph;

// Counts both kinds of invalidation and keeps the last area a glyph handed over.
class CountingSite final : public IControlSite {
public:
    // Leaves the last area as it was. A glyph that used this call where an area was expected would
    // still be counted, but the stale rectangles would give it away.
    void invalidate() override { ++invalidations; }
    void invalidateArea(QSize forBox, const QRect& isPainted, const QRect& isOpaque) override {
        ++invalidations;
        box = forBox;
        painted = isPainted;
        opaque = isOpaque;
    }
    int invalidations = 0;
    QSize box;
    QRect painted;
    QRect opaque;
};

// An event as a sink heard it, kept for comparison after the call that delivered it has returned.
struct Event {
    DispId id;
    std::vector<Variant> args;
};

// The sink keeps a reference to the vector, so the vector has to outlive the last event delivered.
// Tests declare it before the sink for that reason.
ComPtr<EventSink> recordingSink(std::vector<Event>& events) {
    return makeComObject<EventSink>(nullptr, [&events](DispId id, std::span<DispArg> args) {
        Event event{id, {}};
        // The arguments arrive in a span that belongs to the caller, so their values are copied
        // out before the handler returns.
        for (const DispArg& arg : args)
            event.args.push_back(arg.value);
        events.push_back(event);
    });
}

class HouseSymbolTest : public testing::Test {
protected:
    // GoogleTest runs this once for each suite, and the fixtures derived from this one form suites
    // of their own, so each of them registers the component afresh in a new directory.
    static void SetUpTestSuite() {
        sRegistryHome = std::make_unique<QTemporaryDir>();
        // Set before the component registers, because the registration is to land in the temporary
        // directory and not in the data directory of the user who runs the tests.
        setenv("XDG_DATA_HOME", sRegistryHome->path().toLocal8Bit().constData(), 1);
        ASSERT_EQ(module().registerServer(), HResult::Ok);
    }
    // Unregistering comes first, while the directory that holds the registration still exists.
    // Resetting the pointer then deletes the directory.
    static void TearDownTestSuite() {
        module().unregisterServer();
        sRegistryHome.reset();
    }
    static const ComponentModule& module() { return loadComponent(testfiles::tallowmarkComponent); }
    // Usable only while the class is registered, since the result of the lookup is followed
    // without a check. Taking the first class is enough, as the type library test establishes that
    // there is exactly one.
    static const CoClassInfo& coClass() {
        const TypeLibrary& library = loadTypeLibrary(findRegisteredClass(ids::kHouseSymbolProgId)->clsid);
        return library.classes.front();
    }

    // Each test starts with a fresh glyph, made by program id just as a host would make it. The
    // assertions end the test here if creation fails, so the bodies may use both pointers
    // unchecked.
    void SetUp() override {
        glyph = createInstance<IDispatch>(ids::kHouseSymbolProgId);
        ASSERT_TRUE(glyph);
        control = glyph.as<IWindowlessControl>();
        ASSERT_TRUE(control);
    }

    ComPtr<IDispatch> glyph;
    // A second interface of the object that glyph refers to. Both references have to go before the
    // object does, which the unload test depends on.
    ComPtr<IWindowlessControl> control;

private:
    // Static because the suite's set-up and tear-down are static functions, and inline so that it
    // needs no definition outside the class.
    static inline std::unique_ptr<QTemporaryDir> sRegistryHome;
};

TEST_F(HouseSymbolTest, RegistrationRecordsTheControlAndItsTypeLibraryAndIsUndone) {
    const Registry registry;
    // Kept as the record of the first registration: its ids are used for lookups after the class
    // is gone, and the whole entry is compared again at the end.
    const std::optional<ClassEntry> entry = registry.findClassByProgId(ids::kHouseSymbolProgId);
    ASSERT_TRUE(entry);
    // The registry is expected to hold the resolved path, so the test resolves its own in the same
    // way. Otherwise a symbolic link in the build tree would make two names for one file differ.
    EXPECT_EQ(entry->file, std::filesystem::canonical(testfiles::tallowmarkComponent).string());
    EXPECT_TRUE(entry->control);
    const std::optional<TypeLibraryEntry> library = registry.findTypeLibrary(entry->typeLibrary);
    ASSERT_TRUE(library);
    EXPECT_EQ(library->name, "Tallowmark");
    EXPECT_EQ(library->majorVersion, 1);
    EXPECT_EQ(library->minorVersion, 0);
    EXPECT_EQ(library->lcid, 0x409u);

    // From here until the registration below, the class is missing from the registry. The other
    // tests of the suite need it, so the test has to end by putting it back.
    ASSERT_EQ(module().unregisterServer(), HResult::Ok);
    EXPECT_FALSE(registry.findClass(entry->clsid));
    EXPECT_FALSE(registry.findTypeLibrary(entry->typeLibrary));
    // Reaching the line after the call is itself the failure. The catch names one exception type,
    // so an error of another kind also fails the test.
    try {
        createInstance<IDispatch>(ids::kHouseSymbolProgId);
        ADD_FAILURE() << "created an unregistered class";
    } catch (const platform::RuntimeError& e) {
        EXPECT_EQ(e.kind(), platform::ErrorKind::ClassNotRegistered);
        // The message has to name the class, or a user with several components could not tell
        // which one is unregistered.
        EXPECT_NE(std::string(e.what()).find("Tallowmark.houseSymbol"), std::string::npos) << e.what();
    }
    ASSERT_EQ(module().registerServer(), HResult::Ok);
    // Registering again restores an equal entry, so undoing a registration leaves nothing behind
    // that changes the next one.
    EXPECT_EQ(registry.findClassByProgId(ids::kHouseSymbolProgId), entry);
}

TEST_F(HouseSymbolTest, TypeLibraryDescribesWhatBrellixBindsTo) {
    const TypeLibrary& library = loadTypeLibrary(findRegisteredClass(ids::kHouseSymbolProgId)->clsid);
    EXPECT_EQ(library.name, "Tallowmark");
    EXPECT_EQ(library.lcid, 0x409u);
    EXPECT_TRUE(library.flags & kLibControl);
    // Stops the test before front() is called on an empty list.
    ASSERT_EQ(library.classes.size(), 1u);
    const CoClassInfo& houseSymbol = library.classes.front();
    EXPECT_EQ(houseSymbol.name, "houseSymbol");
    EXPECT_TRUE(houseSymbol.flags & kTypeControl);

    const TypeInfo* defaults = library.interfaceById(houseSymbol.defaultInterface);
    ASSERT_TRUE(defaults);
    EXPECT_EQ(defaults->name, "_houseSymbol");
    // Both flags have to be set. Masking first leaves the interface free to carry others.
    EXPECT_EQ(defaults->flags & (kTypeDual | kTypeHidden), kTypeDual | kTypeHidden);
    // Compares addresses: the live object hands out the very description found in the loaded
    // library, not an equal copy.
    EXPECT_EQ(glyph->typeInfo(), defaults);
    const struct {
        DispId id;
        const char* name;
        VariantType type;
    } properties[] = {{ids::kDispIdSymbolType, "SymbolType", VariantType::Integer},
                      {ids::kDispIdPriceLevel, "PriceLevel", VariantType::Integer},
                      {ids::kDispIdSymbolSize, "SymbolSize", VariantType::Double}};
    // Three properties, each with a member that reads and one that writes, and nothing else on the
    // interface.
    ASSERT_EQ(defaults->members.size(), 6u);
    for (std::size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(properties[i].name);
        // The pairs lie in order, the get before the put. PriceLevel, at index 1, is therefore
        // found at members 2 and 3.
        const MemberInfo& get = defaults->members[2 * i];
        const MemberInfo& put = defaults->members[2 * i + 1];
        EXPECT_EQ(get.kind, MemberKind::PropertyGet);
        EXPECT_EQ(put.kind, MemberKind::PropertyPut);
        for (const MemberInfo* member : {&get, &put}) {
            EXPECT_EQ(member->id, properties[i].id);
            EXPECT_EQ(member->name, properties[i].name);
            EXPECT_EQ(member->type, properties[i].type);
        }
        // The name leads back to the same id on the live object, which serves hosts that bind by
        // name at run time.
        EXPECT_EQ(glyph->idOfName(properties[i].name), properties[i].id);
    }

    const TypeInfo* events = library.interfaceById(houseSymbol.defaultSource);
    ASSERT_TRUE(events);
    EXPECT_EQ(events->name, "__houseSymbol");
    const MemberInfo* details = events->find(ids::kDispIdDetailsRequested, MemberKind::Method);
    ASSERT_TRUE(details);
    EXPECT_EQ(details->name, "DetailsRequested");
    // Checked before the parameters are indexed below. The count comes from the header that
    // Brellix uses, so a parameter added on one side alone shows here.
    ASSERT_EQ(details->params.size(), std::size_t(ids::kDetailsRequestedArgCount));
    EXPECT_EQ(details->params[0].type, VariantType::Integer);
    EXPECT_EQ(details->params[1].type, VariantType::Integer);
    EXPECT_EQ(details->params[2].type, VariantType::Single);
    EXPECT_EQ(details->params[3].type, VariantType::Single);

    EXPECT_STREQ(module().versionInfo("FileVersion"), "1.00");
    EXPECT_STREQ(module().versionInfo("ProductVersion"), "1.00");
    EXPECT_STREQ(module().versionInfo("OriginalFilename"), "Tallowmark.ocx");
    EXPECT_EQ(module().versionInfo("LegalTrademarks"), nullptr) << "a key the file does not carry";
}

// A property and the number to write to it. A double holds each 16-bit integer exactly, so one
// field serves the integer properties and the size alike.
struct PropertyCase {
    DispId id;
    double value;
};

void PrintTo(const PropertyCase& c, std::ostream* out) {
    *out << "property 0x" << std::hex << c.id << std::dec << " := " << c.value;
}

// Any id other than the type's and the level's goes to the size, so callers must pass one of the
// three.
void write(const HouseSymbolRef& ref, const PropertyCase& c) {
    if (c.id == ids::kDispIdSymbolType)
        ref.setSymbolType(static_cast<std::int16_t>(c.value));
    else if (c.id == ids::kDispIdPriceLevel)
        ref.setPriceLevel(static_cast<std::int16_t>(c.value));
    else
        ref.setSymbolSize(c.value);
}

// The order is type, level, size. The expected lists in the tests below and the slot picked in the
// property test rely on it.
std::vector<double> readAll(const HouseSymbolRef& ref) {
    return {double(ref.symbolType()), double(ref.priceLevel()), ref.symbolSize()};
}

class HouseSymbolPropertyTest : public HouseSymbolTest, public testing::WithParamInterface<PropertyCase> {};

TEST_P(HouseSymbolPropertyTest, ReadReturnsTheValueLastWrittenAndNothingElseChanges) {
    const HouseSymbolRef ref(glyph.get());
    std::vector<double> expected = readAll(ref);
    // The values of a new glyph: square, palest shade, full size.
    EXPECT_EQ(expected, (std::vector<double>{0, 0, 1}));
    // A first write of 7, which no case uses, makes the second one count. Without it, writing 0 to
    // the type would pass even if the put did nothing, because 0 is the starting value.
    write(ref, {GetParam().id, 7});
    write(ref, GetParam());
    // Maps the id to its place in the list that readAll returns. The other two places keep the
    // starting values, which shows that the put touched nothing else.
    const std::size_t slot = GetParam().id == ids::kDispIdSymbolType   ? 0
                             : GetParam().id == ids::kDispIdPriceLevel ? 1
                                                                       : 2;
    expected[slot] = GetParam().value;
    EXPECT_EQ(readAll(ref), expected);
}

// Values outside the range that the looks distinguish must come back as written: level 12 reads
// 12, although it draws like 3. The size 1.0 / 4 / 3 * 5 has no exact binary form and would expose
// a detour through a narrower type.
INSTANTIATE_TEST_SUITE_P(
    ByDispatchId, HouseSymbolPropertyTest,
    testing::Values(PropertyCase{ids::kDispIdSymbolType, 0}, PropertyCase{ids::kDispIdSymbolType, 2},
                    PropertyCase{ids::kDispIdSymbolType, -1}, PropertyCase{ids::kDispIdSymbolType, 32767},
                    PropertyCase{ids::kDispIdPriceLevel, 3}, PropertyCase{ids::kDispIdPriceLevel, 12},
                    PropertyCase{ids::kDispIdPriceLevel, -32768}, PropertyCase{ids::kDispIdSymbolSize, 0},
                    PropertyCase{ids::kDispIdSymbolSize, 0.625},
                    PropertyCase{ids::kDispIdSymbolSize, 1.0 / 4 / 3 * 5},
                    PropertyCase{ids::kDispIdSymbolSize, 1.5}, PropertyCase{ids::kDispIdSymbolSize, -2}),
    [](const auto& info) {
        const char* property = info.param.id == ids::kDispIdSymbolType   ? "SymbolType"
                               : info.param.id == ids::kDispIdPriceLevel ? "PriceLevel"
                                                                         : "SymbolSize";
        // The parentheses make the right-hand side a std::string first. Two plain character
        // pointers could not be added.
        return property + ("_" + platform::testing::spelledNumber(info.param.value));
    });

// One raw call on the dispatch interface: the member, the kind of access, its arguments and the
// expected answer.
struct InvokeCase {
    DispId id;
    InvokeKind kind;
    std::vector<Variant> args;
    HResult result;
};

// Goes below the typed wrapper to see the conversions themselves. Text "1" becomes 1 and an
// integer is accepted as a size, while 40000 exceeds the 32767 of a 16-bit integer and overflows.
// A known id with the wrong kind of call is answered like an unknown member.
TEST_F(HouseSymbolTest, InvokeConvertsArgumentsAndRefusesWhatDoesNotFit) {
    const InvokeCase cases[] = {
        {ids::kDispIdSymbolType, InvokeKind::PropertyPut, {Variant("1")}, HResult::Ok},
        {ids::kDispIdPriceLevel, InvokeKind::PropertyPut, {Variant(2.5)}, HResult::Ok},
        {ids::kDispIdSymbolSize, InvokeKind::PropertyPut, {Variant(std::int16_t(2))}, HResult::Ok},
        {ids::kDispIdSymbolType, InvokeKind::PropertyPut, {Variant(std::int32_t(40000))}, HResult::Overflow},
        {ids::kDispIdSymbolSize, InvokeKind::PropertyPut, {Variant("abc")}, HResult::TypeMismatch},
        {ids::kDispIdPriceLevel, InvokeKind::PropertyPut, {Variant::null()}, HResult::TypeMismatch},
        {ids::kDispIdSymbolType, InvokeKind::PropertyPut, {}, HResult::BadParamCount},
        {ids::kDispIdSymbolType, InvokeKind::PropertyGet, {Variant(std::int16_t(1))}, HResult::BadParamCount},
        {0x68030009, InvokeKind::PropertyGet, {}, HResult::MemberNotFound},
        {ids::kDispIdSymbolType, InvokeKind::Method, {}, HResult::MemberNotFound},
    };
    for (const InvokeCase& c : cases) {
        // Built anew for each case, because invoke takes a span it may write to.
        std::vector<DispArg> args;
        for (const Variant& value : c.args)
            args.push_back({value, false});
        Variant result;
        ExceptionInfo error;
        EXPECT_EQ(glyph->invoke(c.id, c.kind, args, &result, &error), c.result)
            << "id 0x" << std::hex << c.id << " args " << args.size();
        // A failed conversion has to explain itself in words. The codes for a wrong count or a
        // missing member are checked without asking for a description.
        if (c.result == HResult::Overflow || c.result == HResult::TypeMismatch) {
            EXPECT_FALSE(error.description.empty());
        }
    }
    // Refused puts leave the values of the accepted ones; 2.5 rounds half to even.
    const HouseSymbolRef ref(glyph.get());
    // Type 1 came from text, level 2 from 2.5 and size 2 from an integer. An overflow or a
    // mismatch that still stored something would show here.
    EXPECT_EQ(readAll(ref), (std::vector<double>{1, 2, 2}));
}

TEST_F(HouseSymbolTest, OnlyAPutThatChangesTheLookInvalidatesTheSite) {
    // Stands in for the container. It is a local and the fixture's control outlives it, hence the
    // setSite(nullptr) at the end.
    CountingSite site;
    control->setSite(&site);
    const HouseSymbolRef ref(glyph.get());
    // The steps build on each other: whether a put changes the look depends on the one before it.
    // Moving or removing a step changes the counts expected after it.
    const struct {
        PropertyCase put;
        int invalidations;
    } steps[] = {
        {{ids::kDispIdSymbolType, 1}, 1},    {{ids::kDispIdSymbolType, 1}, 0},
        {{ids::kDispIdPriceLevel, 2}, 1},    {{ids::kDispIdPriceLevel, 2}, 0},
        {{ids::kDispIdPriceLevel, 3}, 1},    {{ids::kDispIdPriceLevel, 12}, 0}, // darkest either way
        {{ids::kDispIdSymbolSize, 0.5}, 1},  {{ids::kDispIdSymbolSize, 0.5}, 0},
        {{ids::kDispIdSymbolSize, 0.51}, 0},                                    // the same whole pixels
        {{ids::kDispIdSymbolSize, 0}, 1},    {{ids::kDispIdSymbolSize, -1}, 0}, // both the smallest glyph
        {{ids::kDispIdSymbolType, 2}, 1},    {{ids::kDispIdSymbolType, 5}, 0}, // every other type is a circle
        {{ids::kDispIdSymbolType, 0}, 1},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(testing::PrintToString(step.put));
        // The site counts over the whole run, so each step is judged by the difference.
        const int before = site.invalidations;
        write(ref, step.put);
        EXPECT_EQ(site.invalidations - before, step.invalidations);
        // What the glyph hands over is what the container would otherwise have to ask for.
        QRect painted, opaque;
        // Asked for the box that the site was last told about. After a step that told nothing, the
        // earlier area must still hold, because the look has not changed.
        glyph.as<IWindowlessCoverage>()->paintedArea(site.box, painted, opaque);
        EXPECT_EQ(site.painted, painted);
        EXPECT_EQ(site.opaque, opaque);
    }
    // The properties hold what was written, also where the look ignored the difference: level 12
    // and size -1 are not clamped.
    EXPECT_EQ(readAll(ref), (std::vector<double>{0, 12, -1}));
    // Ends the glyph's use of the site before the local variable goes out of scope.
    control->setSite(nullptr);
}

// Two sinks on one connection point hear the same press. Dropping one of them must not disturb the
// other.
TEST_F(HouseSymbolTest, LeftPressRaisesDetailsRequestedToEveryAdvisedSink) {
    std::vector<Event> first, second;
    const ComPtr<EventSink> firstSink = recordingSink(first);
    const ComPtr<EventSink> secondSink = recordingSink(second);
    const Guid events = coClass().defaultSource;
    // The cookie identifies this one connection and is needed to end it. The second sink stays
    // connected to the end of the test, so its cookie is not kept.
    const std::uint32_t firstCookie = advise(glyph.get(), events, firstSink.get());
    advise(glyph.get(), events, secondSink.get());

    control->mousePress(1, 3, QPointF(10, 12.5));
    // Buttons 2 and 4 are not the left one and raise nothing, which is why both lists hold a
    // single event below.
    control->mousePress(2, 0, QPointF(10, 12.5));
    control->mousePress(4, 0, QPointF(10, 12.5));
    ASSERT_EQ(first.size(), 1u);
    ASSERT_EQ(second.size(), 1u);
    EXPECT_EQ(first[0].id, ids::kDispIdDetailsRequested);
    // Button and shift arrive as 16-bit integers and the coordinates as single precision, the
    // types the type library declares. The variants have to match in that form.
    const std::vector<Variant> expected{Variant(std::int16_t(1)), Variant(std::int16_t(3)), Variant(10.0f),
                                        Variant(12.5f)};
    EXPECT_EQ(first[0].args, expected);
    EXPECT_EQ(second[0].args, expected);

    unadvise(glyph.get(), events, firstCookie);
    control->mousePress(1, 0, QPointF(2, 4));
    EXPECT_EQ(first.size(), 1u);
    // The press after unadvise reaches the second sink alone: its list grows to 2 while the first
    // stays at 1.
    ASSERT_EQ(second.size(), 2u);
    EXPECT_EQ(second[1].args[2], Variant(2.0f));
}

// The event source is made when a host first asks for it: a press before that raises nothing, and the
// source asked for twice is the same one.
TEST_F(HouseSymbolTest, APressBeforeAnyHostAskedForEventsRaisesNothing) {
    control->mousePress(1, 0, QPointF(3, 4));
    const Guid events = coClass().defaultSource;
    const ComPtr<IConnectionPointContainer> container = glyph.as<IConnectionPointContainer>();
    ASSERT_TRUE(container);
    ComPtr<IConnectionPoint> first, second;
    ASSERT_EQ(container->findConnectionPoint(events, first.put()), HResult::Ok);
    ASSERT_EQ(container->findConnectionPoint(events, second.put()), HResult::Ok);
    EXPECT_EQ(first.get(), second.get());

    std::vector<Event> heard;
    const ComPtr<EventSink> sink = recordingSink(heard);
    advise(glyph.get(), events, sink.get());
    control->mousePress(1, 0, QPointF(3, 4));
    // One event and not two: the press made before the sink was advised is neither stored nor
    // delivered late.
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_EQ(heard[0].args[2], Variant(3.0f));
}

TEST_F(HouseSymbolTest, DrawsAndHitTestsItsCurrentLook) {
    const HouseSymbolRef ref(glyph.get());
    ref.setSymbolType(2);
    ref.setPriceLevel(1);
    QImage canvas(60, 60, QImage::Format_ARGB32_Premultiplied);
    canvas.fill(Qt::white);
    const QRectF box(10, 10, 33, 41);
    {
        // The painter lives in a block of its own, because its destructor ends the painting, and
        // the pixels are to be read after that.
        QPainter painter(&canvas);
        control->draw(painter, box);
    }
    // The box starts at (10, 10), so this is the box's centre pixel (16, 20). The one below is (1,
    // 5), inside the circle's bounding square but outside the circle.
    EXPECT_EQ(canvas.pixelColor(26, 30), QColor(0, 255, 0));
    EXPECT_EQ(canvas.pixelColor(11, 15), QColor(Qt::white)) << "corner of the circle's square";
    EXPECT_TRUE(control->hitTest(QPointF(16, 20), box));
    EXPECT_FALSE(control->hitTest(QPointF(1.5, 5.5), box));

    // The hit test has to follow the new type at once, with no drawing in between. A square covers
    // the corner that the circle left free.
    ref.setSymbolType(0);
    EXPECT_TRUE(control->hitTest(QPointF(1.5, 5.5), box));
    ref.setSymbolSize(0);
    // The smallest glyph covers columns 14 to 18 and rows 18 to 22 of the box, so the corner
    // misses again and the centre still hits.
    EXPECT_FALSE(control->hitTest(QPointF(1.5, 5.5), box));
    EXPECT_TRUE(control->hitTest(QPointF(16, 20), box));
}

// What the glyph says it paints is what it paints: no pixel outside the painted area changes, and
// every pixel of the opaque area ends fully opaque, for each shape, at sizes inside and beyond the box.
TEST_F(HouseSymbolTest, PaintedAreaIsWhereDrawingLands) {
    const HouseSymbolRef ref(glyph.get());
    const ComPtr<IWindowlessCoverage> coverage = glyph.as<IWindowlessCoverage>();
    ASSERT_TRUE(coverage);
    // The box keeps 30 pixels clear to its left and above. At size 2.5 the glyph is about 83
    // pixels wide and reaches some 25 to the left, so it still fits the canvas of 120 and nothing
    // is clipped away.
    const QRectF box(30, 30, 33, 41);
    for (std::int16_t type : {0, 1, 2}) {
        for (double size : {0.0, 0.25, 0.5, 1.0, 2.5}) {
            ref.setSymbolType(type);
            ref.setSymbolSize(size);
            QImage canvas(120, 120, QImage::Format_ARGB32_Premultiplied);
            canvas.fill(Qt::transparent);
            {
                QPainter painter(&canvas);
                control->draw(painter, box);
            }
            QRect painted, opaque;
            // The areas come back relative to the box, so they are moved to the box's place on the
            // canvas before pixels are compared with them.
            coverage->paintedArea(box.size().toSize(), painted, opaque);
            painted.translate(box.topLeft().toPoint());
            opaque.translate(box.topLeft().toPoint());
            SCOPED_TRACE(testing::Message() << "type " << type << ", size " << size);
            EXPECT_FALSE(painted.isEmpty());
            EXPECT_EQ(opaque.isEmpty(), type == 2) << "only circles keep transparent corners";
            QRect touched;
            for (int y = 0; y < canvas.height(); ++y)
                for (int x = 0; x < canvas.width(); ++x) {
                    const int alpha = qAlpha(canvas.pixel(x, y));
                    if (alpha != 0)
                        touched |= QRect(x, y, 1, 1);
                    // With opaque empty, as for circles, this is never true, and the check on the
                    // emptiness above is what covers them.
                    if (opaque.contains(x, y)) {
                        ASSERT_EQ(alpha, 255) << "at " << x << ", " << y;
                    }
                }
            // The painted area may be larger than the pixels touched, but not smaller. A container
            // that repaints only this area would otherwise leave parts of an old glyph standing.
            EXPECT_TRUE(painted.contains(touched)) << "touched " << touched.x() << "," << touched.y() << " "
                                                   << touched.width() << "x" << touched.height();
        }
    }
}

// Two things keep the component's file loaded: a living object and a lock on the server. Each is
// tried on its own.
TEST_F(HouseSymbolTest, FileCanUnloadOnlyWithoutLiveInstances) {
    // The glyph that SetUp made is still alive at this point.
    EXPECT_EQ(module().canUnloadNow(), HResult::False);
    // Both pointers refer to one object, so releasing either alone would leave it alive.
    control.reset();
    glyph.reset();
    EXPECT_EQ(module().canUnloadNow(), HResult::Ok);

    const Guid clsid = findRegisteredClass(ids::kHouseSymbolProgId)->clsid;
    ComPtr<IClassFactory> factory;
    ASSERT_EQ(module().getClassObject(&clsid, &IClassFactory::iid, factory.putVoid()), HResult::Ok);
    ASSERT_EQ(factory->lockServer(true), HResult::Ok);
    EXPECT_EQ(module().canUnloadNow(), HResult::False);
    ASSERT_EQ(factory->lockServer(false), HResult::Ok);
    // The test still holds the class factory here, so a reference to the factory does not by
    // itself keep the file loaded; the lock did.
    EXPECT_EQ(module().canUnloadNow(), HResult::Ok);

    // An id that the component does not serve. The refusal must leave the caller's pointer empty.
    const Guid unknown{0x12345678, 0x9ABC, 0xDEF0, {1, 2, 3, 4, 5, 6, 7, 8}};
    ComPtr<IClassFactory> none;
    EXPECT_EQ(module().getClassObject(&unknown, &IClassFactory::iid, none.putVoid()),
              HResult::ClassNotAvailable);
    EXPECT_FALSE(none);
}

TEST_F(HouseSymbolTest, FactoryMakesIndependentGlyphsThatRaiseTheirEvents) {
    const brellix::glyph::HouseSymbolFactory factory;
    EXPECT_EQ(factory.eventInterface(), coClass().defaultSource);
    const brellix::glyph::HouseSymbolInstance a = factory.create();
    const brellix::glyph::HouseSymbolInstance b = factory.create();
    ASSERT_TRUE(a.dispatch && a.control && b.dispatch && b.control);
    // By the rules of COM, asking any interface of an object for IUnknown gives the same pointer,
    // so this comparison tells whether two pointers mean one object.
    EXPECT_EQ(a.dispatch.as<IUnknown>(), a.control.as<IUnknown>());
    EXPECT_NE(a.dispatch.as<IUnknown>(), b.dispatch.as<IUnknown>());

    HouseSymbolRef(a.dispatch.get()).setSymbolType(2);
    EXPECT_EQ(HouseSymbolRef(b.dispatch.get()).symbolType(), 0);

    std::vector<Event> events;
    const ComPtr<EventSink> sink = recordingSink(events);
    // Advised through the control interface here and through the dispatch interface in earlier
    // tests: either leads to the same connection point.
    advise(a.control.get(), factory.eventInterface(), sink.get());
    a.control->mousePress(1, 0, QPointF(16, 20));
    b.control->mousePress(1, 0, QPointF(16, 20));
    // Both glyphs were pressed but only the first was advised, so the two do not share their
    // connections.
    EXPECT_EQ(events.size(), 1u);
}

TEST_F(HouseSymbolTest, FactoryNamesTheRegistrationCommandWhenTheClassIsUnregistered) {
    const QTemporaryDir empty;
    try {
        // Looks in an empty registry of its own. The class is registered for the rest of the
        // suite, which must not help here. Construction is what has to fail, before a glyph is
        // asked for.
        const brellix::glyph::HouseSymbolFactory factory(Registry(empty.filePath("registry").toStdString()));
        ADD_FAILURE() << "created an unregistered class";
    } catch (const platform::RuntimeError& e) {
        EXPECT_EQ(e.kind(), platform::ErrorKind::ClassNotRegistered);
        EXPECT_NE(std::string(e.what()).find("brellix-regsvr"), std::string::npos) << e.what();
    }
}

// One glyph with its own site, so that what it hands its container can be compared.
struct HostedGlyph {
    // Declared before the site, so it is destroyed after it. The glyph must therefore be told to
    // forget the site beforehand, which unhost does.
    brellix::glyph::HouseSymbolInstance glyph;
    CountingSite site;
};

std::unique_ptr<HostedGlyph> hostedGlyph(const brellix::glyph::HouseSymbolFactory& factory, std::int16_t type,
                                         std::int16_t level, QSize box) {
    // Allocated on its own, because the glyph keeps the address of the site. That address must not
    // change when the vectors holding these objects grow or are moved.
    auto hosted = std::make_unique<HostedGlyph>();
    hosted->glyph = factory.create();
    // Type, level and box are all settled before the site is attached, so the site's count starts
    // at zero and covers nothing but what a test writes afterwards.
    HouseSymbolRef(hosted->glyph.dispatch.get()).setSymbolType(type);
    HouseSymbolRef(hosted->glyph.dispatch.get()).setPriceLevel(level);
    QRect painted, opaque;
    hosted->glyph.dispatch.as<IWindowlessCoverage>()->paintedArea(box, painted, opaque); // the box it fits
    hosted->glyph.control->setSite(&hosted->site);
    return hosted;
}

// Compares representations instead of values. With ==, not-a-number would differ from itself, and
// -0.0 would pass for 0.0 even if the sign had been lost.
bool sameBits(double a, double b) {
    return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b);
}

// What a glyph written by a column tells its site, against the same glyph written put by put.
void expectSameSite(const HostedGlyph& column, const HostedGlyph& put) {
    // The count is compared as well as the last area, so a glyph that told its site twice, or once
    // too often for an unchanged look, does not pass.
    EXPECT_EQ(column.site.invalidations, put.site.invalidations);
    EXPECT_EQ(column.site.box, put.site.box);
    EXPECT_EQ(column.site.painted, put.site.painted);
    EXPECT_EQ(column.site.opaque, put.site.opaque);
}

// Takes pointers to the vectors, since an initializer_list copies its elements and vectors of
// unique_ptr cannot be copied. Call it before the vectors go out of scope, while the glyphs and
// their sites both still exist.
void unhost(std::initializer_list<std::vector<std::unique_ptr<HostedGlyph>>*> hosted) {
    for (auto* glyphs : hosted)
        for (const auto& glyph : *glyphs)
            glyph->glyph.control->setSite(nullptr);
}

// Glyphs of every shape and shade in the map's box and the magnifier's larger one, two columns in a
// row: the second meets the looks the first left in the class's table, and sizes that draw alike.
TEST_F(HouseSymbolTest, AColumnOfSizesLeavesEachGlyphAsItsOwnPutWould) {
    const brellix::glyph::HouseSymbolFactory factory;
    ComPtr<IPropertyColumns> columns;
    const Guid clsid = findRegisteredClass(ids::kHouseSymbolProgId)->clsid;
    // The column interface belongs to the class object and not to a glyph, so it is asked for by
    // class id.
    ASSERT_EQ(module().getClassObject(&clsid, &IPropertyColumns::iid, columns.putVoid()), HResult::Ok);
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Seven sizes in each pass, matched by the seven glyphs made for each type, level and box. The
    // first pass holds extremes; in the second, the glyphs at 0 and -1 both go to 2.25, and the
    // one at 2.25 returns to 1.
    const std::vector<std::vector<double>> passes = {{0.5, 0.51, 0, -1, nan, 1e300, 2.25},
                                                     {0.51, 0.5, 2.25, 2.25, -0.0, 0.25, 1}};
    // Twins: glyph g of both vectors starts out the same, and one is then written by the column,
    // the other by single puts.
    std::vector<std::unique_ptr<HostedGlyph>> byColumn, byPut;
    for (const std::int16_t type : {0, 1, 2, 5})
        for (const std::int16_t level : {0, 3, 12})
            for (const QSize box : {QSize(33, 41), QSize(66, 82)})
                for (std::size_t k = 0; k < passes[0].size(); ++k) {
                    byColumn.push_back(hostedGlyph(factory, type, level, box));
                    byPut.push_back(hostedGlyph(factory, type, level, box));
                }
    for (const std::vector<double>& pass : passes) {
        std::vector<IDispatch*> glyphs;
        std::vector<double> sizes;
        for (std::size_t g = 0; g < byColumn.size(); ++g) {
            glyphs.push_back(byColumn[g]->glyph.dispatch.get());
            // The innermost loop above added seven glyphs at a time, so the remainder gives each
            // combination of type, level and box all seven sizes.
            sizes.push_back(pass[g % pass.size()]);
            HouseSymbolRef(byPut[g]->glyph.dispatch.get()).setSymbolSize(sizes.back());
        }
        ASSERT_EQ(columns->putDoubles(ids::kDispIdSymbolSize, glyphs, sizes, nullptr), HResult::Ok);
        for (std::size_t g = 0; g < byColumn.size(); ++g) {
            SCOPED_TRACE("glyph " + std::to_string(g) + ", size " + std::to_string(sizes[g]));
            const HostedGlyph& column = *byColumn[g];
            const HostedGlyph& put = *byPut[g];
            // Reads back the bits, because the passes contain not-a-number and -0.0.
            EXPECT_TRUE(sameBits(HouseSymbolRef(glyphs[g]).symbolSize(), sizes[g]));
            // The counts run on through both passes, so a difference in the first would still be
            // seen in the second.
            expectSameSite(column, put);
        }
    }
    unhost({&byColumn, &byPut});
}

ComPtr<IAreaColumns> areaColumnsOf(const ComponentModule& module) {
    ComPtr<IAreaColumns> columns;
    const Guid clsid = findRegisteredClass(ids::kHouseSymbolProgId)->clsid;
    // An ASSERT needs a function that returns nothing, so a failure is only recorded here. Callers
    // check the pointer themselves before they use it.
    EXPECT_EQ(module.getClassObject(&clsid, &IAreaColumns::iid, columns.putVoid()), HResult::Ok);
    return columns;
}

// The same glyphs and passes as above, written as columns of areas: every glyph reads back its size, no
// site is told, and each index stands for what the glyph's own put would have told its site, in the
// map's box and the magnifier's; a size that changes no look gives kUnchanged.
TEST_F(HouseSymbolTest, AColumnOfSizesForAreasNumbersWhatEachPutWouldTell) {
    const brellix::glyph::HouseSymbolFactory factory;
    const ComPtr<IAreaColumns> columns = areaColumnsOf(module());
    ASSERT_TRUE(columns);
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // The last pass repeats the one before it. No look changes in it, so each of its entries has
    // to be kUnchanged.
    const std::vector<std::vector<double>> passes = {{0.5, 0.51, 0, -1, nan, 1e300, 2.25},
                                                     {0.51, 0.5, 2.25, 2.25, -0.0, 0.25, 1},
                                                     {0.51, 0.5, 2.25, 2.25, -0.0, 0.25, 1}};
    std::vector<std::unique_ptr<HostedGlyph>> byColumn, byPut;
    for (const std::int16_t type : {0, 1, 2, 5})
        for (const std::int16_t level : {0, 3, 12})
            for (const QSize box : {QSize(33, 41), QSize(495, 615)})
                for (std::size_t k = 0; k < passes[0].size(); ++k) {
                    byColumn.push_back(hostedGlyph(factory, type, level, box));
                    byPut.push_back(hostedGlyph(factory, type, level, box));
                }
    // The areas known after the previous pass, kept to check that the table only grows at its end
    // and that old indexes keep their meaning.
    std::vector<PaintedArea> numbered;
    for (const std::vector<double>& pass : passes) {
        std::vector<IDispatch*> glyphs;
        std::vector<double> sizes;
        std::vector<int> toldBefore;
        for (std::size_t g = 0; g < byColumn.size(); ++g) {
            glyphs.push_back(byColumn[g]->glyph.dispatch.get());
            sizes.push_back(pass[g % pass.size()]);
            // Counts before the put, so that the comparison below can tell whether this pass's put
            // told the site anything, whatever earlier passes did.
            toldBefore.push_back(byPut[g]->site.invalidations);
            HouseSymbolRef(byPut[g]->glyph.dispatch.get()).setSymbolSize(sizes.back());
        }
        // Filled with a number past the end of the table, which holds fewer than 84 areas here. An
        // entry the column forgot to write would then be caught instead of passing for a valid
        // index.
        std::vector<std::uint32_t> areas(glyphs.size(), 12345);
        ASSERT_EQ(columns->putDoublesForAreas(ids::kDispIdSymbolSize, glyphs, sizes, areas, nullptr),
                  HResult::Ok);
        const PaintedAreaTable table = columns->areaTable();
        // What an index stands for stays while the class object lives.
        ASSERT_GE(table.areas.size(), numbered.size());
        EXPECT_TRUE(std::equal(numbered.begin(), numbered.end(), table.areas.begin()));
        // Replaces the copy after the old entries have been compared, so the next pass also checks
        // the ones added in this pass.
        numbered.assign(table.areas.begin(), table.areas.end());
        for (std::size_t g = 0; g < byColumn.size(); ++g) {
            SCOPED_TRACE("glyph " + std::to_string(g) + ", size " + std::to_string(sizes[g]));
            const HostedGlyph& put = *byPut[g];
            EXPECT_TRUE(sameBits(HouseSymbolRef(glyphs[g]).symbolSize(), sizes[g]));
            // With areas, the caller is told through the index, and the glyph must not tell its
            // site as well.
            EXPECT_EQ(byColumn[g]->site.invalidations, 0);
            // The twin's put told nothing, so its look stayed the same. Its site still holds an
            // older area, which must not be compared.
            if (put.site.invalidations == toldBefore[g]) {
                EXPECT_EQ(areas[g], IAreaColumns::kUnchanged);
                continue;
            }
            ASSERT_LT(areas[g], table.areas.size());
            // The extra parentheses keep the commas inside the braces from being taken for
            // separators of the macro's arguments.
            EXPECT_TRUE(
                (table.areas[areas[g]] == PaintedArea{put.site.box, put.site.painted, put.site.opaque}));
        }
    }
    // Far fewer areas than glyphs: glyphs that paint alike share an index.
    EXPECT_LT(numbered.size(), byColumn.size() / 2);
    unhost({&byColumn, &byPut});
}

// A column of 16-bit values written for areas, against the same puts made one by one: each glyph
// reads back what its put leaves, no site of the column's glyphs is told, and each index stands for
// what the put told its site (kUnchanged where it told nothing). A property that numbers no areas is
// written as its column would be, each site told, and every entry kUnchanged.
struct Int16AreaCase : platform::testing::NamedCase {
    // The property that the column writes, through its dispatch id.
    DispId id;
    std::vector<std::int16_t> values; // repeated over the glyphs
    // True if the class answers this property with area indexes, false if it falls back to telling
    // each site.
    bool numbers;
};

class HouseSymbolInt16AreaTest : public HouseSymbolTest, public testing::WithParamInterface<Int16AreaCase> {};

TEST_P(HouseSymbolInt16AreaTest, NumbersWhatEachPutWouldTell) {
    const Int16AreaCase& c = GetParam();
    const brellix::glyph::HouseSymbolFactory factory;
    const ComPtr<IAreaColumns> columns = areaColumnsOf(module());
    ASSERT_TRUE(columns);
    std::vector<std::unique_ptr<HostedGlyph>> byColumn, byPut;
    // The starting looks include some that the values repeat. A glyph that already has the value
    // written is a case where nothing may be told.
    for (const std::int16_t type : {0, 1, 2})
        for (const std::int16_t level : {0, 3})
            for (const QSize box : {QSize(33, 41), QSize(495, 615)})
                for (std::size_t k = 0; k < c.values.size(); ++k) {
                    byColumn.push_back(hostedGlyph(factory, type, level, box));
                    byPut.push_back(hostedGlyph(factory, type, level, box));
                }
    std::vector<IDispatch*> glyphs;
    std::vector<std::int16_t> values;
    for (std::size_t g = 0; g < byColumn.size(); ++g) {
        glyphs.push_back(byColumn[g]->glyph.dispatch.get());
        values.push_back(c.values[g % c.values.size()]);
        // Goes through the general put, which converts. In the size case, the integer 2 is stored
        // as the size 2.0.
        putProperty(byPut[g]->glyph.dispatch.get(), c.id, Variant(values.back()));
    }
    std::vector<std::uint32_t> areas(glyphs.size(), 12345);
    ASSERT_EQ(columns->putInt16sForAreas(c.id, glyphs, values, areas, nullptr), HResult::Ok);
    const PaintedAreaTable table = columns->areaTable();
    int changed = 0;
    for (std::size_t g = 0; g < byColumn.size(); ++g) {
        SCOPED_TRACE("glyph " + std::to_string(g) + ", value " + std::to_string(values[g]));
        const HostedGlyph& put = *byPut[g];
        EXPECT_EQ(getProperty(glyphs[g], c.id), getProperty(put.glyph.dispatch.get(), c.id));
        // In the fallback the sites do the telling, so they must match the twins' sites, and no
        // entry may carry an index as well.
        if (!c.numbers) {
            EXPECT_EQ(areas[g], IAreaColumns::kUnchanged);
            expectSameSite(*byColumn[g], put);
            continue;
        }
        EXPECT_EQ(byColumn[g]->site.invalidations, 0);
        if (put.site.invalidations == 0) {
            EXPECT_EQ(areas[g], IAreaColumns::kUnchanged);
            continue;
        }
        // Counted so that the test cannot pass on kUnchanged alone, which would leave the index
        // comparison below untried.
        ++changed;
        ASSERT_LT(areas[g], table.areas.size());
        EXPECT_TRUE((table.areas[areas[g]] == PaintedArea{put.site.box, put.site.painted, put.site.opaque}));
    }
    if (c.numbers) {
        EXPECT_GT(changed, 0) << "some value changes a look";
    }
    // One value for 60 glyphs, or 36 in the case with three values. The count is refused instead
    // of the single value being spread over all of them.
    EXPECT_EQ(columns->putInt16sForAreas(c.id, glyphs, {values.data(), 1}, areas, nullptr),
              HResult::InvalidArg)
        << "a value for each glyph";
    unhost({&byColumn, &byPut});
}

// Values beyond the distinct looks are included on purpose: level 12 on a glyph at 3, or -2 on one
// at 0, draws as before and has to give kUnchanged. So does type 7 on a circle.
INSTANTIATE_TEST_SUITE_P(
    Columns, HouseSymbolInt16AreaTest,
    testing::Values(
        Int16AreaCase{{"TypesOfEveryShape"}, ids::kDispIdSymbolType, {0, 1, 2, 7, -1}, true},
        Int16AreaCase{{"LevelsInAndPastTheShades"}, ids::kDispIdPriceLevel, {0, 1, 3, 12, -2}, true},
        Int16AreaCase{{"SizesAsWholeNumbersTellEachSite"}, ids::kDispIdSymbolSize, {0, 1, 2}, false}),
    platform::testing::caseName);

// A column read of a 16-bit property gives what each glyph's get reads; a property the class does
// not read so is left to each get, nothing read; a count that does not match is refused.
struct Int16ReadCase : platform::testing::NamedCase {
    DispId id;
    // True if the class reads the property as a column. False stands for a property that is no
    // 16-bit integer, and for an id nobody knows.
    bool reads;
};

class HouseSymbolInt16ReadTest : public HouseSymbolTest, public testing::WithParamInterface<Int16ReadCase> {};

TEST_P(HouseSymbolInt16ReadTest, ReadsWhatEachGetReads) {
    const Int16ReadCase& c = GetParam();
    const brellix::glyph::HouseSymbolFactory factory;
    ComPtr<IPropertyColumns> columns;
    const Guid clsid = findRegisteredClass(ids::kHouseSymbolProgId)->clsid;
    ASSERT_EQ(module().getClassObject(&clsid, &IPropertyColumns::iid, columns.putVoid()), HResult::Ok);
    // Keeps the glyphs alive, since the vector below holds plain pointers to them.
    std::vector<brellix::glyph::HouseSymbolInstance> made;
    std::vector<IDispatch*> glyphs;
    const std::int16_t written[] = {0, 1, 2, 3, 12, -2, 32767};
    for (const std::int16_t value : written) {
        made.push_back(factory.create());
        glyphs.push_back(made.back().dispatch.get());
        HouseSymbolRef(glyphs.back()).setSymbolType(value);
        // The level gets the negated value, so apart from 0 the two properties differ on each
        // glyph, and a column that read the wrong one would be noticed. The negative of 32767
        // still fits 16 bits.
        HouseSymbolRef(glyphs.back()).setPriceLevel(std::int16_t(-value));
    }
    // None of the values written is 12345, so an untouched entry can be told from one that was
    // read.
    std::vector<std::int16_t> values(glyphs.size(), 12345);
    if (!c.reads) {
        EXPECT_EQ(columns->getInt16s(c.id, glyphs, values), HResult::NotImplemented);
        EXPECT_EQ(values, std::vector<std::int16_t>(glyphs.size(), 12345)) << "nothing read";
        return;
    }
    ASSERT_EQ(columns->getInt16s(c.id, glyphs, values), HResult::Ok);
    for (std::size_t k = 0; k < glyphs.size(); ++k)
        EXPECT_EQ(values[k], getProperty(glyphs[k], c.id).toInt16()) << "glyph " << k;
    // Room for 2 values with 7 glyphs.
    EXPECT_EQ(columns->getInt16s(c.id, glyphs, {values.data(), 2}), HResult::InvalidArg);
    // The factory's own call has to give the same values as the class object's column.
    std::vector<std::int16_t> byFactory(glyphs.size());
    factory.getInt16s(c.id, glyphs, byFactory);
    EXPECT_EQ(byFactory, values);
}

INSTANTIATE_TEST_SUITE_P(Columns, HouseSymbolInt16ReadTest,
                         testing::Values(Int16ReadCase{{"TypesOfEachGlyph"}, ids::kDispIdSymbolType, true},
                                         Int16ReadCase{{"LevelsOfEachGlyph"}, ids::kDispIdPriceLevel, true},
                                         Int16ReadCase{
                                             {"SizesAreNoColumnOfInt16s"}, ids::kDispIdSymbolSize, false},
                                         Int16ReadCase{{"AnUnknownProperty"}, 0x1234, false}),
                         platform::testing::caseName);

// A put on one glyph after a column tells its own site as before; another class object numbers on its own.
TEST_F(HouseSymbolTest, AGlyphsOwnPutAfterAColumnOfAreasTellsItsSite) {
    const brellix::glyph::HouseSymbolFactory factory;
    const ComPtr<IAreaColumns> columns = areaColumnsOf(module());
    ASSERT_TRUE(columns);
    const auto first = hostedGlyph(factory, 0, 1, QSize(33, 41));
    const auto second = hostedGlyph(factory, 2, 1, QSize(33, 41));
    IDispatch* const glyphs[] = {first->glyph.dispatch.get(), second->glyph.dispatch.get()};
    std::uint32_t areas[2];
    // Changes both glyphs from size 1 to 0.5. Their sites stay silent, as the first expectation
    // below and the count of 1 on the second confirm.
    ASSERT_EQ(columns->putDoublesForAreas(ids::kDispIdSymbolSize, glyphs, std::vector<double>{0.5, 0.5},
                                          areas, nullptr),
              HResult::Ok);
    // An ordinary put, which must tell the site once. The column before it must not have left the
    // glyph silent.
    HouseSymbolRef(glyphs[1]).setSymbolSize(0.75);
    EXPECT_EQ(first->site.invalidations, 0);
    ASSERT_EQ(second->site.invalidations, 1);
    QRect painted, opaque;
    // Asks for the same box again, to compare the area that was told with the one the glyph would
    // answer.
    second->glyph.dispatch.as<IWindowlessCoverage>()->paintedArea(QSize(33, 41), painted, opaque);
    EXPECT_EQ(second->site.box, QSize(33, 41));
    EXPECT_EQ(second->site.painted, painted);
    EXPECT_EQ(second->site.opaque, opaque);
    // The put on the second glyph left the first at the column's size.
    EXPECT_EQ(HouseSymbolRef(glyphs[0]).symbolSize(), 0.5);

    const ComPtr<IAreaColumns> another = areaColumnsOf(module());
    ASSERT_TRUE(another);
    // Each class object has a table with an id of its own. An index is therefore meaningful only
    // together with the table it came from.
    EXPECT_NE(another->areaTable().id, columns->areaTable().id);
    first->glyph.control->setSite(nullptr);
    second->glyph.control->setSite(nullptr);
}

// A column write of 16-bit values, or one value for every glyph, against the same puts made one by
// one: what each glyph reads back, what it tells its site, and the result of the first put that fails.
struct ColumnCase : platform::testing::NamedCase {
    // The property written. Some cases use an id the class does not know, to compare the failures
    // too.
    DispId id;
    std::vector<std::int16_t> values; // one per glyph; empty: `same` for every glyph
    // Used when values is empty. It may be of any type, so the conversion is tested along with the
    // write.
    Variant same;
};

class HouseSymbolColumnTest : public HouseSymbolTest, public testing::WithParamInterface<ColumnCase> {};

TEST_P(HouseSymbolColumnTest, LeavesEachGlyphAsItsOwnPutWould) {
    const ColumnCase& c = GetParam();
    const brellix::glyph::HouseSymbolFactory factory;
    ComPtr<IPropertyColumns> columns;
    const Guid clsid = findRegisteredClass(ids::kHouseSymbolProgId)->clsid;
    ASSERT_EQ(module().getClassObject(&clsid, &IPropertyColumns::iid, columns.putVoid()), HResult::Ok);
    std::vector<std::unique_ptr<HostedGlyph>> byColumn, byPut;
    // Pairs of type and level. With two boxes each they make 12 glyphs, and the values repeat over
    // them.
    const std::int16_t starts[][2] = {{0, 0}, {1, 3}, {2, 12}, {0, 2}, {1, 0}, {2, 1}};
    for (const auto& start : starts)
        for (const QSize box : {QSize(33, 41), QSize(66, 82)}) {
            byColumn.push_back(hostedGlyph(factory, start[0], start[1], box));
            byPut.push_back(hostedGlyph(factory, start[0], start[1], box));
        }
    std::vector<IDispatch*> glyphs;
    for (const auto& hosted : byColumn)
        glyphs.push_back(hosted->glyph.dispatch.get());
    std::vector<std::int16_t> values;
    // The second condition leaves the list empty for the cases that write one value to all glyphs.
    for (std::size_t g = 0; g < glyphs.size() && !c.values.empty(); ++g)
        values.push_back(c.values[g % c.values.size()]);

    HResult firstFailure = HResult::Ok;
    // Stops at the first put that fails, so later twins keep their state. The column has to stop
    // at the same glyph and leave the same ones unwritten for the comparison to hold.
    for (std::size_t g = 0; g < byPut.size() && succeeded(firstFailure); ++g) {
        std::array<DispArg, 1> arg{DispArg{c.values.empty() ? c.same : Variant(values[g]), false}};
        firstFailure = byPut[g]->glyph.dispatch->invoke(c.id, InvokeKind::PropertyPut, arg, nullptr, nullptr);
    }
    // The two ways of writing a column: one value for all, or a value for each glyph.
    const HResult written = c.values.empty() ? columns->putSame(c.id, glyphs, c.same, nullptr)
                                             : columns->putInt16s(c.id, glyphs, values, nullptr);
    EXPECT_EQ(written, firstFailure);
    // Compares all three properties, not just the one written, so a column that spilled into
    // another is caught.
    for (std::size_t g = 0; g < byColumn.size(); ++g) {
        SCOPED_TRACE("glyph " + std::to_string(g));
        const HostedGlyph& column = *byColumn[g];
        const HostedGlyph& put = *byPut[g];
        const HouseSymbolRef a(column.glyph.dispatch.get()), b(put.glyph.dispatch.get());
        EXPECT_EQ(a.symbolType(), b.symbolType());
        EXPECT_EQ(a.priceLevel(), b.priceLevel());
        EXPECT_TRUE(sameBits(a.symbolSize(), b.symbolSize()));
        expectSameSite(column, put);
    }
    unhost({&byColumn, &byPut});
}

// Conversions follow the single put: 2.5 becomes level 2 and the text "0.75" becomes a size. 40000
// does not fit 16 bits and "three" is no number, so both fail at the first glyph and nothing is
// written.
INSTANTIATE_TEST_SUITE_P(
    Table, HouseSymbolColumnTest,
    testing::Values(
        ColumnCase{{"TypesOfEachGlyph"}, ids::kDispIdSymbolType, {0, 1, 2, 5, -1, 1, 2}, {}},
        ColumnCase{{"LevelsOfEachGlyph"}, ids::kDispIdPriceLevel, {0, 3, 12, -2, 3, 1, 0}, {}},
        ColumnCase{{"SizesFromIntegers"}, ids::kDispIdSymbolSize, {1, 2, 0, 1}, {}},
        ColumnCase{{"AnUnknownPropertyFailsAtTheFirstGlyph"}, 0x1234, {1}, {}},
        ColumnCase{{"OneTypeForAll"}, ids::kDispIdSymbolType, {}, Variant(std::int16_t(2))},
        ColumnCase{{"OneLevelForAllFromADouble"}, ids::kDispIdPriceLevel, {}, Variant(2.5)},
        ColumnCase{{"OneSizeForAll"}, ids::kDispIdSymbolSize, {}, Variant(1.0)},
        ColumnCase{{"OneSizeFromText"}, ids::kDispIdSymbolSize, {}, Variant("0.75")},
        ColumnCase{{"ATypeThatOverflowsWritesNone"}, ids::kDispIdSymbolType, {}, Variant(40000.0)},
        ColumnCase{{"TextThatIsNoNumberWritesNone"}, ids::kDispIdPriceLevel, {}, Variant("three")},
        ColumnCase{{"OneValueOfAnUnknownProperty"}, 0x1234, {}, Variant(std::int16_t(1))}),
    platform::testing::caseName);

TEST_F(HouseSymbolTest, ColumnsRefuseAnObjectOfAnotherClassWhereTheyMeetIt) {
    const brellix::glyph::HouseSymbolFactory factory;
    const brellix::glyph::HouseSymbolInstance a = factory.create(), b = factory.create();
    ComPtr<IPropertyColumns> columns;
    const Guid clsid = findRegisteredClass(ids::kHouseSymbolProgId)->clsid;
    ASSERT_EQ(module().getClassObject(&clsid, &IPropertyColumns::iid, columns.putVoid()), HResult::Ok);
    std::vector<Event> none;
    // A sink is a dispatch object too, so it can stand in the array, but it does not belong to the
    // glyph class.
    const ComPtr<EventSink> other = recordingSink(none); // no glyph
    // The position in the middle matters: one glyph is met before the foreign object and one after
    // it.
    IDispatch* const mixed[] = {a.dispatch.get(), other.get(), b.dispatch.get()};
    EXPECT_EQ(columns->putSame(ids::kDispIdSymbolType, mixed, Variant(std::int16_t(1)), nullptr),
              HResult::InvalidArg);
    const std::int16_t levels[] = {4, 5, 6};
    EXPECT_EQ(columns->putInt16s(ids::kDispIdPriceLevel, mixed, levels, nullptr), HResult::InvalidArg);
    EXPECT_EQ(HouseSymbolRef(a.dispatch.get()).symbolType(), 1) << "written before the other object";
    EXPECT_EQ(HouseSymbolRef(a.dispatch.get()).priceLevel(), 4);
    EXPECT_EQ(HouseSymbolRef(b.dispatch.get()).symbolType(), 0) << "not written after it";
    EXPECT_EQ(HouseSymbolRef(b.dispatch.get()).priceLevel(), 0);
    // One object and three levels: a count that does not match is refused in this direction too.
    EXPECT_EQ(columns->putInt16s(ids::kDispIdPriceLevel, {mixed, 1}, levels, nullptr), HResult::InvalidArg)
        << "a value for each glyph";

    // The factory's calls cover the same ground but report trouble by throwing, where the class
    // object returns a code.
    factory.setInt16s(ids::kDispIdSymbolType, {mixed, 1}, std::vector<std::int16_t>{2});
    EXPECT_EQ(HouseSymbolRef(a.dispatch.get()).symbolType(), 2);
    EXPECT_THROW(factory.setInt16s(ids::kDispIdPriceLevel, mixed, levels), platform::RuntimeError)
        << "the other object refuses the put";
    // Here the count is wrong, one value for three objects, which the factory also reports by
    // throwing.
    EXPECT_THROW(factory.setInt16s(ids::kDispIdPriceLevel, mixed, std::vector<std::int16_t>{1}),
                 platform::RuntimeError);

    std::int16_t read[3] = {};
    EXPECT_EQ(columns->getInt16s(ids::kDispIdPriceLevel, mixed, read), HResult::InvalidArg);
    EXPECT_THROW(factory.getInt16s(ids::kDispIdPriceLevel, mixed, read), platform::RuntimeError)
        << "the other object's get fails";
}

// Many glyphs advised one sink: each press arrives with the glyph's tag first, then the arguments
// its connection point's sinks receive; a new tag replaces the old, a null sink ends the tagged events.
TEST_F(HouseSymbolTest, TaggedEventsReachOneSinkWithEachGlyphsTag) {
    const brellix::glyph::HouseSymbolFactory factory;
    ComPtr<IEventColumns> events;
    const Guid clsid = findRegisteredClass(ids::kHouseSymbolProgId)->clsid;
    ASSERT_EQ(module().getClassObject(&clsid, &IEventColumns::iid, events.putVoid()), HResult::Ok);
    const brellix::glyph::HouseSymbolInstance made[] = {factory.create(), factory.create(), factory.create()};
    IDispatch* const glyphs[] = {made[0].dispatch.get(), made[1].dispatch.get(), made[2].dispatch.get()};
    std::vector<Event> tagged, own;
    const ComPtr<EventSink> one = recordingSink(tagged);
    const ComPtr<EventSink> ownSink = recordingSink(own);
    // One tag for each glyph, by position. 32767 is the largest that 16 bits hold.
    const std::int16_t tags[] = {5, 6, 32767};
    ASSERT_EQ(events->adviseTagged(factory.eventInterface(), glyphs, tags, one.get()), HResult::Ok);
    // The middle glyph also gets a sink through its ordinary connection point, so that both routes
    // can be compared for one press.
    advise(made[1].control.get(), factory.eventInterface(), ownSink.get());
    // The last glyph is pressed first, so the order of the events follows the presses and not the
    // array.
    made[2].control->mousePress(1, 4, QPointF(16, 20));
    made[1].control->mousePress(1, 0, QPointF(3, 7));
    made[0].control->mousePress(2, 0, QPointF(3, 7)); // not the left button
    ASSERT_EQ(tagged.size(), 2u);
    EXPECT_EQ(tagged[0].id, ids::kDispIdDetailsRequested);
    // The tag and the event's own four arguments.
    EXPECT_EQ(tagged[0].args.size(), 5u);
    EXPECT_EQ(tagged[0].args[0], Variant(std::int16_t(32767)));
    EXPECT_EQ(tagged[1].args[0], Variant(std::int16_t(6)));
    ASSERT_EQ(own.size(), 1u);
    // Skips the tag and compares the rest with what the ordinary sink received.
    EXPECT_EQ(std::vector<Variant>(tagged[1].args.begin() + 1, tagged[1].args.end()), own[0].args)
        << "the same arguments after the tag";

    const std::int16_t retag[] = {9};
    // Advising again replaces tag 5 by 9 on the first glyph. The next line passes no sink for the
    // second glyph and so ends its tagged events.
    ASSERT_EQ(events->adviseTagged(factory.eventInterface(), {glyphs, 1}, retag, one.get()), HResult::Ok);
    ASSERT_EQ(events->adviseTagged(factory.eventInterface(), {glyphs + 1, 1}, retag, nullptr), HResult::Ok);
    made[0].control->mousePress(1, 0, QPointF(3, 7));
    made[1].control->mousePress(1, 0, QPointF(3, 7));
    // Two presses but one more event: the second glyph no longer reaches the shared sink.
    ASSERT_EQ(tagged.size(), 3u);
    EXPECT_EQ(tagged[2].args[0], Variant(std::int16_t(9)));
    EXPECT_EQ(own.size(), 2u) << "the connection point's sink stays";

    std::vector<Event> none;
    const ComPtr<EventSink> other = recordingSink(none); // no glyph
    IDispatch* const mixed[] = {glyphs[1], other.get(), glyphs[2]};
    const std::int16_t mixedTags[] = {1, 2, 3};
    // The glyph ahead of the foreign object has been advised by the time the call is refused, and
    // it keeps tag 1. The two refusals that follow, a count that does not match and an interface
    // that raises no events, change nothing for it.
    EXPECT_EQ(events->adviseTagged(factory.eventInterface(), mixed, mixedTags, one.get()),
              HResult::InvalidArg);
    EXPECT_EQ(events->adviseTagged(factory.eventInterface(), mixed, retag, one.get()), HResult::InvalidArg);
    EXPECT_EQ(events->adviseTagged(IDispatch::iid, glyphs, tags, one.get()), HResult::NoInterface);
    made[1].control->mousePress(1, 0, QPointF(3, 7));
    ASSERT_EQ(tagged.size(), 4u) << "advised before the object of another class";
    EXPECT_EQ(tagged[3].args[0], Variant(std::int16_t(1)));

    // The factory advises all or none.
    EXPECT_FALSE(factory.adviseTagged(mixed, mixedTags, one.get()));
    made[1].control->mousePress(1, 0, QPointF(3, 7));
    EXPECT_EQ(tagged.size(), 4u);
    EXPECT_TRUE(factory.adviseTagged(glyphs, tags, one.get()));
}

// The glyphs of an array hold their one sink once, not a reference each, and let it go with the
// last of them; glyphs with connection points of their own keep them apart from each other while
// glyphs around them come and go.
TEST_F(HouseSymbolTest, GlyphsHoldTheirArraysSinkOnceAndTheirOwnConnectionPointsApart) {
    const brellix::glyph::HouseSymbolFactory factory;
    ComPtr<IEventColumns> events;
    const Guid clsid = findRegisteredClass(ids::kHouseSymbolProgId)->clsid;
    ASSERT_EQ(module().getClassObject(&clsid, &IEventColumns::iid, events.putVoid()), HResult::Ok);
    std::vector<Event> tagged;
    const ComPtr<EventSink> arraySink = recordingSink(tagged);
    // Takes a reference and gives it back, because release returns the count that remains. The
    // count itself is not changed by looking.
    const auto references = [&] {
        arraySink->addRef();
        return arraySink->release();
    };
    // The count before any advice. The checks below compare with it and so do not depend on how
    // many references the test itself holds.
    const std::uint32_t unadvised = references();
    std::vector<brellix::glyph::HouseSymbolInstance> made;
    for (int k = 0; k < 5; ++k)
        made.push_back(factory.create());
    std::vector<IDispatch*> glyphs;
    for (const auto& glyph : made)
        glyphs.push_back(glyph.dispatch.get());
    const std::int16_t tags[] = {1, 2, 3, 4, 5};
    ASSERT_EQ(events->adviseTagged(factory.eventInterface(), glyphs, tags, arraySink.get()), HResult::Ok);
    // One more reference for five glyphs, not five more.
    EXPECT_EQ(references(), unadvised + 1);
    ASSERT_EQ(events->adviseTagged(factory.eventInterface(), glyphs, tags, arraySink.get()), HResult::Ok);
    EXPECT_EQ(references(), unadvised + 1) << "advised again";

    // Sized in full before the sinks are made, since each sink refers to its element. Growing the
    // vector later would move the elements away from under them.
    std::vector<std::vector<Event>> own(made.size());
    std::vector<ComPtr<EventSink>> ownSinks;
    // Glyphs 0, 2 and 4 get sinks of their own, so the second entry of ownSinks writes to own[2].
    for (std::size_t k : {0u, 2u, 4u}) {
        ownSinks.push_back(recordingSink(own[k]));
        advise(made[k].control.get(), factory.eventInterface(), ownSinks.back().get());
    }
    // Lets go of two glyphs in the middle, one with a connection point and one without. The plain
    // pointers in glyphs are not used after this.
    made[2] = {};
    made[1] = {};
    made.push_back(factory.create()); // may take a slot of the glyphs gone
    // The new glyph, at index 5, gets the sink that belonged to glyph 2, so its press is recorded
    // in own[2].
    advise(made.back().control.get(), factory.eventInterface(), ownSinks[1].get());
    for (std::size_t k : {0u, 3u, 4u, 5u})
        made[k].control->mousePress(1, 0, QPointF(3, 7));
    EXPECT_EQ(own[0].size(), 1u);
    EXPECT_EQ(own[2].size(), 1u) << "the new glyph's press, not the gone glyph's point";
    EXPECT_EQ(own[4].size(), 1u);
    // Four glyphs were pressed. Those at 0, 3 and 4 still carry tags 1, 4 and 5; the one at 5 has
    // none.
    ASSERT_EQ(tagged.size(), 3u) << "the new glyph was not advised the array's sink";
    EXPECT_EQ(tagged[0].args[0], Variant(std::int16_t(1)));
    EXPECT_EQ(tagged[1].args[0], Variant(std::int16_t(4)));
    EXPECT_EQ(tagged[2].args[0], Variant(std::int16_t(5)));

    // Glyphs have gone and others remain, and the array still accounts for a single reference.
    EXPECT_EQ(references(), unadvised + 1);
    made.clear();
    EXPECT_EQ(references(), unadvised) << "let go with the last glyph";
}

TEST_F(HouseSymbolTest, AGlyphsOwnPutAfterAColumnChangesOnlyThatGlyph) {
    const brellix::glyph::HouseSymbolFactory factory;
    const brellix::glyph::HouseSymbolInstance made[] = {factory.create(), factory.create(), factory.create()};
    IDispatch* const glyphs[] = {made[0].dispatch.get(), made[1].dispatch.get(), made[2].dispatch.get()};
    // Reads all three sizes back through the ordinary get.
    const auto sizes = [&] {
        std::vector<double> read;
        for (IDispatch* glyph : glyphs)
            read.push_back(HouseSymbolRef(glyph).symbolSize());
        return read;
    };
    // All three glyphs get the same size in one column. The put that follows must change the
    // middle one without carrying its neighbours along.
    factory.setSymbolSizes(glyphs, std::vector<double>{0.75, 0.75, 0.75});
    HouseSymbolRef(glyphs[1]).setSymbolSize(1.5);
    EXPECT_EQ(sizes(), (std::vector<double>{0.75, 1.5, 0.75}));
    // A second column has to reach the glyph with its own put as well: 1.5 gives way to 0.5.
    factory.setSymbolSizes(glyphs, std::vector<double>{0.25, 0.5, 0.25});
    EXPECT_EQ(sizes(), (std::vector<double>{0.25, 0.5, 0.25}));
}

// An object of another class that takes or refuses a put of SymbolSize.
class OtherObject final : public ComObject<IDispatch> {
public:
    // The answer is fixed at construction and given to each call of invoke, so one class serves as
    // both the willing and the refusing object.
    explicit OtherObject(HResult answer)
        : mAnswer(answer) {}
    const TypeInfo* typeInfo() const override { return nullptr; }
    DispId idOfName(std::string_view) const override { return kDispIdUnknown; }
    // Notes the size before answering, so a refused put is recorded too. Other calls get the same
    // answer and leave no trace.
    HResult invoke(DispId id, InvokeKind kind, std::span<DispArg> args, Variant*, ExceptionInfo*) override {
        if (id == ids::kDispIdSymbolSize && kind == InvokeKind::PropertyPut && args.size() == 1)
            puts.push_back(args[0].value.toDouble());
        return mAnswer;
    }
    std::vector<double> puts;

private:
    HResult mAnswer;
};

TEST_F(HouseSymbolTest, AColumnWithAnObjectOfAnotherClassIsWrittenPutByPut) {
    const brellix::glyph::HouseSymbolFactory factory;
    const brellix::glyph::HouseSymbolInstance a = factory.create(), b = factory.create();
    const ComPtr<OtherObject> taking = makeComObject<OtherObject>(HResult::Ok);
    IDispatch* const mixed[] = {a.dispatch.get(), taking.get(), b.dispatch.get()};
    // The factory accepts a mixed array: the foreign object receives its size through its own
    // invoke, and the glyphs on both sides of it are written as well.
    factory.setSymbolSizes(mixed, std::vector<double>{0.25, 0.5, 0.75});
    EXPECT_EQ(HouseSymbolRef(a.dispatch.get()).symbolSize(), 0.25);
    EXPECT_EQ(taking->puts, std::vector<double>{0.5});
    EXPECT_EQ(HouseSymbolRef(b.dispatch.get()).symbolSize(), 0.75);

    const ComPtr<OtherObject> refusing = makeComObject<OtherObject>(HResult::TypeMismatch);
    IDispatch* const refused[] = {a.dispatch.get(), refusing.get(), b.dispatch.get()};
    // Puts run in order and stop at the refusal, with no undoing. After the exception the first
    // glyph has the new size and the last still has 0.75.
    EXPECT_THROW(factory.setSymbolSizes(refused, std::vector<double>{1.25, 1.5, 1.75}),
                 platform::RuntimeError);
    EXPECT_EQ(HouseSymbolRef(a.dispatch.get()).symbolSize(), 1.25)
        << "the glyph before the refusal is written";
    EXPECT_EQ(HouseSymbolRef(b.dispatch.get()).symbolSize(), 0.75) << "the glyph after it is not";
    // A size is required for each object; one for three is an error.
    EXPECT_THROW(factory.setSymbolSizes(refused, std::vector<double>{1}), platform::RuntimeError);
}

// Refused where the column meets an object of another class, the glyphs before it written; a property
// other than the size tells each site itself and leaves nothing to take from the column.
TEST_F(HouseSymbolTest, AColumnOfAreasRefusesAnotherClassAndLeavesOtherPropertiesToTheSites) {
    const brellix::glyph::HouseSymbolFactory factory;
    const ComPtr<IAreaColumns> columns = areaColumnsOf(module());
    ASSERT_TRUE(columns);
    const auto glyph = hostedGlyph(factory, 0, 0, QSize(33, 41));
    const auto after = hostedGlyph(factory, 0, 0, QSize(33, 41));
    const ComPtr<OtherObject> other = makeComObject<OtherObject>(HResult::Ok);
    IDispatch* const mixed[] = {glyph->glyph.dispatch.get(), other.get(), after->glyph.dispatch.get()};
    // Left unset, because the entries are not read after a call that is refused.
    std::uint32_t areas[3];
    EXPECT_EQ(columns->putDoublesForAreas(ids::kDispIdSymbolSize, mixed, std::vector<double>{0.5, 0.5, 0.5},
                                          areas, nullptr),
              HResult::InvalidArg);
    // The first glyph has its new size and the last keeps the initial 1.0.
    EXPECT_EQ(HouseSymbolRef(mixed[0]).symbolSize(), 0.5);
    EXPECT_EQ(HouseSymbolRef(mixed[2]).symbolSize(), 1.0);
    // The class object does not fall back to a put on the foreign object, in contrast to the
    // factory's setSymbolSizes.
    EXPECT_TRUE(other->puts.empty());

    IDispatch* const glyphs[] = {glyph->glyph.dispatch.get()};
    // Starts with a value the call has to replace, so that kUnchanged below is known to have been
    // written.
    std::uint32_t level[1] = {12345};
    EXPECT_EQ(
        columns->putDoublesForAreas(ids::kDispIdPriceLevel, glyphs, std::vector<double>{3}, level, nullptr),
        HResult::Ok);
    EXPECT_EQ(HouseSymbolRef(glyphs[0]).priceLevel(), 3);
    EXPECT_EQ(level[0], IAreaColumns::kUnchanged);
    EXPECT_EQ(glyph->site.invalidations, 1) << "the new shade told by the glyph itself";
    glyph->glyph.control->setSite(nullptr);
    after->glyph.control->setSite(nullptr);
}

TEST(HouseSymbolRefTest, AMissingGlyphIsAnObjectRequiredError) {
    // Making a reference to nothing is allowed. The error is expected when a property is used.
    const HouseSymbolRef ref(nullptr);
    try {
        ref.setSymbolSize(1);
        ADD_FAILURE() << "no error";
    } catch (const platform::RuntimeError& e) {
        EXPECT_EQ(e.kind(), platform::ErrorKind::ObjectRequired);
    }
}

} // namespace
