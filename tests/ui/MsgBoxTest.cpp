// The message box: when each kind calls back, the close animation stepped
// frame by frame, the pay jump, the rating prompt and its follow-up.
#include "UiFixture.h"

#include <functional>

#include "data/DBTool.h"
#include "engine/EventDispatcher.h"
#include "engine/EventListenerTouchOneByOne.h"
#include "data/Game_Result_Data.h"
#include "data/Game_Unpack.h"
#include "engine/Label.h"
#include "engine/Layer.h"
#include "engine/MenuItemSprite.h"
#include "scene/SceneIds.h"
#include "scene/Scene_Loading.h"
#include "tool/UI_MsgBox.h"
#include "tool/UiKitSeams.h"

namespace {

// Both the tests that add a box by hand and show() use this tag, and boxShown() finds the box
// through it, so the two places must agree.
constexpr int kBoxTag = 4242;
// The timing tests count in these frames: 22 of them are 0.22 s and 25 are 0.25 s, one on each
// side of the 0.23 s a box takes to close.
constexpr float kFrame = 0.01f;

class MsgBoxTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        // The frame must measure 500 by 300, because box positions are derived from its size. It
        // spans 170 to 470 in height around the middle line at 320.
        addLooseFrame("msg_bg.png", 500, 300);
        for (const char* f : {"menu_close.png", "menu_close_t.png", "menu_msg_sub.png", "menu_msg_sub_t.png"})
            addLooseFrame(f, 100, 50);
        // These globals are pinned because the slot box's first line is expected to carry exactly
        // 50 and 5, whatever an earlier test left in them.
        UNLOCK_IN_FIGHT_NPC_NUM_GOLD = 50;
        MAX_IN_FIGHT_NPC_NUM = 5;
    }

    // A box filled by init, shown on the scene with its open animation done.
    UI_MsgBox* show(const std::function<void(UI_MsgBox*)>& init) {
        // The box is filled before it joins the scene, the same order the open animation test
        // uses. The 0.3 s step then outlasts the animation, which settles at 0.15 + 0.08 = 0.23 s,
        // so taps land on a box at full scale.
        UI_MsgBox* box = UI_MsgBox::createMsgBox();
        init(box);
        scene_->addChild(box, 1000000, kBoxTag);
        step(0.3f);
        return box;
    }
    // The callback captures the fixture and adds to calls_, so a test that loops over cases must
    // zero the count itself. A non-null argument is read as an int, while a null one leaves
    // received_ alone.
    UI_MsgBox::Callback counter() {
        return [this](void* arg) {
            ++calls_;
            if (arg) received_ = *static_cast<int*>(arg);
            return true;
        };
    }
    // Looks only at direct children of the current scene_, so it turns false once the closing box
    // has removed itself.
    bool boxShown() const { return scene_->getChildByTag(kBoxTag) != nullptr; }
    static void tapItem(engine::Node* item) { engine::TouchInput::tapNode(item); }

    int calls_ = 0;
    // A start value that no test hands over, so a callback that came without a pointer can be told
    // from one that brought a number.
    int received_ = -100;
};

// ---------------------------------------------------------------- callback timing

struct TimingCase {
    const char* name;
    std::function<void(UI_MsgBox*, UI_MsgBox::Callback)> init;
    bool pressOk;
    int callsAtPress;  // right after the button
    int callsAtEnd;    // once the box has gone
};

