// Every writable global of the game and the platform has a reset.
#include "GlobalsScan.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using globalstest::lastNamePart;
using globalstest::scanLibraries;

TEST(GlobalsScan, NamesTheGlobalsWithoutAReset) {
    globalstest::ScanResult r = scanLibraries({ZAMO_SCAN_FIXTURE});
    ASSERT_TRUE(r.ok) << r.error;
    std::vector<std::string> names;
    for (const auto& u : r.unreset) names.push_back(lastNamePart(u.symbol));
    // Sorted so that the comparison does not depend on the order in which the symbol table lists
    // them.
    std::sort(names.begin(), names.end());
    // Registered, kept and named constants pass; a plain global and a
    // function-local static without a registration are named.
    EXPECT_EQ(names, (std::vector<std::string>{"count", "forgottenCounter"}));
    // Stops the test before index 0 is read from an empty list.
    ASSERT_FALSE(r.unreset.empty());
    EXPECT_NE(r.unreset[0].text().find("ScanFixture.cpp.o"), std::string::npos) << r.unreset[0].text();
}

TEST(GlobalsScan, LastNamePartDropsScopesAndTags) {
    EXPECT_EQ(lastNamePart("gameNetURL[abi:cxx11]"), "gameNetURL");
    EXPECT_EQ(lastNamePart("TextTable::shared()::table"), "table");
    // Here the tag sits in the middle, on the enclosing function, and the parameter list stays in
    // the text; cutting after the last scope mark removes both.
    EXPECT_EQ(lastNamePart("CurlHttp::getSavedText[abi:cxx11](int) const::kEmpty"), "kEmpty");
    EXPECT_EQ(lastNamePart("(anonymous namespace)::testClock"), "testClock");
}

TEST(GlobalsScan, EveryGlobalOfTheGameAndThePlatformHasAReset) {
    const std::vector<std::string> libs = globalstest::projectLibraries(testsupport::buildDir());
    // An empty list would make the scan pass without looking at anything. The count of globals
    // below guards the same way against tables that were read but yielded nothing.
    ASSERT_GE(libs.size(), 5u) << "no libraries under " << testsupport::buildDir();
    globalstest::ScanResult r = scanLibraries(libs);
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_GT(r.globalsSeen, 100u);
    // Gathers all offenders into one message, so a single run shows everything that needs a
    // registration.
    std::string report;
    for (const auto& u : r.unreset) report += u.text() + "\n";
    EXPECT_TRUE(r.unreset.empty()) << report;
}

} // namespace
