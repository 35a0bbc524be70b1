// The registry of resets: start values, the order of the stages, and
// registrations made while a reset runs.
#include "globals/GlobalReset.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace {

int startedAtSeven = 7;
// Registers the variable with the value it has at start, so a reset must bring back 7 and not
// zero.
ZAMO_RESET_TO_START(startedAtSeven);

std::map<std::string, int> filledLater;
ZAMO_RESET_TO_START(filledLater);

// Deliberately has no reset of its own: the callbacks write here while resetAll() runs, and the
// record must outlast it. The test clears it by hand instead.
std::vector<std::string>& calls() {
    static std::vector<std::string> c;
    return c;
}

TEST(GlobalReset, PutsGlobalsBackToTheValuesTheyStartedWith) {
    startedAtSeven = 40;
    filledLater["a"] = 1;
    testsupport::resetGlobals();
    EXPECT_EQ(startedAtSeven, 7);
    EXPECT_TRUE(filledLater.empty());
}

TEST(GlobalReset, TheScenesGoFirstWhateverTheOrderOfRegistration) {
    static bool added = false;
    // Registrations stay for the whole process. Without this guard a repeated run would add the
    // callbacks again and record each name twice.
    if (!added) {
        added = true;
        // The State entry goes in before the Scenes entry, so the expected order can come only
        // from the stages.
        platform::GlobalReset::add("lateState", __FILE__, platform::GlobalReset::Stage::State,
                                   [] { calls().push_back("state"); });
        platform::GlobalReset::add("lateScenes", __FILE__, platform::GlobalReset::Stage::Scenes,
                                   [] { calls().push_back("scenes"); });
    }
    calls().clear();
    platform::GlobalReset::resetAll();
    EXPECT_EQ(calls(), (std::vector<std::string>{"scenes", "state"}));
}

TEST(GlobalReset, ARegistrationMadeDuringAResetRunsFromTheNextOne) {
    static int runs = 0;
    static bool added = false;
    // Remembered because the zero count below holds only on the first pass; in a repeated run the
    // inner entry is already registered.
    const bool first = !added;
    if (first) {
        added = true;
        platform::GlobalReset::add("adder", __FILE__, platform::GlobalReset::Stage::State, [] {
            static bool once = false;
            // This callback runs at each reset but may add its entry only once, or the count would
            // grow by more than one per reset.
            if (once) return;
            once = true;
            platform::GlobalReset::add("added", __FILE__, platform::GlobalReset::Stage::State, [] { ++runs; });
        });
    }
    platform::GlobalReset::resetAll();
    if (first) {
        EXPECT_EQ(runs, 0);
    }
    // Compared as a difference, since resets in other tests may raise the count as well.
    const int before = runs;
    platform::GlobalReset::resetAll();
    EXPECT_EQ(runs, before + 1);
}

TEST(GlobalReset, EntriesNameTheVariableAndItsFile) {
    bool found = false;
    for (const auto& e : platform::GlobalReset::entries()) {
        if (e.name == "startedAtSeven") {
            found = true;
            EXPECT_NE(e.file.find("GlobalResetTest.cpp"), std::string::npos) << e.file;
            EXPECT_EQ(e.stage, platform::GlobalReset::Stage::State);
        }
    }
    EXPECT_TRUE(found);
}

} // namespace