// Three patterns are covered. Kinds 201, 124 and 5 call back at the press of OK and stay silent on
// close. Kinds 202, 123 and 126 call back once, after the box has gone, whichever button was used.
TEST_F(MsgBoxTest, EachKindCallsBackBeforeOrAfterItCloses) {
    ACH_INFO noReward;
    // The boxes reach this record through a pointer in ach, and the achBox lambda holds ach by
    // reference, so both have to live until the loop is over.
    noReward.btype = 9;
    USER_ACH_INFO ach;
    ach.ach = &noReward;
    // Exactly the slot price of 50, so the "5 ok" case calls back. With 49 the same press would
    // open the shop.
    game_pc.gold = 50;
    const auto text = [](UI_MsgBox* b, UI_MsgBox::Callback cb) {
        b->initShowContentUseEvent("t", cb, engine::TextHAlignment::CENTER);
    };
    const auto text2 = [](UI_MsgBox* b, UI_MsgBox::Callback cb) {
        b->initShowContentUseEvent2("t", cb, engine::TextHAlignment::CENTER);
    };
    const auto achBox = [&ach](UI_MsgBox* b, UI_MsgBox::Callback cb) { b->initACHMsgBox(&ach, cb); };
    const auto bonus = [](UI_MsgBox* b, UI_MsgBox::Callback cb) { b->initGetBonusMsgBox(4, 10, cb); };
    const auto cap = [](UI_MsgBox* b, UI_MsgBox::Callback cb) { b->initTSLvlUPOutMsgBox(20, 3, cb); };
    const auto slot = [](UI_MsgBox* b, UI_MsgBox::Callback cb) { b->initUnlockInFightNum(cb, 1, 50); };
    const TimingCase cases[] = {
        {"201 ok", text, true, 1, 1},      {"201 close", text, false, 0, 0}, {"202 ok", text2, true, 0, 1},
        {"202 close", text2, false, 0, 1}, {"123 ok", achBox, true, 0, 1},   {"123 close", achBox, false, 0, 1},
        {"126 ok", bonus, true, 0, 1},     {"126 close", bonus, false, 0, 1}, {"124 ok", cap, true, 1, 1},
        {"124 close", cap, false, 0, 0},   {"5 ok", slot, true, 1, 1},        {"5 close", slot, false, 0, 0},
    };
    for (const TimingCase& c : cases) {
        SCOPED_TRACE(c.name);
        calls_ = 0;
        UI_MsgBox* box = show([&](UI_MsgBox* b) { c.init(b, counter()); });
        // The cast gives both branches of the conditional the common type Node*.
        tapItem(c.pressOk ? box->getOkItem() : static_cast<engine::Node*>(box->getCloseItem()));
        EXPECT_EQ(calls_, c.callsAtPress);
        // The count must still be what it was at the press: a kind that reports after closing may
        // not do so while the box is visible.
        step(kFrame, 22);  // 0.22 s: still closing
        EXPECT_TRUE(boxShown());
        EXPECT_EQ(calls_, c.callsAtPress);
        // Together with the 22 frames before, this makes 0.25 s, a margin of 0.02 s beyond the end
        // of the animation.
        step(kFrame, 3);  // past 0.23 s
        EXPECT_FALSE(boxShown());
        EXPECT_EQ(calls_, c.callsAtEnd);
    }
}

// The 3 given to init has to come back through the callback's void pointer, which counter() reads
// as an int into received_.
TEST_F(MsgBoxTest, LevelCapBoxHandsItsValueThroughThePointer) {
    UI_MsgBox* box = show([&](UI_MsgBox* b) { b->initTSLvlUPOutMsgBox(20, 3, counter()); });
    EXPECT_EQ(box->getKind(), UI_MsgBox::KIND_LVL_UP_OUT);
    tapItem(box->getOkItem());
    EXPECT_EQ(received_, 3);
}

TEST_F(MsgBoxTest, DoubleTapOnOkActsOnce) {
    UI_MsgBox* box = show([&](UI_MsgBox* b) {
        b->initShowContentUseEvent("t", counter(), engine::TextHAlignment::CENTER);
    });
    // This kind calls back at the press, so a second press that got through would raise the count
    // to 2 at once. The second tap comes 0.01 s later, while the closing box is still on the
    // scene.
    tapItem(box->getOkItem());
    step(kFrame);
    tapItem(box->getOkItem());
    step(0.3f);
    EXPECT_EQ(calls_, 1);
}

TEST_F(MsgBoxTest, TouchesReachTheScreenBelowOnlyOnceClosing) {
    int below = 0;
    auto* listener = engine::EventListenerTouchOneByOne::create();
    listener->onTouchBegan = [&below](engine::Touch*, engine::Event*) {
        // Counts the touch and then declines it by returning false, so the listener only observes.
        ++below;
        return false;
    };
    engine::Layer* screen = engine::Layer::create();
    // Order 0 puts this layer under the box at 1000000. With scene graph priority the box's
    // listener is asked first and can keep the touch from this one.
    scene_->addChild(screen, 0);
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, screen);
    UI_MsgBox* box = show([](UI_MsgBox* b) { b->initShowContentNoEvent("t", engine::TextHAlignment::CENTER); });
    // The point lies outside the frame, so the count staying at 0 shows that the box holds back
    // touches on the whole screen and not just on its own picture.
    tap({30, 30});
    EXPECT_EQ(below, 0);
    EXPECT_TRUE(box->hasTouchListener());
    tapItem(box->getCloseItem());
    // No time has been stepped since the tap: the listener goes and both buttons are disabled at
    // the press itself, not at the end of the animation.
    EXPECT_FALSE(box->hasTouchListener());
    EXPECT_FALSE(box->getOkItem()->isEnabled());
    EXPECT_FALSE(box->getCloseItem()->isEnabled());
    tap({30, 30});
    EXPECT_EQ(below, 1);
}

