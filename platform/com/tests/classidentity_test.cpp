// A host binds to a class by its name and the identifiers it was built against; a class of another
// identity registered under that name is refused, naming both identifiers.
#include "cmake/testenv/testfiles.h"
#include "platform/com/componentloader.h"
#include "platform/com/tests/errorof.h"
#include "platform/com/tests/tallyids.h"
#include "platform/com/tests/tempregistry.h"
#include "platform/com/typeinfo.h"
#include "platform/runtime/runtimeerror.h"
#include "platform/runtime/tests/namedcase.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace testfiles = brellix::testfiles;

using namespace platform::com;
using comtest::errorOf;
using platform::ErrorKind;
using testing::HasSubstr;

namespace {

// Must differ from the three identifiers of the tally class, since the tests put it in place of
// one of them to cause a mismatch.
const Guid kStranger{0x0BADC0DE, 0x1111, 0x2222, {0x33, 0x33, 0x44, 0x44, 0x55, 0x55, 0x66, 0x66}};

// The identity that matches the registered component: name, class, default interface, event
// interface. The mismatch cases use the same order and change one identifier.
ClassIdentity tallyIdentity() {
    return {"Comtally.tally", tally::kClsid, tally::kDefaultIid, tally::kEventIid};
}

class ClassIdentityTest : public testing::Test {
protected:
    // The fixture's members are built before SetUp runs, so mTemp is already in place when the
    // component registers itself. A failed registration ends the test here, before its body.
    void SetUp() override {
        ASSERT_EQ(loadComponent(testfiles::tallyComponent).registerServer(), HResult::Ok);
    }

    TempRegistry mTemp;
};

// The check alone must pass, and the checked creation must give an object whose own type
// information carries the expected default interface.
TEST_F(ClassIdentityTest, TheRightClassIsCreated) {
    EXPECT_NO_THROW(checkClassIdentity(tallyIdentity()));
    ComPtr<IDispatch> object = createChecked<IDispatch>(tallyIdentity());
    ASSERT_TRUE(object);
    EXPECT_EQ(object->typeInfo()->iid, tally::kDefaultIid);
}

// The base is initialised first, so the braces of a case start with its name, followed by the
// identity asked for and the text the error must contain.
struct Mismatch : platform::testing::NamedCase {
    ClassIdentity expected;
    std::string message;
};

// Deriving from the fixture registers the component anew for each case, and the parameter
// interface adds the case itself.
class ClassIdentityMismatch : public ClassIdentityTest, public testing::WithParamInterface<Mismatch> {};

// Checking and creating must refuse alike, so both run against the same expectations: the class
// name, the detail of the case, and the command that registers a component.
TEST_P(ClassIdentityMismatch, IsRefusedNamingTheExpectedAndTheFoundIdentifier) {
    for (const auto& attempt :
         std::vector<std::function<void()>>{[] { checkClassIdentity(GetParam().expected); },
                                            [] { createChecked<IDispatch>(GetParam().expected); }}) {
        const std::string message = errorOf(attempt, ErrorKind::ClassNotRegistered);
        EXPECT_THAT(message, HasSubstr("Class Comtally.tally could not be created: "));
        EXPECT_THAT(message, HasSubstr(GetParam().message));
        EXPECT_THAT(message, HasSubstr("brellix-regsvr "));
    }
}

// In each case one identifier is the stranger and the other two are right, so the message can only
// come from the comparison of that one. In the first case the name leads to tally::kClsid while
// kStranger is expected, and both must be named.
INSTANTIATE_TEST_SUITE_P(
    Cases, ClassIdentityMismatch,
    testing::Values(Mismatch{"anotherClass",
                             {"Comtally.tally", kStranger, tally::kDefaultIid, tally::kEventIid},
                             "the registry gives it the class identifier " + tally::kClsid.toString() +
                                 ", but " + kStranger.toString() +
                                 " is expected: another class is registered under its name"},
                    Mismatch{"anotherDefaultInterface",
                             {"Comtally.tally", tally::kClsid, kStranger, tally::kEventIid},
                             "gives it the default interface " + tally::kDefaultIid.toString() + ", but " +
                                 kStranger.toString() + " is expected"},
                    Mismatch{"anotherEventInterface",
                             {"Comtally.tally", tally::kClsid, tally::kDefaultIid, kStranger},
                             "gives it the event interface " + tally::kEventIid.toString() + ", but " +
                                 kStranger.toString() + " is expected"}),
    platform::testing::caseName);

// The registry names the right identifier, but the file behind it does not describe that class.
TEST_F(ClassIdentityTest, AFileThatDoesNotDescribeTheClassIsRefused) {
    // The dereference relies on SetUp having registered the class. The copy keeps the name and the
    // file and changes only the class identifier.
    ClassEntry entry = *Registry().findClass(tally::kClsid);
    entry.clsid = kStranger;
    Registry().registerClass(entry);
    // This identity asks for the same stranger that the registry now gives, so the comparison with
    // the registry passes and the refusal has to come from the component file.
    const ClassIdentity stranger{"Comtally.tally", kStranger, tally::kDefaultIid, tally::kEventIid};
    EXPECT_THAT(errorOf([&] { checkClassIdentity(stranger); }, ErrorKind::ClassNotRegistered),
                HasSubstr("does not describe " + kStranger.toString()));
}

} // namespace
