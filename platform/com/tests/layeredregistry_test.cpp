// The per-user registry over the machine-wide ones: what a lookup finds, and where changes go.
#include "cmake/testenv/testfiles.h"
#include "platform/com/registry.h"
#include "platform/com/tests/errorof.h"
#include "platform/runtime/runtimeerror.h"
#include "platform/runtime/tests/namedcase.h"

#include <QTemporaryDir>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <sstream>

namespace testfiles = brellix::testfiles;

using namespace platform::com;

namespace {

namespace fs = std::filesystem;

// The four identifiers differ only in their first digit. Each parse result is dereferenced
// unchecked, which relies on the literals being well formed.
const Guid kSlider = *Guid::parse("{3C1C2D3E-4F50-4617-8293-A4B5C6D7E8F9}");
const Guid kOtherSlider = *Guid::parse("{4C1C2D3E-4F50-4617-8293-A4B5C6D7E8F9}");
const Guid kGlyph = *Guid::parse("{5C1C2D3E-4F50-4617-8293-A4B5C6D7E8F9}");
const Guid kLibrary = *Guid::parse("{6C1C2D3E-4F50-4617-8293-A4B5C6D7E8F9}");

// The values index kFolders and kNames, so a new or moved layer needs the same change in both
// arrays. The order is also the order of precedence, uppermost first.
enum class Layer { User, FirstMachineWide, SecondMachineWide };

// The folder in the file path is what tells entries of one class apart by layer: the user's slider
// names /home/ann/dev/Pennatrix.rangeSlider.ocx, the second machine-wide one
// /usr/lib/brellix/Pennatrix.rangeSlider.ocx. Only the path is composed; no component file is
// created.
ClassEntry classIn(Layer layer, const Guid& clsid, const std::string& progId) {
    static const char* kFolders[] = {"/home/ann/dev", "/opt/brellix/lib/brellix", "/usr/lib/brellix"};
    return {clsid, progId, std::string(kFolders[int(layer)]) + "/" + progId + ".ocx", true, kLibrary, 1,
            0,     0x409};
}

// A file that cannot be opened gives an empty string rather than an error.
std::string contents(const fs::path& file) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Each layer in a folder of its own, as the registries of a real machine are.
class LayeredRegistry {
public:
    // Only composes the path. The layer's folder may not exist yet, so a test that writes the file
    // by hand has to create the folder first.
    fs::path file(Layer layer) const {
        return fs::path(mDir.path().toStdString()) / kNames[int(layer)] / "registry";
    }
    // Opens the layer's file as the sole registry, in the place of the per-user one. Going through
    // registry() instead would send the entry to the user's file whatever the layer.
    void add(Layer layer, const ClassEntry& entry) const { Registry(file(layer)).registerClass(entry); }
    // Makes a new Registry over the same files at each call. The order of the two machine-wide
    // files matters, as the first one wins over the second.
    Registry registry() const {
        return Registry(file(Layer::User), {file(Layer::FirstMachineWide), file(Layer::SecondMachineWide)});
    }

private:
    static constexpr const char* kNames[] = {"user", "machine-1", "machine-2"};
    // Deletes the folder with everything in it on destruction, so a Registry or path taken from
    // this object is of use only while the object lives.
    QTemporaryDir mDir;
};

struct LookupCase : platform::testing::NamedCase {
    // Added in the order listed. Some rows write the lower layer first, so a lookup that merely
    // took the first or last entry written would not pass them all.
    std::vector<std::pair<Layer, ClassEntry>> entries;
    // Empty means that the lookup must find nothing.
    std::optional<ClassEntry> byClsid;  // findClass(kSlider)
    std::optional<ClassEntry> byProgId; // findClassByProgId("Pennatrix.rangeSlider")
};

class LayeredLookupTest : public testing::TestWithParam<LookupCase> {};

// No component files are made for these entries. The rule that the uppermost entry wins is thus
// checked among entries whose files are all missing, and such an entry is still returned when no
// layer has a better one.
TEST_P(LayeredLookupTest, FindsTheUppermostEntry) {
    const LayeredRegistry layers;
    for (const auto& [layer, entry] : GetParam().entries)
        layers.add(layer, entry);
    const Registry registry = layers.registry();
    EXPECT_EQ(registry.findClass(kSlider), GetParam().byClsid);
    // Asks in another letter case than the one registered, since the case of a ProgId must not
    // matter.
    EXPECT_EQ(registry.findClassByProgId("pennatrix.RANGESLIDER"), GetParam().byProgId);
}

// These constants have to stay below kLibrary and the class identifiers: classIn copies them
// during static initialisation, which runs from top to bottom within a source file.
const ClassEntry kUserSlider = classIn(Layer::User, kSlider, "Pennatrix.rangeSlider");
const ClassEntry kFirstSlider = classIn(Layer::FirstMachineWide, kSlider, "Pennatrix.rangeSlider");
const ClassEntry kSecondSlider = classIn(Layer::SecondMachineWide, kSlider, "Pennatrix.rangeSlider");
const ClassEntry kUserOtherSlider = classIn(Layer::User, kOtherSlider, "Pennatrix.rangeSlider");

// In the last row the two lookups part. The user's registry gives the ProgId to kOtherSlider, so
// the ProgId finds that class, while kSlider is still found by its identifier in the machine's
// registry.
INSTANTIATE_TEST_SUITE_P(
    Layers, LayeredLookupTest,
    testing::Values(
        LookupCase{"NowhereRegistered", {}, std::nullopt, std::nullopt},
        LookupCase{
            "OnlyMachineWide", {{Layer::SecondMachineWide, kSecondSlider}}, kSecondSlider, kSecondSlider},
        LookupCase{"UserOverridesTheMachine",
                   {{Layer::FirstMachineWide, kFirstSlider}, {Layer::User, kUserSlider}},
                   kUserSlider,
                   kUserSlider},
        LookupCase{"TheInstallationsOwnComesBeforeTheDataFolders",
                   {{Layer::SecondMachineWide, kSecondSlider}, {Layer::FirstMachineWide, kFirstSlider}},
                   kFirstSlider,
                   kFirstSlider},
        LookupCase{"AUserClassTakesOverTheProgIdOfAnotherMachineClass",
                   {{Layer::FirstMachineWide, kFirstSlider}, {Layer::User, kUserOtherSlider}},
                   kFirstSlider,
                   kUserOtherSlider}),
    platform::testing::caseName);

// Four entries go in and two come out. The machine's slider is hidden by the user's entry with the
// same identifier. The one in the second layer has an identifier of its own, but its ProgId
// differs from the user's only in letter case, and that alone hides it.
TEST(LayeredRegistryTest, ListsEveryClassOnceAsTheUppermostRegistryHasIt) {
    const LayeredRegistry layers;
    const ClassEntry glyph = classIn(Layer::FirstMachineWide, kGlyph, "Tallowmark.houseSymbol");
    layers.add(Layer::User, kUserSlider);
    layers.add(Layer::FirstMachineWide, kFirstSlider);
    layers.add(Layer::FirstMachineWide, glyph);
    layers.add(Layer::SecondMachineWide,
               classIn(Layer::SecondMachineWide, kOtherSlider, "PENNATRIX.rangeslider"));
    std::vector<ClassEntry> classes = layers.registry().classes();
    // Sorted so that the comparison does not depend on the order in which classes() lists the
    // layers.
    std::sort(classes.begin(), classes.end(),
              [](const auto& a, const auto& b) { return a.progId < b.progId; });
    EXPECT_EQ(classes, (std::vector<ClassEntry>{kUserSlider, glyph}));
}

TEST(LayeredRegistryTest, TypeLibrariesOfTheUserHideTheMachines) {
    const LayeredRegistry layers;
    const TypeLibraryEntry mine{kLibrary, "Pennatrix", 1, 0, 0x409, "/home/ann/dev/Pennatrix.ocx"};
    const TypeLibraryEntry machines{kLibrary, "Pennatrix", 1, 0, 0x409, "/usr/lib/brellix/Pennatrix.ocx"};
    // Written through a Registry on that one file, as the layered one would put it into the user's
    // file.
    Registry(layers.file(Layer::SecondMachineWide)).registerTypeLibrary(machines);
    EXPECT_EQ(layers.registry().findTypeLibrary(kLibrary), machines);
    Registry(layers.file(Layer::User)).registerTypeLibrary(mine);
    EXPECT_EQ(layers.registry().findTypeLibrary(kLibrary), mine);
    // The listing follows the lookup: one entry for the library identifier, the user's.
    EXPECT_EQ(layers.registry().typeLibraries(), std::vector<TypeLibraryEntry>{mine});
}

TEST(LayeredRegistryTest, ChangesReachThePerUserFileOnly) {
    const LayeredRegistry layers;
    layers.add(Layer::FirstMachineWide, kFirstSlider);
    // Taken before the layered registry makes any change, to be compared with the file's text at
    // the end.
    const std::string machineBefore = contents(layers.file(Layer::FirstMachineWide));

    Registry registry = layers.registry();
    registry.registerClass(kUserSlider);
    // Reads the user's file alone, so an entry that went to another layer would not be found.
    EXPECT_EQ(Registry(layers.file(Layer::User)).findClass(kSlider), kUserSlider);
    // The first call removes the user's entry and returns true. The second finds the class only in
    // a machine-wide file, which it may not change, and so returns false.
    EXPECT_TRUE(registry.unregisterClass(kSlider));
    EXPECT_FALSE(registry.unregisterClass(kSlider)) << "a machine-wide class cannot be unregistered per user";
    EXPECT_EQ(registry.findClass(kSlider), kFirstSlider) << "the machine's class shows again";
    EXPECT_EQ(contents(layers.file(Layer::FirstMachineWide)), machineBefore);
    // Neither lookups nor changes may create the file of a layer that has none.
    EXPECT_FALSE(fs::exists(layers.file(Layer::SecondMachineWide)));
}

TEST(LayeredRegistryTest, ADamagedMachineWideRegistryIsNamed) {
    const LayeredRegistry layers;
    // An ofstream creates no folders and reports no error here. Without this line nothing would be
    // written, and the layer would count as absent rather than damaged.
    fs::create_directories(layers.file(Layer::SecondMachineWide).parent_path());
    std::ofstream(layers.file(Layer::SecondMachineWide)) << "{ not a registry";
    // The other two layers have no file at all, which counts as an empty registry; only the
    // unreadable one makes the lookup throw.
    EXPECT_THAT(
        comtest::errorOf([&] { layers.registry().findClass(kSlider); }, platform::ErrorKind::BadFileFormat),
        testing::HasSubstr(layers.file(Layer::SecondMachineWide).string()))
        << "a damaged registry was read as empty";
}

TEST(LayeredRegistryTest, ALookupTheUserAnswersReadsNoRegistryBelow) {
    const LayeredRegistry layers;
    const TypeLibraryEntry mine{kLibrary, "Pennatrix", 1, 0, 0x409, testfiles::tallyComponent};
    ClassEntry userSlider = kUserSlider;
    // The file has to exist: an entry whose file is gone would send the lookup on to the layers
    // below, where the damaged registry lies.
    userSlider.file = testfiles::tallyComponent;
    layers.add(Layer::User, userSlider);
    Registry(layers.file(Layer::User)).registerTypeLibrary(mine);
    fs::create_directories(layers.file(Layer::FirstMachineWide).parent_path());
    std::ofstream(layers.file(Layer::FirstMachineWide)) << "{ not a registry";
    const Registry registry = layers.registry();
    EXPECT_EQ(registry.findClass(kSlider), userSlider);
    EXPECT_EQ(registry.findTypeLibrary(kLibrary), mine);
}

// An entry whose component file exists, in the folder of the layer's registry.
ClassEntry liveIn(const LayeredRegistry& layers, Layer layer, const Guid& clsid, const std::string& progId) {
    // Takes all fields but the file from classIn. The entry is only returned, so the caller still
    // has to register it.
    ClassEntry entry = classIn(layer, clsid, progId);
    entry.file = (layers.file(layer).parent_path() / (progId + ".ocx")).string();
    fs::create_directories(layers.file(layer).parent_path());
    // Needs the folder made just before. copy_file throws when the target exists, so a layer can
    // take a given ProgId only once per test.
    fs::copy_file(testfiles::tallyComponent, entry.file);
    return entry;
}

TEST(LayeredRegistryTest, AUserEntryWhoseFileIsGoneDoesNotHideTheMachines) {
    const LayeredRegistry layers;
    const ClassEntry machines = liveIn(layers, Layer::SecondMachineWide, kSlider, "Pennatrix.rangeSlider");
    layers.add(Layer::SecondMachineWide, machines);
    // The test relies on /home/ann/dev/Pennatrix.rangeSlider.ocx not existing on the machine it
    // runs on.
    layers.add(Layer::User, kUserSlider);
    const TypeLibraryEntry gone{kLibrary, "Pennatrix", 1, 0, 0x409, kUserSlider.file};
    const TypeLibraryEntry machinesLibrary{kLibrary, "Pennatrix", 1, 0, 0x409, machines.file};
    Registry(layers.file(Layer::User)).registerTypeLibrary(gone);
    Registry(layers.file(Layer::SecondMachineWide)).registerTypeLibrary(machinesLibrary);
    const Registry registry = layers.registry();
    // The user's entries are passed over in all three lookups, by class, by ProgId and by library,
    // because the layer below names a file that exists.
    EXPECT_EQ(registry.findClass(kSlider), machines);
    EXPECT_EQ(registry.findClassByProgId("Pennatrix.rangeSlider"), machines);
    EXPECT_EQ(registry.findTypeLibrary(kLibrary), machinesLibrary);
}

TEST(LayeredRegistryTest, AMachineWideRegistryNamesItsFilesRelativeToItself) {
    const LayeredRegistry layers;
    const ClassEntry installed = liveIn(layers, Layer::FirstMachineWide, kSlider, "Pennatrix.rangeSlider");
    // In this mode the path is stored relative to the registry's folder. The component lies beside
    // the registry, so just its file name remains.
    Registry(layers.file(Layer::FirstMachineWide), Registry::Paths::RelativeToItself)
        .registerClass(installed);
    EXPECT_THAT(contents(layers.file(Layer::FirstMachineWide)),
                testing::HasSubstr("\"File\": \"Pennatrix.rangeSlider.ocx\""));
    // A Registry opened without that mode still gives back the absolute path, so a relative name
    // is resolved on reading against the folder of the file that holds it.
    EXPECT_EQ(layers.registry().findClass(kSlider), installed);

    // The whole installation copied: the copy's registry names the copy's file.
    const fs::path copy = fs::path(layers.file(Layer::User).parent_path().parent_path()) / "copy";
    // Without options fs::copy takes the files directly in the folder and no subfolders, which is
    // enough as registry and component lie side by side.
    fs::copy(layers.file(Layer::FirstMachineWide).parent_path(), copy);
    ClassEntry copied = installed;
    copied.file = (copy / "Pennatrix.rangeSlider.ocx").string();
    // The user's layer has no file in this test, so the answer can only come from the copy.
    EXPECT_EQ(Registry(layers.file(Layer::User), {copy / "registry"}).findClass(kSlider), copied);
}

TEST(LayeredRegistryTest, ThePerUserRegistryKeepsAbsolutePaths) {
    const LayeredRegistry layers;
    layers.add(Layer::User, kUserSlider);
    EXPECT_THAT(contents(layers.file(Layer::User)),
                testing::HasSubstr("\"File\": \"" + kUserSlider.file + "\""));
}

// Damage that makes a layer unreadable, done to the layer's registry file.
struct Damage : platform::testing::NamedCase {
    // Called when the registry's folder exists but the registry file does not, so each damage
    // creates the file, or whatever takes its place, itself.
    std::function<void(const fs::path& registry)> make;
    // A part of the expected message, long enough to tell this damage from the others.
    const char* reason;
};

class DamagedLayerTest : public testing::TestWithParam<Damage> {};

// Puts the damage in the user's layer, the first one consulted, and the answer in the lowest one.
TEST_P(DamagedLayerTest, DoesNotStopALookupAnotherLayerAnswers) {
    const LayeredRegistry layers;
    const ClassEntry machines = liveIn(layers, Layer::SecondMachineWide, kSlider, "Pennatrix.rangeSlider");
    layers.add(Layer::SecondMachineWide, machines);
    fs::create_directories(layers.file(Layer::User).parent_path());
    GetParam().make(layers.file(Layer::User));
    const Registry registry = layers.registry();
    EXPECT_EQ(registry.findClass(kSlider), machines);
    EXPECT_EQ(registry.findClassByProgId("Pennatrix.rangeSlider"), machines);
}

// The readable user's layer lacks kOtherSlider, and the damaged layer might have it. The lookup
// must therefore throw instead of reporting that the class is not registered.
TEST_P(DamagedLayerTest, IsNamedWithWhatIsWrongWhenNoOtherLayerAnswers) {
    const LayeredRegistry layers;
    layers.add(Layer::User, kUserSlider);
    fs::create_directories(layers.file(Layer::FirstMachineWide).parent_path());
    GetParam().make(layers.file(Layer::FirstMachineWide));
    const fs::path registryFile = layers.file(Layer::FirstMachineWide);
    // Unlike errorOf this leaves the error's kind unchecked. When nothing is thrown, the text "no
    // error" fails the checks below and shows up in their output.
    const std::string message = [&] {
        try {
            layers.registry().findClass(kOtherSlider);
        } catch (const platform::RuntimeError& e) {
            return std::string(e.what());
        }
        return std::string("no error");
    }();
    EXPECT_THAT(message, testing::HasSubstr("The component registry " + registryFile.string()));
    EXPECT_THAT(message, testing::HasSubstr(GetParam().reason));
    EXPECT_THAT(message,
                testing::HasSubstr("no other component registry has the class " + kOtherSlider.toString()));
}

// The stream is closed before the function returns, so a caller can resize the file or change its
// mode right after.
void writeText(const fs::path& file, const std::string& text) {
    std::ofstream(file) << text;
}

INSTANTIATE_TEST_SUITE_P(
    Damages, DamagedLayerTest,
    testing::Values(
        Damage{"NotJson", [](const fs::path& f) { writeText(f, "{ not a registry"); },
               "is damaged (unterminated object"},
        Damage{"NotAnObject", [](const fs::path& f) { writeText(f, "[1, 2]"); },
               "is damaged (it holds no JSON object)"},
        // Sparse: three gigabytes that take no room, and would take seconds and gigabytes to read.
        Damage{
            "FarTooLarge",
            [](const fs::path& f) {
                // Valid JSON for an empty registry, so that the size is the only thing wrong.
                writeText(f, "{}");
                fs::resize_file(f, 3'000'000'000);
            },
            "is not read: it holds more than 1048576 bytes, the most a registry may hold (3000000000 bytes)"},
        Damage{"WritableByOthers",
               [](const fs::path& f) {
                   writeText(f, "{}");
                   // Mode 0646 lets others write but the group only read, hence a message that
                   // speaks of others alone. Set explicitly after writing, because the mode of a
                   // new file depends on the umask.
                   fs::permissions(f, fs::perms(0646));
               },
               "is not read: it can be written by others (mode 0646); run \"chmod go-w"},
        Damage{"InAFolderOthersCanWrite",
               [](const fs::path& f) {
                   writeText(f, "{}");
                   // Here the folder is at fault and not the file in it: whoever can write to the
                   // folder can replace the registry.
                   fs::permissions(f.parent_path(), fs::perms(0777));
               },
               "can be written by its group and others (mode 0777)"},
        Damage{"NotARegularFile", [](const fs::path& f) { fs::create_directory(f); },
               "is not a regular file; remove it and register the components again"}),
    platform::testing::caseName);

} // namespace
