// The same checks over every component file of the application folder: whatever lands there as
// *.ocx must register, create through its class factory, describe itself truthfully in its type
// library, get and put every property of its default interface and raise its events to a sink.
#include "cmake/testenv/testfiles.h"
#include "platform/com/classfactory.h"
#include "platform/com/componentloader.h"
#include "platform/com/controlhosting.h"
#include "platform/com/eventsink.h"
#include "platform/com/propertyaccess.h"
#include "platform/com/tests/tempregistry.h"
#include "platform/com/typeinfo.h"

#include <QApplication>
#include <QPainter>
#include <QTest>
#include <QWidget>
#include <QWindow>

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <set>

namespace testfiles = brellix::testfiles;

using namespace platform::com;
using platform::Variant;
using platform::VariantType;

namespace {

// The environment variable takes precedence over the built-in folder; set but empty, it counts as
// unset.
std::filesystem::path applicationFolder() {
    const char* dir = std::getenv("BRELLIX_APP_DIR");
    return dir && *dir ? dir : testfiles::appFolder;
}

// A folder that cannot be opened gives an empty list instead of an exception, and the
// ComponentFolder test then reports it. The paths are made absolute and normalised because the
// registration test compares them with the paths stored in the registry.
std::vector<std::string> componentFiles() {
    std::vector<std::string> files;
    std::error_code error;
    for (const auto& item : std::filesystem::directory_iterator(applicationFolder(), error))
        if (item.path().extension() == ".ocx")
            files.push_back(std::filesystem::absolute(item.path()).lexically_normal().string());
    // The order in which a directory is listed is unspecified; sorting keeps the order of the
    // tests stable.
    std::ranges::sort(files);
    return files;
}

// The parameter is an unsigned char because std::toupper is undefined for negative values other
// than EOF, which a plain char can hold.
std::string upper(std::string text) {
    std::ranges::transform(text, text.begin(), [](unsigned char c) { return char(std::toupper(c)); });
    return text;
}

// A site that ignores requests to repaint: provokeEvents draws the control itself, once, and needs
// no further painting.
class NullSite : public IControlSite {
public:
    void invalidate() override {}
    void invalidateArea(QSize, const QRect&, const QRect&) override {}
};

// Loads and registers the component file named by the parameter. The assertions in SetUp are
// fatal, so a test body runs only with a type library present and the component registered.
class ComponentContract : public testing::TestWithParam<std::string> {
protected:
    void SetUp() override {
        module = &loadComponent(GetParam());
        library = module->typeLibrary();
        ASSERT_NE(library, nullptr) << "DllGetTypeLibrary gives no type library";
        ASSERT_EQ(module->registerServer(), HResult::Ok);
    }

    // Every event a sink receives must be a member of the source interface with its arguments.
    ComPtr<EventSink> countingSink(const TypeInfo* source, int& count) {
        // The handler keeps the source pointer and a reference to count, so both must outlive the
        // last event. A failed ASSERT leaves only the handler, before the increment, so an event
        // with an unknown id or a wrong number of arguments is not counted.
        return makeComObject<EventSink>(source, [source, &count](DispId id, std::span<DispArg> args) {
            const MemberInfo* event = source->find(id, MemberKind::Method);
            ASSERT_NE(event, nullptr) << "event id " << id << " is no member of " << source->name;
            ASSERT_EQ(args.size(), event->params.size()) << event->name;
            for (std::size_t i = 0; i < args.size(); ++i)
                EXPECT_EQ(args[i].byRef, event->params[i].byRef)
                    << event->name << " " << event->params[i].name;
            ++count;
        });
    }

    int provokeEvents(IUnknown* object);

