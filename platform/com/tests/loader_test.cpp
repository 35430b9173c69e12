/*
 * Drives a real component file through registration, creation by name, property access, events and
 * unloading. The fixture registers the component before each test. Tests then create objects from
 * it, call its exports directly, or point its registry entry at a wrong file and read the
 * resulting error. The unload test counts on no object or lock being left over from earlier tests,
 * so every test has to release what it creates.
 */
#include "cmake/testenv/testfiles.h"
#include "platform/com/classfactory.h"
#include "platform/com/componentloader.h"
#include "platform/com/eventsink.h"
#include "platform/com/propertyaccess.h"
#include "platform/com/tests/errorof.h"
#include "platform/com/tests/tallyids.h"
#include "platform/com/tests/tempregistry.h"
#include "platform/com/typeinfo.h"
#include "platform/runtime/programfolder.h"
#include "platform/runtime/runtimeerror.h"
#include "platform/runtime/tests/namedcase.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>

namespace testfiles = brellix::testfiles;

using namespace platform::com;
using comtest::errorOf;
using platform::ErrorKind;
using platform::RuntimeError;
using platform::Variant;
using testing::HasSubstr;

namespace {

// Goes by the file's path and not through the registry, so the exports can be called before the
// class is registered, as SetUp does.
const ComponentModule& tally() {
    return loadComponent(testfiles::tallyComponent);
}

class LoaderTest : public testing::Test {
protected:
    // An ASSERT that fails in SetUp keeps the test body from running, so the bodies can take the
    // class and its library as registered.
    void SetUp() override { ASSERT_EQ(tally().registerServer(), HResult::Ok); }

