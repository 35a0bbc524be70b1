// Rolling numbers written into labels.
#include "ToolFixture.h"

#include <climits>

#include "engine/Label.h"
#include "tool/Tool.h"

namespace {

// Holds one label for the rolling numbers to write into, so a test can read back the text as well
// as the counter.
class RollingNumber : public ToolEngineTest {
protected:
    void SetUp() override {
        ToolEngineTest::SetUp();
        label_ = engine::Label::createWithSystemFont("", "font", 20);
        // The label is never added to the scene, so this reference is what keeps it alive until
        // TearDown releases it.
        label_->retain();
    }
    void TearDown() override {
        label_->release();
        ToolEngineTest::TearDown();
    }
    engine::Label* label_ = nullptr;
};

// The step grows by 5 after each addition: 0 + 10 = 10, + 15 = 25, + 20 = 45, + 25 = 70. Adding 30
// would give 100, past 90, so the number stops at 90 and the step goes back to 10, then grows to
// 15.
TEST_F(RollingNumber, GrowingStepResetsWhenItPassesTheTarget) {
    int shown = 0, step = 10;
    std::vector<std::string> texts;
    for (int i = 0; i < 5; ++i) {
        Tool::tbNumberData(shown, step, 10, 5, 90, label_, -1);
        texts.push_back(label_->getString());
    }
    EXPECT_EQ(texts, (std::vector<std::string>{"10", "25", "45", "70", "90"}));
    EXPECT_EQ(step, 15);
    // Once the target is reached a further call leaves both the number and the step alone.
    Tool::tbNumberData(shown, step, 10, 5, 90, label_, -1);
    EXPECT_EQ(shown, 90);
    EXPECT_EQ(step, 15);
}

// The same additions reach 100 exactly on the fifth call. Nothing was passed, so the step is not
// reset and goes from 30 to 35.
TEST_F(RollingNumber, LandingExactlyKeepsTheGrownStep) {
    int shown = 0, step = 10;
    for (int i = 0; i < 5; ++i) Tool::tbNumberData(shown, step, 10, 5, 100, label_, -1);
    EXPECT_EQ(shown, 100);
    EXPECT_EQ(step, 35);
}

// 50 - 20 = 30, and 30 - 20 = 10 would fall below 15, so the number stops at 15. An increment of 0
// keeps the step at 20, and the total is written after the slash.
TEST_F(RollingNumber, RollsDownWithTotal) {
    int shown = 50, step = 20;
    Tool::tbNumberData(shown, step, 20, 0, 15, label_, 60);
    EXPECT_EQ(label_->getString(), "30/60");
    Tool::tbNumberData(shown, step, 20, 0, 15, label_, 60);
    EXPECT_EQ(label_->getString(), "15/60");
}

// Near the ends of the int range the numbers roll in 64 bits and stop at
// the target; a step that keeps growing stops at the top of the range.
TEST_F(RollingNumber, NumbersNearTheEndsOfTheIntRangeRollWithoutOverflow) {
    struct Case {
        int shown, step, increment, target;
        int shownAfter, stepAfter;
    };
    // In the last row 0 + (INT_MAX - 2) stays below the target, so the step is not reset; growing
    // it by 5 would leave the int range, so it is held at INT_MAX. The other rows pass their
    // target and end with 10 + 5 = 15.
    const Case cases[] = {
        {INT_MAX - 5, 10, 5, INT_MAX, INT_MAX, 15},  // passed: the step starts again at 10 and grows
        {INT_MIN + 5, 10, 5, INT_MIN, INT_MIN, 15},
        {10, INT_MAX, 5, INT_MAX - 1, INT_MAX - 1, 15},
        {-10, INT_MAX, 5, INT_MIN + 1, INT_MIN + 1, 15},
        {0, INT_MAX - 2, 5, INT_MAX, INT_MAX - 2, INT_MAX},
    };
    for (const Case& c : cases) {
        int shown = c.shown, step = c.step;
        Tool::tbNumberData(shown, step, 10, c.increment, c.target, label_, -1);
        EXPECT_EQ(shown, c.shownAfter) << c.shown << " to " << c.target;
        EXPECT_EQ(step, c.stepAfter) << c.shown << " to " << c.target;
        EXPECT_EQ(label_->getString(), std::to_string(c.shownAfter));
    }
    // The fixed-step form is held to the same limits: 7 more than INT_MAX - 3 would overflow, and
    // so would taking INT_MAX from INT_MIN + 3.
    int shown = INT_MAX - 3;
    Tool::tbNumberData(shown, 7, INT_MAX, label_, -1);
    EXPECT_EQ(shown, INT_MAX);
    shown = INT_MIN + 3;
    Tool::tbNumberData(shown, INT_MAX, INT_MIN, label_, 5);
    EXPECT_EQ(shown, INT_MIN);
}

TEST_F(RollingNumber, FixedStepForm) {
    int shown = 0;
    Tool::tbNumberData(shown, 7, 10, label_, -1);
    EXPECT_EQ(label_->getString(), "7");
    Tool::tbNumberData(shown, 7, 10, label_, -1);
    EXPECT_EQ(label_->getString(), "10");
    // A marker that no number could produce, so any write by the next call would show.
    label_->setString("x");
    Tool::tbNumberData(shown, 7, 10, label_, -1);
    EXPECT_EQ(label_->getString(), "x");  // at the target without a total: untouched
    Tool::tbNumberData(shown, 7, 10, label_, 20);
    EXPECT_EQ(label_->getString(), "10/20");  // with a total: rewritten every call
    // Going down from 10 by 4 gives 6, still above the target of 2, so the number is not cut
    // short.
    Tool::tbNumberData(shown, 4, 2, label_, -1);
    EXPECT_EQ(shown, 6);
}

} // namespace