    TempRegistry mRegistry;
    const ComponentModule* module = nullptr;
    const TypeLibrary* library = nullptr;
};

TEST_P(ComponentContract, CarriesItsVersionBlock) {
    for (const char* key : {"FileVersion", "ProductVersion", "ProductName", "InternalName"}) {
        const char* value = module->versionInfo(key);
        // A null value would pass the comparison below, because EXPECT_STRNE treats null and an
        // empty string as different.
        ASSERT_NE(value, nullptr) << key;
        EXPECT_STRNE(value, "") << key;
    }
    EXPECT_EQ(module->versionInfo("InternalName"), library->name);
}

TEST_P(ComponentContract, TypeLibraryIsConsistent) {
    EXPECT_FALSE(library->name.empty());
    ASSERT_FALSE(library->classes.empty());
    // One set for the library, its interfaces and its classes: an insert that adds nothing reveals
    // an identifier used twice, even between an interface and a class.
    std::set<Guid> identifiers{library->libId};
    for (const TypeInfo& info : library->interfaces) {
        EXPECT_TRUE(identifiers.insert(info.iid).second) << info.name << " shares an identifier";
        EXPECT_TRUE(info.flags & kTypeDispatchable) << info.name;
        // The kind is part of the key because the get and the put of a property share an id. Two
        // gets with the same id still collide.
        std::set<std::pair<DispId, MemberKind>> seen;
        for (const MemberInfo& member : info.members) {
            EXPECT_TRUE(seen.insert({member.id, member.kind}).second) << info.name << "." << member.name;
            if (member.kind != MemberKind::PropertyPut)
                continue;
            // A put takes the new value as its one parameter, of the property's own type. The
            // count is asserted because params[0] is read next.
            ASSERT_EQ(member.params.size(), 1u) << info.name << "." << member.name;
            EXPECT_FALSE(member.params[0].name.empty()) << info.name << "." << member.name;
            EXPECT_EQ(member.params[0].type, member.type) << info.name << "." << member.name;
            // A property may have a put without a get; where both exist, their types must agree.
            if (const MemberInfo* get = info.find(member.id, MemberKind::PropertyGet)) {
                EXPECT_EQ(get->type, member.type) << info.name << "." << member.name;
            }
        }
    }
    for (const CoClassInfo& cls : library->classes) {
        EXPECT_TRUE(identifiers.insert(cls.clsid).second) << cls.name << " shares an identifier";
        // A class Dial in a library Gauges must have the ProgID Gauges.Dial.
        EXPECT_EQ(cls.progId, library->name + "." + cls.name);
        const TypeInfo* defaultInterface = library->interfaceById(cls.defaultInterface);
        ASSERT_NE(defaultInterface, nullptr) << cls.name << " names no default interface of its library";
        EXPECT_TRUE(defaultInterface->flags & kTypeDual) << defaultInterface->name;
        // A default-constructed Guid means that the class declares no event interface, so there is
        // nothing to look up.
        if (cls.defaultSource != Guid{}) {
            const TypeInfo* source = library->interfaceById(cls.defaultSource);
            ASSERT_NE(source, nullptr) << cls.name << " names no default source of its library";
            EXPECT_FALSE(source->flags & kTypeDual) << source->name << " must be dispatch-only";
        }
        // The rule runs one way: a control class requires the flag on its library, but a flagged
        // library without a control class is not reported.
        if (cls.flags & kTypeControl) {
            EXPECT_TRUE(library->flags & kLibControl) << "a library of controls is flagged as one";
        }
    }
}

TEST_P(ComponentContract, RegistersEveryClassAndUnregistersIt) {
    const Registry registry;
    const std::optional<TypeLibraryEntry> lib = registry.findTypeLibrary(library->libId);
    ASSERT_TRUE(lib);
    // The whole entry is compared, including the path, so the component must record itself under
    // exactly the absolute path it was loaded from.
    EXPECT_EQ(*lib, (TypeLibraryEntry{library->libId, library->name, library->majorVersion,
                                      library->minorVersion, library->lcid, GetParam()}));
    for (const CoClassInfo& cls : library->classes) {
        const std::optional<ClassEntry> entry = registry.findClassByProgId(cls.progId);
        ASSERT_TRUE(entry) << cls.progId;
        EXPECT_EQ(*entry,
                  (ClassEntry{cls.clsid, cls.progId, GetParam(), (cls.flags & kTypeControl) != 0,
                              library->libId, library->majorVersion, library->minorVersion, library->lcid}));
    }
    // Undoes what SetUp registered. The Registry object made at the top is asked again afterwards,
    // so its lookups must show the change.
    ASSERT_EQ(module->unregisterServer(), HResult::Ok);
    for (const CoClassInfo& cls : library->classes)
        EXPECT_FALSE(registry.findClass(cls.clsid)) << cls.progId;
    EXPECT_FALSE(registry.findTypeLibrary(library->libId));
}

TEST_P(ComponentContract, ClassObjectRefusesAnUnknownClass) {
    void* object = nullptr;
    // The library's own identifier serves as the unknown class: it is a real identifier, and
    // TypeLibraryIsConsistent makes sure that no class shares it.
    EXPECT_EQ(module->getClassObject(&library->libId, &IClassFactory::iid, &object),
              HResult::ClassNotAvailable);
    EXPECT_EQ(object, nullptr);
}

TEST_P(ComponentContract, EveryPropertyGetsAndPutsThroughTheDefaultInterface) {
    for (const CoClassInfo& cls : library->classes) {
        SCOPED_TRACE(cls.progId);
        // The pointers are local to the loop body, so the instance is released before the next
        // class is tried and before the final canUnloadNow.
        ComPtr<IUnknown> object = createInstance<IUnknown>(cls.progId);
        ASSERT_TRUE(object);
        EXPECT_EQ(module->canUnloadNow(), HResult::False) << "a live instance keeps the file in use";
        ComPtr<IDispatch> dispatch = object.as<IDispatch>();
        ASSERT_TRUE(dispatch) << "no IDispatch";
        ComPtr<IUnknown> byDefaultIid;
        EXPECT_EQ(object->queryInterface(cls.defaultInterface, byDefaultIid.putVoid()), HResult::Ok);
        ASSERT_NE(dispatch->typeInfo(), nullptr);
        EXPECT_EQ(dispatch->typeInfo()->iid, cls.defaultInterface);
        for (const MemberInfo& member : dispatch->typeInfo()->members) {
            SCOPED_TRACE(member.name);
            // Names are looked up without regard to case, so the upper-case form must give the
            // same id.
            EXPECT_EQ(dispatch->idOfName(upper(member.name)), member.id);
            if (member.kind != MemberKind::PropertyGet)
                continue;
            const Variant value = getProperty(dispatch.get(), member.id);
            // A member declared as Empty promises no particular type, so its value is not compared
            // with one.
            if (member.type != VariantType::Empty) {
                EXPECT_EQ(value.type(), member.type);
            }
            if (!dispatch->typeInfo()->find(member.id, MemberKind::PropertyPut))
                continue;
            // Putting back the value just read needs no knowledge of which values the property
            // accepts, and it must leave the property as it was.
            putProperty(dispatch.get(), member.id, value);
            EXPECT_EQ(getProperty(dispatch.get(), member.id), value)
                << "a put of the current value changes it";
        }
        EXPECT_EQ(dispatch->idOfName("NoSuchMemberAnywhere"), kDispIdUnknown);
        // An instance is not its own class factory, which makes IClassFactory a known interface
        // that it has to refuse.
        ComPtr<IUnknown> none;
        EXPECT_EQ(object->queryInterface(IClassFactory::iid, none.putVoid()), HResult::NoInterface);
    }
    EXPECT_EQ(module->canUnloadNow(), HResult::Ok) << "every instance is gone";
}

TEST_P(ComponentContract, RaisesItsEventsToAnAdvisedSink) {
    for (const CoClassInfo& cls : library->classes) {
        SCOPED_TRACE(cls.progId);
        if (cls.defaultSource == Guid{})
            continue;
        const TypeInfo* source = library->interfaceById(cls.defaultSource);
        ASSERT_NE(source, nullptr);
        ComPtr<IUnknown> object = createInstance<IUnknown>(cls.progId);
        // The sink counts into this variable, so it is declared first and outlives the local
        // pointer to the sink.
        int count = 0;
        ComPtr<EventSink> sink = countingSink(source, count);
        const std::uint32_t cookie = advise(object.get(), cls.defaultSource, sink.get());
        EXPECT_GT(cookie, 0u);
        const int provoked = provokeEvents(object.get());
        // Zero means that the object offers neither control interface, or that its centre is no
        // hit; then no event can be demanded. Otherwise at least one is expected, not an exact
        // number, since a single drag may raise several.
        if (provoked > 0) {
            EXPECT_GE(count, 1) << provoked << " provocations raised no event";
        }
        // The same provocation is repeated after unadvise, so a count that stays put shows that
        // the sink was disconnected.
        const int before = count;
        unadvise(object.get(), cls.defaultSource, cookie);
        provokeEvents(object.get());
        EXPECT_EQ(count, before) << "an unadvised sink hears nothing";
    }
}

// What a user would do to a control: press on a windowless one, or drag with the left button from
// near the top-left corner of a windowed one. Returns how many provocations were made.
int ComponentContract::provokeEvents(IUnknown* object) {
    int provocations = 0;
    if (ComPtr<IWindowlessControl> windowless = ComPtr<IUnknown>(object).as<IWindowlessControl>()) {
        // The site is local to this block, so it has to be taken away again below; the control
        // would otherwise be left with a pointer to a destroyed object.
        NullSite site;
        windowless->setSite(&site);
        const QRectF bounds(0, 0, 32, 32);
        QImage canvas(32, 32, QImage::Format_RGB32);
        QPainter painter(&canvas);
        windowless->draw(painter, bounds);
        // The press goes to the centre, (16, 16), and only if the control counts that point as its
        // own. One that is transparent there is not provoked.
        if (windowless->hitTest(bounds.center(), bounds)) {
            windowless->mousePress(1, 0, bounds.center());
            ++provocations;
        }
        windowless->setSite(nullptr);
    }
    // Not an alternative to the block above: an object with both interfaces is provoked through
    // each, and the result can be 2.
    if (ComPtr<IControlWindow> windowed = ComPtr<IUnknown>(object).as<IControlWindow>()) {
        QWidget* window = windowed->window();
        EXPECT_NE(window, nullptr);
        if (!window)
            return provocations;
        window->show();
        // The native window behind windowHandle exists only once the widget has been shown, and it
        // should be on screen before input is sent to it.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(window));
        const QPoint start(5, 5);
        // The drag runs from (5, 5) to (8, 5). Sent to the native window, the events are passed on
        // by Qt to whichever child widget lies at that point.
        QTest::mousePress(window->windowHandle(), Qt::LeftButton, {}, start);
        QTest::mouseMove(window->windowHandle(), start + QPoint(3, 0));
        QTest::mouseRelease(window->windowHandle(), Qt::LeftButton, {}, start + QPoint(3, 0));
        window->hide();
        ++provocations;
    }
    return provocations;
}

// An empty folder gives the parameterised suite no cases at all, so this plain test is the one
// that reports it.
TEST(ComponentFolder, HoldsComponents) {
    EXPECT_FALSE(componentFiles().empty()) << "no *.ocx in " << applicationFolder();
}

INSTANTIATE_TEST_SUITE_P(AppFolder, ComponentContract, testing::ValuesIn(componentFiles()),
                         [](const testing::TestParamInfo<std::string>& info) {
                             // The file name without its extension becomes part of the test name.
                             // GoogleTest accepts only letters, digits and underscores there and
                             // needs the names to be unique, so component files must be named
                             // accordingly.
                             return std::filesystem::path(info.param).stem().string();
                         });

} // namespace

// Listing the tests (ctest's discovery, which runs without a display) needs no application.
int main(int argc, char** argv) {
    // Has to come first: it parses the flag tested below and removes GoogleTest's own arguments
    // before Qt sees the rest.
    testing::InitGoogleTest(&argc, argv);
    if (GTEST_FLAG_GET(list_tests))
        return RUN_ALL_TESTS();
    // Widgets need a living application object, and this one stays until the tests have returned.
    QApplication application(argc, argv);
    return RUN_ALL_TESTS();
}