TEST_F(MsgBoxTest, OpenAnimationPopsInWithItsSound) {
    userSetting.op_s = 1;
    // Built by hand because show() would step past the animation. The scale is 0.2 on joining the
    // scene, overshoots to 1.15 at 0.15 s and settles at 1.0 at 0.23 s.
    UI_MsgBox* box = UI_MsgBox::createMsgBox();
    box->initShowContentNoEvent("t", engine::TextHAlignment::CENTER);
    scene_->addChild(box, 1000000, kBoxTag);
    EXPECT_FLOAT_EQ(box->getRootLayer()->getScale(), 0.2f);
    step(0.15f);
    EXPECT_NEAR(box->getRootLayer()->getScale(), 1.15f, 1e-4);
    step(0.08f);
    EXPECT_NEAR(box->getRootLayer()->getScale(), 1.0f, 1e-4);
    EXPECT_EQ(box->getOpacity(), blackLayerNum);
    bool played = false;
    // Matches part of the path, so the folder and file extension of the sound do not matter.
    for (const auto& r : engine::AudioEngine::getInstance()->records())
        played = played || (r.call == "playEffect" && r.path.find("a_UiTC") != std::string::npos);
    EXPECT_TRUE(played);
}

// ---------------------------------------------------------------- pay jump

struct PayCase {
    const char* name;
    std::function<void(UI_MsgBox*, UI_MsgBox::Callback)> init;
    int money, gold;
    // The first two arguments the loading scene carries to the shop: the page to open and the
    // value for the way back.
    int page, back;  // -1: no jump
    int calls;
};

TEST_F(MsgBoxTest, ShortCurrencyOpensTheShopInsteadOfCallingBack) {
    // Left at its defaults, this hero costs 0 to raise, which is why 0 gold is enough below and
    // only -1 counts as short.
    FIGHT_NPC_INFO hero;
    // Currency 0 is paid from money and opens page 0; currency 1 is paid from gold and opens page
    // 1. The slot rows fix the boundary: 49 gold against a price of 50 jumps, 50 calls back. "slot
    // in coins" holds 50 gold but only 10 money, so it jumps too, which proves that the box checks
    // the currency it was given.
    const PayCase cases[] = {
        {"coins short", [](UI_MsgBox* b, UI_MsgBox::Callback) { b->initNoDataMsgBox(0, 11); }, 0, 0, 0, 11, 0},
        {"jade short", [](UI_MsgBox* b, UI_MsgBox::Callback) { b->initNoDataMsgBox(1, 10); }, 0, 0, 1, 10, 0},
        {"slot short", [](UI_MsgBox* b, UI_MsgBox::Callback cb) { b->initUnlockInFightNum(cb, 1, 50); }, 0, 49, 1,
         10, 0},
        {"slot exact", [](UI_MsgBox* b, UI_MsgBox::Callback cb) { b->initUnlockInFightNum(cb, 1, 50); }, 0, 50, -1,
         -1, 1},
        {"slot in coins", [](UI_MsgBox* b, UI_MsgBox::Callback cb) { b->initUnlockInFightNum(cb, 0, 50); }, 10, 50,
         0, 10, 0},
        {"max level short", [&hero](UI_MsgBox* b, UI_MsgBox::Callback cb) { b->initOneMaxUpMsgBox(&hero, cb); }, 0,
         -1, 1, 11, 0},
        {"max level paid", [&hero](UI_MsgBox* b, UI_MsgBox::Callback cb) { b->initOneMaxUpMsgBox(&hero, cb); }, 0, 0,
         -1, -1, 1},
    };
    for (const PayCase& c : cases) {
        SCOPED_TRACE(c.name);
        calls_ = 0;
        game_pc.money = c.money;
        game_pc.gold = c.gold;
        // A case that jumps leaves the loading scene running, so each case starts on a new scene.
        // scene_ must be set as well, since show() adds the box to it.
        scene_ = engine::Scene::create();
        engine::Director::getInstance()->replaceScene(scene_);
        // A step of no time lets the director switch scenes without moving any animation. The step
        // after the tap does the same for the jump.
        step(0.0f);
        UI_MsgBox* box = show([&](UI_MsgBox* b) { c.init(b, counter()); });
        tapItem(box->getOkItem());
        step(0.0f);
        EXPECT_EQ(calls_, c.calls);
        Scene_Loading* loading = Scene_Loading::fromScene(engine::Director::getInstance()->getRunningScene());
        if (c.page < 0) {
            EXPECT_EQ(loading, nullptr);
            continue;
        }
        // Fatal, because the lines below read through the pointer.
        ASSERT_NE(loading, nullptr);
        EXPECT_EQ(loading->getTargetId(), SceneId::kShop);
        EXPECT_EQ(loading->getArgA(), c.page);
        EXPECT_EQ(loading->getArgB(), c.back);
    }
}