    // As a member it is constructed before SetUp registers the component and destroyed after the
    // test body has finished. Its dataHome() is also the folder where tests place files of their
    // own.
    TempRegistry mTemp;
};

TEST_F(LoaderTest, RegistrationRecordsClassAndLibraryAndUnregistrationRemovesThem) {
    const std::optional<ClassEntry> entry = Registry().findClass(tally::kClsid);
    ASSERT_TRUE(entry);
    EXPECT_EQ(entry->progId, "Comtally.tally");
    // The entry holds an absolute, normalised path, so it does not depend on the folder the
    // registering program ran in.
    EXPECT_EQ(entry->file, std::filesystem::absolute(testfiles::tallyComponent).lexically_normal().string());
    EXPECT_TRUE(entry->control);
    EXPECT_EQ(entry->typeLibrary, tally::kLibId);
    ASSERT_TRUE(Registry().findTypeLibrary(tally::kLibId));
    EXPECT_EQ(Registry().findTypeLibrary(tally::kLibId)->name, "Comtally");

    ASSERT_EQ(tally().unregisterServer(), HResult::Ok);
    // A new Registry is made for the check, so nothing read before the unregistration can answer.
    EXPECT_FALSE(Registry().findClass(tally::kClsid));
    EXPECT_FALSE(Registry().findTypeLibrary(tally::kLibId));
}

TEST_F(LoaderTest, CreatesByProgIdAndByClassIdentifier) {
    // createInstance takes either a ProgId or the identifier in its braced text form.
    for (const std::string& name : {std::string("Comtally.tally"), tally::kClsid.toString()}) {
        ComPtr<IDispatch> object = createInstance<IDispatch>(name);
        ASSERT_TRUE(object) << name;
        EXPECT_EQ(object->typeInfo()->iid, tally::kDefaultIid);
        EXPECT_TRUE(object.as<IUnknown>());
        // The object must not answer for its factory's interface; as() gives an empty pointer for
        // an interface the object lacks.
        EXPECT_FALSE(object.as<IClassFactory>());
    }
}

TEST_F(LoaderTest, AnUnregisteredClassNamesTheCommandThatRegistersIt) {
    ASSERT_EQ(tally().unregisterServer(), HResult::Ok);
    const std::string message =
        errorOf([] { createInstance<IDispatch>("Comtally.tally"); }, ErrorKind::ClassNotRegistered);
    // The registry no longer has the class, so the file named in the hint has to come from
    // somewhere other than its entry.
    EXPECT_THAT(message, HasSubstr("Class Comtally.tally is not registered"));
    EXPECT_THAT(message, HasSubstr("brellix-regsvr "));
    EXPECT_THAT(message, HasSubstr("/Comtally.ocx"));
}

TEST_F(LoaderTest, AMissingFileIsNamed) {
    ClassEntry entry = *Registry().findClass(tally::kClsid);
    entry.file = mTemp.dataHome() + "/gone/Comtally.ocx";
    // Registering the same class identifier again replaces the entry, so the lookup that follows
    // sees only the changed path.
    Registry().registerClass(entry);
    // Creation by name reports ClassNotRegistered even though the class has an entry, because the
    // entry leads to no usable component. Loading a missing path directly gives FileNotFound.
    const std::string message =
        errorOf([] { createInstance<IDispatch>("Comtally.tally"); }, ErrorKind::ClassNotRegistered);
    EXPECT_THAT(message, HasSubstr(entry.file));
    EXPECT_THAT(message, HasSubstr("does not exist"));
}

TEST_F(LoaderTest, AFileWithoutExportsIsNamed) {
    ClassEntry entry = *Registry().findClass(tally::kClsid);
    entry.file = testfiles::noExportsLibrary;
    Registry().registerClass(entry);
    const std::string message =
        errorOf([] { createInstance<IDispatch>("Comtally.tally"); }, ErrorKind::ClassNotRegistered);
    EXPECT_THAT(message, HasSubstr(testfiles::noExportsLibrary));
    EXPECT_THAT(message, HasSubstr("DllRegisterServer"));
    // The same file loaded directly is a BadFileFormat. errorOf checks the kind itself; the
    // comparison here only adds that the message is not empty.
    EXPECT_EQ(errorOf([] { loadComponent(testfiles::noExportsLibrary); }, ErrorKind::BadFileFormat).empty(),
              false);
    EXPECT_THAT(errorOf([] { loadComponent("/nonexistent/x.ocx"); }, ErrorKind::FileNotFound),
                HasSubstr("/nonexistent/x.ocx"));
}

struct NotAComponent : platform::testing::NamedCase {
    // A part of the message expected for this kind of file.
    const char* reason;
    // Makes the file the registry is to name, in folder.
    std::function<std::string(const std::string& folder)> make;
};

// Takes WithParamInterface and not TestWithParam, which would bring in a second testing::Test base
// beside the one LoaderTest has.
class LoaderNotAComponent : public LoaderTest, public testing::WithParamInterface<NotAComponent> {};

// The registry names the wrong file: the hint names the class's own component, never that file.
TEST_P(LoaderNotAComponent, SaysTheRegistryNamesTheWrongFile) {
    ClassEntry entry = *Registry().findClass(tally::kClsid);
    // Runs after SetUp, so the entry being changed is the one the component itself registered.
    entry.file = GetParam().make(mTemp.dataHome());
    Registry().registerClass(entry);
    const std::string message =
        errorOf([] { createInstance<IDispatch>("Comtally.tally"); }, ErrorKind::ClassNotRegistered);
    EXPECT_THAT(message, HasSubstr(entry.file));
    EXPECT_THAT(message, HasSubstr(GetParam().reason));
    EXPECT_THAT(message,
                HasSubstr("the registry names this file for the class, so it names the wrong file: run "
                          "\"brellix-regsvr " +
                          platform::programFolder().string() + "/Comtally.ocx\""));
    // For the file passwd the message must not hold "brellix-regsvr", the program folder and
    // "/passwd" in a row, as that would tell the user to register the wrong file.
    EXPECT_THAT(message, testing::Not(HasSubstr("brellix-regsvr " + platform::programFolder().string() + "/" +
                                                std::filesystem::path(entry.file).filename().string())));
}

INSTANTIATE_TEST_SUITE_P(
    Files, LoaderNotAComponent,
    testing::Values(NotAComponent{"ASharedLibraryWithoutExports", "lacks the export DllRegisterServer",
                                  [](const std::string&) {
                                      // Uses a library that is there already and so ignores the
                                      // folder.
                                      return std::string(testfiles::noExportsLibrary);
                                  }},
                    // A program of the test's own, named as the system's password tool is.
                    NotAComponent{"AProgram", "is no component file: it lacks the export DllRegisterServer",
                                  [](const std::string& folder) {
                                      const std::string file = folder + "/passwd";
                                      // On Linux /proc/self/exe leads to the running program, so
                                      // the copy is this test's own executable, whatever it is
                                      // called and wherever it was built.
                                      std::filesystem::copy_file("/proc/self/exe", file);
                                      return file;
                                  }},
                    NotAComponent{"AText", "cannot be loaded",
                                  [](const std::string& folder) {
                                      // The temporary stream is closed at the end of the
                                      // statement, so the text is on disk before the path is
                                      // returned.
                                      std::ofstream(folder + "/notes.txt") << "not a program\n";
                                      return folder + "/notes.txt";
                                  }},
                    NotAComponent{"AFolder", "is not a regular file",
                                  [](const std::string& folder) {
                                      // The name ends in .ocx as a component's does, so only the
                                      // check for a regular file can refuse it.
                                      std::filesystem::create_directory(folder + "/Folder.ocx");
                                      return folder + "/Folder.ocx";
                                  }}),
    platform::testing::caseName);

TEST_F(LoaderTest, TheClassObjectRefusesAnUnknownClass) {
    // Starts as a non-null value so that the last check proves the call itself wrote null on
    // failure.
    void* object = reinterpret_cast<void*>(1);
    // A well-formed identifier that belongs to the type library and to no class.
    const Guid unknown = tally::kLibId;
    EXPECT_EQ(tally().getClassObject(&unknown, &IClassFactory::iid, &object), HResult::ClassNotAvailable);
    EXPECT_EQ(object, nullptr);
}

TEST_F(LoaderTest, CanUnloadOnlyWithoutInstancesAndLocks) {
    // Holds only if nothing from an earlier test is still alive in this process.
    EXPECT_EQ(tally().canUnloadNow(), HResult::Ok);
    ComPtr<IClassFactory> factory;
    ASSERT_EQ(tally().getClassObject(&tally::kClsid, &IClassFactory::iid, factory.putVoid()), HResult::Ok);
    EXPECT_EQ(tally().canUnloadNow(), HResult::Ok) << "a factory alone keeps nothing";
    ComPtr<IDispatch> first;
    ComPtr<IDispatch> second;
    ASSERT_EQ(factory->createInstance(nullptr, IDispatch::iid, first.putVoid()), HResult::Ok);
    ASSERT_EQ(factory->createInstance(nullptr, IDispatch::iid, second.putVoid()), HResult::Ok);
    EXPECT_NE(first.get(), second.get());
    EXPECT_EQ(tally().canUnloadNow(), HResult::False);
    // One of two instances is still alive, so the module must stay. Ok comes back only when the
    // second is released too.
    first.reset();
    EXPECT_EQ(tally().canUnloadNow(), HResult::False);
    second.reset();
    EXPECT_EQ(tally().canUnloadNow(), HResult::Ok);
    // A lock keeps the module loaded with no instance alive. Each lockServer(true) needs its
    // lockServer(false), or canUnloadNow would go on answering False in later tests.
    factory->lockServer(true);
    EXPECT_EQ(tally().canUnloadNow(), HResult::False);
    factory->lockServer(false);
    EXPECT_EQ(tally().canUnloadNow(), HResult::Ok);
}

TEST_F(LoaderTest, TheFactoryRefusesAggregationAndUnknownInterfaces) {
    ComPtr<IClassFactory> factory;
    ASSERT_EQ(tally().getClassObject(&tally::kClsid, &IClassFactory::iid, factory.putVoid()), HResult::Ok);
    ComPtr<IDispatch> object;
    // A non-null first argument asks for aggregation. The factory serves as the outer object
    // merely because it is at hand.
    EXPECT_EQ(factory->createInstance(factory.get(), IDispatch::iid, object.putVoid()),
              HResult::NoAggregation);
    EXPECT_EQ(factory->createInstance(nullptr, IClassFactory::iid, object.putVoid()), HResult::NoInterface);
    EXPECT_EQ(tally().canUnloadNow(), HResult::Ok) << "a refused instance does not stay alive";
}

TEST_F(LoaderTest, PropertiesRoundTripAndAFailedPutNamesTheMember) {
    ComPtr<IDispatch> object = createInstance<IDispatch>("Comtally.tally");
    putProperty(object.get(), tally::kCount, Variant(std::int16_t{41}));
    EXPECT_EQ(getProperty(object.get(), tally::kCount), Variant(std::int16_t{41}));
    // The value is converted to the property's 16-bit type: 2.5 comes back as 2, so a half is not
    // rounded up here.
    putProperty(object.get(), tally::kCount, Variant(2.5));
    EXPECT_EQ(getProperty(object.get(), tally::kCount), Variant(std::int16_t{2}));
    // 40000 is above 32767, the largest 16-bit signed value. The message has to give both the
    // member and the value refused.
    const std::string message = errorOf(
        [&] { putProperty(object.get(), tally::kCount, Variant(std::int32_t{40000})); }, ErrorKind::Overflow);
    EXPECT_THAT(message, HasSubstr("_tally.Count"));
    EXPECT_THAT(message, HasSubstr("40000"));
    // No member has the number 77; the message prints it as eight hex digits, 0x0000004D.
    EXPECT_THAT(errorOf([&] { getProperty(object.get(), 77); }, ErrorKind::ObjectRequired),
                HasSubstr("0x0000004D of _tally"));
}

TEST_F(LoaderTest, EventsReachEveryAdvisedSinkUntilUnadvised) {
    ComPtr<IDispatch> object = createInstance<IDispatch>("Comtally.tally");
    // Declared before the sink, whose handler holds it by reference, so that it is destroyed after
    // it.
    std::vector<std::int16_t> seen;
    const TypeLibrary& library = loadTypeLibrary(tally::kClsid);
    // The sink gets the event interface's type information, and idOfName below looks the event up
    // in it.
    ComPtr<EventSink> sink = makeComObject<EventSink>(library.interfaceById(tally::kEventIid),
                                                      [&](DispId id, std::span<DispArg> args) {
                                                          // A failed ASSERT leaves only the handler, not the
                                                          // test. It then records nothing, and the comparison
                                                          // of seen fails as well.
                                                          ASSERT_EQ(id, tally::kBumped);
                                                          ASSERT_EQ(args.size(), 1u);
                                                          EXPECT_TRUE(args[0].byRef);
                                                          seen.push_back(args[0].value.toInt16());
                                                      });
    EXPECT_EQ(sink->idOfName("bumped"), tally::kBumped);
    // The cookie identifies this connection and is needed again to end it; 0 is not a valid one.
    const std::uint32_t cookie = advise(object.get(), tally::kEventIid, sink.get());
    EXPECT_GT(cookie, 0u);
    DispArg none;
    object->invoke(tally::kBump, InvokeKind::Method, {}, nullptr, nullptr);
    object->invoke(tally::kBump, InvokeKind::Method, {}, nullptr, nullptr);
    unadvise(object.get(), tally::kEventIid, cookie);
    object->invoke(tally::kBump, InvokeKind::Method, {}, nullptr, nullptr);
    // The first two calls deliver 1 and 2. The third comes after unadvise, so it must add nothing.
    EXPECT_EQ(seen, (std::vector<std::int16_t>{1, 2}));
    // kDefaultIid is the interface of the object's own members and no source of events, so
    // connecting a sink to it is refused.
    EXPECT_THAT(
        errorOf([&] { advise(object.get(), tally::kDefaultIid, sink.get()); }, ErrorKind::ObjectRequired),
        HasSubstr(tally::kDefaultIid.toString()));
}

} // namespace
