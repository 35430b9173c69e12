#include "platform/com/registry.h"
#include "platform/runtime/runtimeerror.h"
#include "tempregistry.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <fstream>

using namespace platform::com;

namespace {

const Guid kClass = *Guid::parse("{0B1C2D3E-4F50-4617-8293-A4B5C6D7E8F9}");
const Guid kOtherClass = *Guid::parse("{1B1C2D3E-4F50-4617-8293-A4B5C6D7E8F9}");
const Guid kLibrary = *Guid::parse("{2B1C2D3E-4F50-4617-8293-A4B5C6D7E8F9}");

ClassEntry sliderEntry() {
    return {kClass, "Pennatrix.rangeSlider", "/opt/app/Pennatrix.ocx", true, kLibrary, 1, 0, 0x409};
}

class RegistryTest : public testing::Test {
protected:
    TempRegistry mTemp;
};

TEST_F(RegistryTest, LivesUnderTheDataHome) {
    EXPECT_EQ(Registry::defaultFile(), std::filesystem::path(mTemp.dataHome()) / "brellix" / "registry");
}

TEST_F(RegistryTest, ClassRoundTrip) {
    Registry registry;
    EXPECT_FALSE(registry.findClass(kClass));
    registry.registerClass(sliderEntry());
    EXPECT_EQ(Registry().findClass(kClass), sliderEntry());
    EXPECT_EQ(Registry().findClassByProgId("pennatrix.RANGESLIDER"), sliderEntry());
    EXPECT_TRUE(registry.unregisterClass(kClass));
    EXPECT_FALSE(registry.unregisterClass(kClass));
    EXPECT_FALSE(registry.findClassByProgId("Pennatrix.rangeSlider"));
}

TEST_F(RegistryTest, TypeLibraryRoundTrip) {
    Registry registry;
    const TypeLibraryEntry entry{kLibrary, "Pennatrix", 1, 2, 0x407, "/opt/app/Pennatrix.ocx"};
    registry.registerTypeLibrary(entry);
    registry.registerClass(sliderEntry());
    EXPECT_EQ(registry.findTypeLibrary(kLibrary), entry);
    EXPECT_TRUE(registry.unregisterTypeLibrary(kLibrary));
    EXPECT_FALSE(registry.findTypeLibrary(kLibrary));
    EXPECT_TRUE(registry.findClass(kClass)) << "the class stays until it is unregistered itself";
}

TEST_F(RegistryTest, ANewClassTakesOverItsProgId) {
    Registry registry;
    registry.registerClass(sliderEntry());
    ClassEntry other = sliderEntry();
    other.clsid = kOtherClass;
    other.file = "/elsewhere/Pennatrix.ocx";
    registry.registerClass(other);
    EXPECT_EQ(registry.findClassByProgId("Pennatrix.rangeSlider"), other);
    EXPECT_FALSE(registry.findClass(kClass));
    EXPECT_EQ(registry.classes().size(), 1u);
}

TEST_F(RegistryTest, WritesReplaceTheFileWholeAndLeaveNothingBehind) {
    Registry registry;
    registry.registerClass(sliderEntry());
    struct stat before {};
    ASSERT_EQ(stat(registry.file().c_str(), &before), 0);
    ClassEntry other = sliderEntry();
    other.clsid = kOtherClass;
    other.progId = "Pennatrix.other";
    registry.registerClass(other);
    struct stat after {};
    ASSERT_EQ(stat(registry.file().c_str(), &after), 0);
    EXPECT_NE(before.st_ino, after.st_ino) << "a new file is renamed over the old one";
    std::vector<std::string> names;
    for (const auto& item : std::filesystem::directory_iterator(registry.file().parent_path()))
        names.push_back(item.path().filename().string());
    EXPECT_EQ(names, std::vector<std::string>{"registry"});
    EXPECT_EQ(registry.classes().size(), 2u);
}

TEST_F(RegistryTest, ADamagedFileIsReportedByName) {
    Registry registry;
    std::filesystem::create_directories(registry.file().parent_path());
    std::ofstream(registry.file()) << "{ not json";
    try {
        registry.findClass(kClass);
        FAIL() << "no error";
    } catch (const platform::RuntimeError& e) {
        EXPECT_EQ(e.kind(), platform::ErrorKind::BadFileFormat);
        EXPECT_NE(std::string(e.what()).find(registry.file().string()), std::string::npos) << e.what();
    }
}

TEST_F(RegistryTest, AnUnwritableFolderIsReportedByName) {
    // A plain file where the folder should be: neither root nor anyone else can create the registry.
    std::ofstream(mTemp.dataHome() + "/blocker") << "";
    Registry registry(mTemp.dataHome() + "/blocker/registry");
    try {
        registry.registerClass(sliderEntry());
        FAIL() << "no error";
    } catch (const platform::RuntimeError& e) {
        EXPECT_NE(std::string(e.what()).find("blocker/registry"), std::string::npos) << e.what();
    }
}

} // namespace