TEST_F(MsgBoxTest, ShortLineNamesWhatThePlayerHasAndNeeds) {
    game_pc.gold = 7;
    UI_MsgBox* box = show([&](UI_MsgBox* b) { b->initUnlockInFightNum(counter(), 1, 50); });
    std::vector<std::string> texts;
    // Keeps labels in child order and skips other nodes, so texts[0] is the offer and texts[1] the
    // line with 7 held and 50 needed.
    for (engine::Node* n : box->getContentLayer()->getChildren())
        if (auto* label = dynamic_cast<engine::Label*>(n)) texts.push_back(label->getString());
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[0], Tool::getStringFormat("TS_UNLOCK_IN_FIGHT_NUM", {50, 5}));
    EXPECT_EQ(texts[1], Tool::getStringFormat("TS_DATA_NO_FULL", {Tool::getString("GOLD_STR"), 7, 50}));
    EXPECT_EQ(box->getPayCurrency(), 1);
}

TEST_F(MsgBoxTest, TallTextSitsHigher) {
    for (int lines : {1, 7}) {
        std::string text = "x";
        for (int i = 1; i < lines; ++i) text += "\nx";
        UI_MsgBox* box = show([&](UI_MsgBox* b) { b->initShowContentNoEvent(text, engine::TextHAlignment::LEFT); });
        auto* label = dynamic_cast<engine::Label*>(box->getContentLayer()->getChildren().at(0));
        ASSERT_NE(label, nullptr);
        // Text of 168 or more in height is placed at 320 + 95 = 415, shorter text at 320 + 65 =
        // 385.
        const float top = label->getContentSize().height >= 168 ? 95.0f : 65.0f;
        // Makes sure the two samples really fall on different sides of the limit; otherwise the
        // position check could pass with one branch untested.
        EXPECT_EQ(lines == 7, top == 95.0f);  // 7 lines of 28 pt are 235 high
        EXPECT_FLOAT_EQ(label->getPositionY(), 320 + top);
        // Taken off at once, so the next round does not add a second box under the same tag.
        box->removeFromParent();
    }
}

// ---------------------------------------------------------------- rating

TEST_F(MsgBoxTest, RatingPromptOpensTheStoreOnlyTheFirstTime) {
    const struct {
        int before, after;
    } cases[] = {{0, 1}, {1, 1}, {2, 2}};
    // Only state 0 moves, to 1. States 1 and 2 stay as they are, so pressing OK again never sets
    // the progress back.
    for (const auto& c : cases) {
        userSetting.pj_state = c.before;
        UI_MsgBox* box = show([](UI_MsgBox* b) { b->initPJBox(1); });
        tapItem(box->getOkItem());
        EXPECT_EQ(userSetting.pj_state, c.after) << c.before;
        step(0.3f);
        EXPECT_FALSE(boxShown());
    }
}

// The rating state as stored in the user settings, or -1.
int savedRatingState() {
    std::vector<Game_Result_Data> rows;
    // -1 stands for no open database or no row, and cannot be mixed up with the states 0, 1 and 2
    // used here.
    if (!userDB) return -1;
    userDB->getDataInfo("select pj_state from user_setting", rows);
    if (rows.empty()) return -1;
    return std::stoi(rows[0].value(0));
}

