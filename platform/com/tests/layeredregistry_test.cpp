// The per-user registry over the machine-wide ones: what a lookup finds, and where changes go.
#include "platform/com/registry.h"
#include "platform/com/tests/errorof.h"
#include "platform/runtime/runtimeerror.h"
#include "platform/runtime/tests/namedcase.h"

#include <QTemporaryDir>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

using namespace platform::com;

namespace {

namespace fs = std::filesystem;

const Guid kSlider = *Guid::parse("{3C1C2D3E-4F50-4617-8293-A4B5C6D7E8F9}");
const Guid kOtherSlider = *Guid::parse("{4C1C2D3E-4F50-4617-8293-A4B5C6D7E8F9}");
const Guid kGlyph = *Guid::parse("{5C1C2D3E-4F50-4617-8293-A4B5C6D7E8F9}");
const Guid kLibrary = *Guid::parse("{6C1C2D3E-4F50-4617-8293-A4B5C6D7E8F9}");

enum class Layer { User, FirstMachineWide, SecondMachineWide };

ClassEntry classIn(Layer layer, const Guid& clsid, const std::string& progId) {
    static const char* kFolders[] = {"/home/ann/dev", "/opt/brellix/lib/brellix", "/usr/lib/brellix"};
    return {clsid, progId, std::string(kFolders[int(layer)]) + "/" + progId + ".ocx", true, kLibrary, 1,
            0,     0x409};
}

std::string contents(const fs::path& file) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

class LayeredRegistry {
public:
    fs::path file(Layer layer) const { return fs::path(mDir.path().toStdString()) / kNames[int(layer)]; }
    void add(Layer layer, const ClassEntry& entry) const { Registry(file(layer)).registerClass(entry); }
    Registry registry() const {
        return Registry(file(Layer::User), {file(Layer::FirstMachineWide), file(Layer::SecondMachineWide)});
    }

private:
    static constexpr const char* kNames[] = {"user", "machine-1", "machine-2"};
    QTemporaryDir mDir;
};

struct LookupCase : platform::testing::NamedCase {
    std::vector<std::pair<Layer, ClassEntry>> entries;
    std::optional<ClassEntry> byClsid;  // findClass(kSlider)
    std::optional<ClassEntry> byProgId; // findClassByProgId("Pennatrix.rangeSlider")
};

class LayeredLookupTest : public testing::TestWithParam<LookupCase> {};

TEST_P(LayeredLookupTest, FindsTheUppermostEntry) {
    const LayeredRegistry layers;
    for (const auto& [layer, entry] : GetParam().entries)
        layers.add(layer, entry);
    const Registry registry = layers.registry();
    EXPECT_EQ(registry.findClass(kSlider), GetParam().byClsid);
    EXPECT_EQ(registry.findClassByProgId("pennatrix.RANGESLIDER"), GetParam().byProgId);
}

const ClassEntry kUserSlider = classIn(Layer::User, kSlider, "Pennatrix.rangeSlider");
const ClassEntry kFirstSlider = classIn(Layer::FirstMachineWide, kSlider, "Pennatrix.rangeSlider");
const ClassEntry kSecondSlider = classIn(Layer::SecondMachineWide, kSlider, "Pennatrix.rangeSlider");
const ClassEntry kUserOtherSlider = classIn(Layer::User, kOtherSlider, "Pennatrix.rangeSlider");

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

TEST(LayeredRegistryTest, ListsEveryClassOnceAsTheUppermostRegistryHasIt) {
    const LayeredRegistry layers;
    const ClassEntry glyph = classIn(Layer::FirstMachineWide, kGlyph, "Tallowmark.houseSymbol");
    layers.add(Layer::User, kUserSlider);
    layers.add(Layer::FirstMachineWide, kFirstSlider);
    layers.add(Layer::FirstMachineWide, glyph);
    layers.add(Layer::SecondMachineWide,
               classIn(Layer::SecondMachineWide, kOtherSlider, "PENNATRIX.rangeslider"));
    std::vector<ClassEntry> classes = layers.registry().classes();
    std::sort(classes.begin(), classes.end(),
              [](const auto& a, const auto& b) { return a.progId < b.progId; });
    EXPECT_EQ(classes, (std::vector<ClassEntry>{kUserSlider, glyph}));
}

TEST(LayeredRegistryTest, TypeLibrariesOfTheUserHideTheMachines) {
    const LayeredRegistry layers;
    const TypeLibraryEntry mine{kLibrary, "Pennatrix", 1, 0, 0x409, "/home/ann/dev/Pennatrix.ocx"};
    const TypeLibraryEntry machines{kLibrary, "Pennatrix", 1, 0, 0x409, "/usr/lib/brellix/Pennatrix.ocx"};
    Registry(layers.file(Layer::SecondMachineWide)).registerTypeLibrary(machines);
    EXPECT_EQ(layers.registry().findTypeLibrary(kLibrary), machines);
    Registry(layers.file(Layer::User)).registerTypeLibrary(mine);
    EXPECT_EQ(layers.registry().findTypeLibrary(kLibrary), mine);
    EXPECT_EQ(layers.registry().typeLibraries(), std::vector<TypeLibraryEntry>{mine});
}

TEST(LayeredRegistryTest, ChangesReachThePerUserFileOnly) {
    const LayeredRegistry layers;
    layers.add(Layer::FirstMachineWide, kFirstSlider);
    const std::string machineBefore = contents(layers.file(Layer::FirstMachineWide));

    Registry registry = layers.registry();
    registry.registerClass(kUserSlider);
    EXPECT_EQ(Registry(layers.file(Layer::User)).findClass(kSlider), kUserSlider);
    EXPECT_TRUE(registry.unregisterClass(kSlider));
    EXPECT_FALSE(registry.unregisterClass(kSlider)) << "a machine-wide class cannot be unregistered per user";
    EXPECT_EQ(registry.findClass(kSlider), kFirstSlider) << "the machine's class shows again";
    EXPECT_EQ(contents(layers.file(Layer::FirstMachineWide)), machineBefore);
    EXPECT_FALSE(fs::exists(layers.file(Layer::SecondMachineWide)));
}

TEST(LayeredRegistryTest, ADamagedMachineWideRegistryIsNamed) {
    const LayeredRegistry layers;
    std::ofstream(layers.file(Layer::SecondMachineWide)) << "{ not a registry";
    EXPECT_THAT(
        comtest::errorOf([&] { layers.registry().findClass(kSlider); }, platform::ErrorKind::BadFileFormat),
        testing::HasSubstr(layers.file(Layer::SecondMachineWide).string()))
        << "a damaged registry was read as empty";
}

TEST(LayeredRegistryTest, ALookupTheUserAnswersReadsNoRegistryBelow) {
    const LayeredRegistry layers;
    const TypeLibraryEntry mine{kLibrary, "Pennatrix", 1, 0, 0x409, "/home/ann/dev/Pennatrix.ocx"};
    layers.add(Layer::User, kUserSlider);
    Registry(layers.file(Layer::User)).registerTypeLibrary(mine);
    std::ofstream(layers.file(Layer::FirstMachineWide)) << "{ not a registry";
    const Registry registry = layers.registry();
    EXPECT_EQ(registry.findClass(kSlider), kUserSlider);
    EXPECT_EQ(registry.findTypeLibrary(kLibrary), mine);
}

} // namespace