namespace {

// The places are the asking order, whatever the order the screens came in;
// the first whose screen exists takes the pause.
TEST(BackgroundPause, AskedInTheirPlacesUntilAScreenExists) {
    std::vector<std::string> calls;
    bool campaignExists = true;
    // Place 1 is filled before place 0 on purpose: the calls below still ask the campaign first.
    // Both functions note their call, which makes the asking order visible.
    Tool::setBattlePause(1, [&] {
        calls.push_back("endless");
        return true;
    });
    Tool::setBattlePause(0, [&] {
        calls.push_back("campaign");
        return campaignExists;
    });
    Tool::gamePauseInEnterBackground();
    EXPECT_EQ(calls, (std::vector<std::string>{"campaign"}));
    // The function captured this flag by reference, so the change takes effect without setting the
    // place again. A false answer passes the question on to place 1.
    campaignExists = false;
    Tool::gamePauseInEnterBackground();
    EXPECT_EQ(calls, (std::vector<std::string>{"campaign", "campaign", "endless"}));
    Tool::setBattlePause(0, nullptr);
    Tool::gamePauseInEnterBackground();
    EXPECT_EQ(calls, (std::vector<std::string>{"campaign", "campaign", "endless", "endless"}));
    // The places outlive the test while their functions refer to its local variables, so both must
    // be emptied before it returns.
    Tool::setBattlePause(1, nullptr);
    Tool::gamePauseInEnterBackground();  // no battle screen: nothing
    EXPECT_EQ(calls.size(), 4u);
}

// A pause that takes its screen's place off while it is asked (its screen
// goes) ends the asking safely.
TEST(BackgroundPause, APauseMayTakeItsPlaceOff) {
    int asked = 0;
    Tool::setBattlePause(0, [&] {
        ++asked;
        // This replaces the very function that is running. The false answer then sends the asking
        // on to place 1, so the first call counts 2 and the next one, with place 0 empty, only 1
        // more.
        Tool::setBattlePause(0, nullptr);
        return false;
    });
    Tool::setBattlePause(1, [&] {
        ++asked;
        return true;
    });
    Tool::gamePauseInEnterBackground();
    EXPECT_EQ(asked, 2);
    Tool::gamePauseInEnterBackground();
    EXPECT_EQ(asked, 3);
    Tool::setBattlePause(1, nullptr);
}

TEST(MerchantTrigger, DefinedResult) {
    Tool::setClockForTest([] { return 1700000000000LL; });  // 2023-11-14 UTC
    // This test has no fixture to reset the globals, so it keeps copies and puts them back itself.
    // Only EXPECT checks are used, so a failure does not skip the restoring at the end.
    USER_SETTING saved = userSetting;
    PC savedPc = game_pc;
    game_pc.userCKList.clear();
    // Dates are whole numbers in year, month, day order: 20231101 lies before the fixed clock's
    // 20231114.
    userSetting.d7_time = 20231101;
    userSetting.d7_num = 1;
    // Eight entries are one too few; the ninth, added below, turns the answer to true.
    for (int i = 0; i < 8; ++i) game_pc.userCKList.push_back(USER_CK_INFO());
    EXPECT_FALSE(Tool::judgeMerchantTrigger());
    game_pc.userCKList.push_back(USER_CK_INFO());
    EXPECT_TRUE(Tool::judgeMerchantTrigger());
    // Only this value differs from the case that was just true.
    userSetting.d7_num = 2;
    EXPECT_FALSE(Tool::judgeMerchantTrigger());
    userSetting.d7_num = 0;
    // A date far after the fixed clock, with nine entries still in the list, gives false.
    userSetting.d7_time = 20991231;
    EXPECT_FALSE(Tool::judgeMerchantTrigger());
    userSetting = saved;
    game_pc = savedPc;
    Tool::setClockForTest(nullptr);
}

} // namespace