TEST_F(MsgBoxTest, RatingPromptSavesItsFirstStep) {
    ASSERT_TRUE(Game_Unpack::checkDBFileExist(DB_GAME, true));
    ASSERT_TRUE(Game_Unpack::checkDBFileExist(DB_USER, false));
    Game_Unpack::openDB();
    ASSERT_NE(userDB, nullptr);
    Game_Unpack::unpackUserSetting();  // makes the settings row
    // Zero is written to the database first, so a stored 1 can only come from the tap. The value
    // is then read back from the table, not from memory, and without a step, which shows that the
    // save happens at the press.
    userSetting.pj_state = 0;
    Game_Unpack::tbUserSetting();
    UI_MsgBox* box = show([](UI_MsgBox* b) { b->initPJBox(1); });
    tapItem(box->getOkItem());
    EXPECT_EQ(savedRatingState(), 1);
    Game_Unpack::closeDB();
}

// The follow-up on a return to the foreground, with the hall's side of the
// UI kit's seams played by the test: whether a hall is running, and what
// its reward gives.
class RatingFollowUpTest : public MsgBoxTest {
protected:
    void SetUp() override {
        MsgBoxTest::SetUp();
        // Copied before the hooks are replaced. The new ones capture this fixture, so TearDown
        // must put the old ones back before the fixture is destroyed.
        saved_ = UiKitSeams::hooks();
        hall_ = engine::Layer::create();
        scene_->addChild(hall_);
        UiKitSeams::hooks().partnerHall = [this]() -> engine::Node* { return hallRunning_ ? hall_ : nullptr; };
        UiKitSeams::hooks().giveRatingHero = [this] {
            ++rewards_;
            // Moves the state to 2 only when the reward is said to be saved; the box code is
            // judged by how it reacts to the returned value.
            if (rewardCommits_) userSetting.pj_state = 2;
            return rewardCommits_;
        };
    }
    void TearDown() override {
        UiKitSeams::hooks() = saved_;
        MsgBoxTest::TearDown();
    }
    // Returns the first box among the direct children, or null. Here it is asked about the hall,
    // where the follow-up puts its box.
    static UI_MsgBox* boxOn(engine::Node* node) {
        for (engine::Node* n : node->getChildren())
            if (auto* box = dynamic_cast<UI_MsgBox*>(n)) return box;
        return nullptr;
    }

    UiKitSeams::Hooks saved_;
    engine::Layer* hall_ = nullptr;
    bool hallRunning_ = true;
    bool rewardCommits_ = true;
    int rewards_ = 0;
};

TEST_F(RatingFollowUpTest, WithoutARunningHallNothingHappens) {
    hallRunning_ = false;
    // State 1 is the one that earns the reward, so the missing hall is the only thing that stops
    // it.
    userSetting.pj_state = 1;
    UI_MsgBox::checkTCAutoPJCallBackMsgBox();
    EXPECT_EQ(rewards_, 0);
    EXPECT_EQ(userSetting.pj_state, 1);
    EXPECT_EQ(boxOn(hall_), nullptr);
}

TEST_F(RatingFollowUpTest, TheHallRewardsOnceAndTheBoxThanks) {
    userSetting.pj_state = 1;
    UI_MsgBox::checkTCAutoPJCallBackMsgBox();
    EXPECT_EQ(rewards_, 1);
    UI_MsgBox* box = boxOn(hall_);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->getKind(), UI_MsgBox::KIND_PJ);
    EXPECT_EQ(box->getLocalZOrder(), 1000000);
    // A later return to the foreground does nothing more.
    box->removeFromParent();
    // The hook has set the state to 2 by now, and that is what keeps this second call from
    // rewarding again.
    UI_MsgBox::checkTCAutoPJCallBackMsgBox();
    EXPECT_EQ(rewards_, 1);
    EXPECT_EQ(boxOn(hall_), nullptr);
}

TEST_F(RatingFollowUpTest, ARewardNotSavedShowsNoBox) {
    rewardCommits_ = false;
    userSetting.pj_state = 1;
    UI_MsgBox::checkTCAutoPJCallBackMsgBox();
    EXPECT_EQ(rewards_, 1);
    // Staying at 1 keeps the reward due, since 1 is the state in which the follow-up asks for it.
    EXPECT_EQ(userSetting.pj_state, 1);
    EXPECT_EQ(boxOn(hall_), nullptr);
}

TEST_F(RatingFollowUpTest, StateZeroWaitsForTheFirstPrompt) {
    // The hall is running and the reward would be saved, so state 0 alone has to hold the
    // follow-up back.
    userSetting.pj_state = 0;
    UI_MsgBox::checkTCAutoPJCallBackMsgBox();
    EXPECT_EQ(rewards_, 0);
    EXPECT_EQ(userSetting.pj_state, 0);
}

}  // namespace
