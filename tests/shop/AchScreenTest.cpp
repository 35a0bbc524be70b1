// The achievements screen, played by touches: a claim is one grant of the
// step and its reward, the chain's next step takes the same cell, a finished
// chain's cell goes, the tutorial of trigger 1 points at the cell, the box
// and the close button, and the claim sequence gives touch back whatever its
// animations do.
#include "ShopFixture.h"

#include <fstream>
#include <functional>

#include "engine/ScrollView.h"
#include "data/RewardMarks.h"
#include "scene/SceneIds.h"
#include "shop/Scene_Ach.h"
#include "tool/UI_Help.h"

namespace shoptest {
namespace {

// Builds one step. Steps with the same type form a chain ordered by lvl; num is the count to
// reach, tid the target where the kind needs one. btype picks the reward and bnum is its amount,
// or the hero or item id for kinds 2 and 3.
ACH_INFO def(int id, int type, int lvl, int num, int btype, int bnum, int tid = 0) {
    ACH_INFO a;
    a.id = id;
    a.name = "ach" + std::to_string(id);
    a.lvl = lvl;
    a.pid = 1;
    a.type = type;
    a.tid = tid;
    a.num = num;
    a.btype = btype;
    a.bnum = bnum;
    return a;
}

// Kinds of the content: 101 the extra slot (flag), 102 owned heroes, 103 a
// stage cleared, 140 captives rescued (stored count).
constexpr int kSlot = 101;
constexpr int kHeroes = 102;
constexpr int kStage = 103;
constexpr int kStars = 104;
constexpr int kEnemies = 120;
constexpr int kCaptives = 140;

class AchScreen : public ShopFixture {
protected:
    // Gives each test the same start: 1000 coins, 100 premium, 50 stamina under a cap of 60, and
    // one owned hero. The expected balances in the tests are counted from these figures.
    void SetUp() override {
        ShopFixture::SetUp();
        Game_Unpack::unpackHelpInfo();
        Game_Unpack::unpackUserHelpInfo();
        game_pc.money = 1000;
        game_pc.gold = 100;
        game_pc.tlz = 50;
        userSetting.m_tlz = 60;
        // Follows the assignments above, so the user row starts from the same balances as the
        // memory; later checks compare the two.
        ASSERT_TRUE(Game_Unpack::tbUserData());
        // Hero 3 is the one owned hero. It completes a kHeroes step that asks for 1, and makes
        // hero 4 the second.
        ASSERT_TRUE(Game_Unpack::insertUserFightNPC(3));
    }

    // Replaces the content and rebuilds the player's records from it. The definitions must be in
    // place and the old records gone, in memory and in the table, before the unpacking, which then
    // has to make one record per definition. A failing ASSERT here leaves this helper but does not
    // stop the calling test.
    void setChains(std::vector<ACH_INFO> list) {
        achInfoList = std::move(list);
        userAchInfoList.clear();
        ASSERT_TRUE(userDB->insertData("delete from user_ach"));
        Game_Unpack::unpackUserAchInfo();
        ASSERT_EQ(userAchInfoList.size(), achInfoList.size());
    }

    USER_ACH_INFO& record(int id) {
        for (USER_ACH_INFO& r : userAchInfoList) {
            if (r.id == id) return r;
        }
        // ADD_FAILURE marks the test failed but does not stop it, so a reference still has to be
        // returned. That needs at least one record in the list.
        ADD_FAILURE() << "no record " << id;
        return userAchInfoList.front();
    }

    // Opens the screen the way the transition scene builds screen 14.
    Scene_Ach* openAch() {
        // Calls the registered factory directly, without the loading scene and its steps. An id
        // without a factory gives null, and the tests stop there, since the helpers below use ach_
        // without checking it.
        Scene_Loading::TargetFactory factory = Scene_Loading::targetFactory(SceneId::kAchievements);
        if (!factory) return nullptr;
        engine::Scene* scene = factory(0, 0);
        if (!scene || scene->getChildren().empty()) return nullptr;
        engine::Director::getInstance()->replaceScene(scene);
        // A replaced scene takes over on the next frame, so one step has to pass before the screen
        // counts as running.
        step();
        scene_ = scene;
        ach_ = dynamic_cast<Scene_Ach*>(scene->getChildren().front());
        step(kFrame, 3);  // the fade-in, the tutorial check and the scroll start
        return ach_;
    }

    // Steps the game until the condition holds. The default of 6 seconds allows at most 360 steps;
    // a condition that already holds costs none, and the last step is followed by one more check.
    static bool waitFor(const std::function<bool()>& done, float seconds = 6.0f) {
        for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
            if (done()) return true;
            step();
        }
        return done();
    }

    UI_MsgBox* rewardBox() const { return dynamic_cast<UI_MsgBox*>(ach_->getChildByTag(Scene_Ach::kRewardBoxTag)); }
    engine::Sprite* cell(int i) const { return ach_->getDoingTV()->getCell(i); }
    // A cell counts as claimable when it carries the claim child, so this reads what the player
    // sees and not the record behind it.
    bool claimable(int i) const { return cell(i) && cell(i)->getChildByTag(UI_TV::CHILD_CLAIM); }
    // Both halves are needed: the box may be gone while the animations still keep touch off.
    bool idle() const { return ach_->isTouchEnabled() && !rewardBox(); }

    // Taps cell i, waits for the reward box, taps its OK and waits for the
    // sequence to end.
    ::testing::AssertionResult claim(int i) {
        if (!tap(cell(i))) return ::testing::AssertionFailure() << "cell " << i << " took no tap";
        if (!waitFor([this] { return rewardBox() != nullptr; })) return ::testing::AssertionFailure() << "no box";
        if (!tap(rewardBox()->getOkItem())) return ::testing::AssertionFailure() << "the box took no tap";
        if (!waitFor([this] { return idle(); })) return ::testing::AssertionFailure() << "touch stays off";
        return ::testing::AssertionSuccess();
    }

    std::vector<int> doingIds() const {
        std::vector<int> ids;
        for (const USER_ACH_INFO* r : ach_->getDoingList()) ids.push_back(r->id);
        return ids;
    }

    // The container's vertical offset: negative while the list stands at its top, 0 once it is
    // scrolled to its end.
    float listOffsetY() const { return ach_->getDoingTV()->getScrollView()->getContainer()->getPositionY(); }

    // Puts an animation file ahead of the package's, for this test only.
    void overrideAnimation(const std::string& name, const std::string& xml) {
        const std::string root = dir_.path() + "/override";
        const std::string folder = root + "/DUV_QOV_RPG/JSN";
        ASSERT_TRUE(engine::FileUtils::getInstance()->createDirectory(folder));
        // The stream is a temporary, closed at the end of this statement, so the file is complete
        // before the search paths change.
        std::ofstream(folder + "/" + name + ".xml") << xml;
        // The override folder comes first, so a file there hides the package's file of the same
        // name, while other names are still found in the assets. It has to be set before the
        // screen opens.
        engine::FileUtils::getInstance()->setSearchPaths({root, testsupport::assetsDir()});
    }

    Scene_Ach* ach_ = nullptr;
};

TEST_F(AchScreen, AClaimStoresTheStepGrantsOnceAndTheNextStepTakesTheCell) {
    // With one hero owned, steps 1 and 2 are complete from the start and step 3, which needs 5, is
    // not. The first claim therefore has to bring up a cell that is claimable at once, and the
    // second one that is not.
    setChains({def(1, kHeroes, 1, 1, 0, 500), def(2, kHeroes, 2, 1, 1, 20), def(3, kHeroes, 3, 5, 0, 9)});
    ASSERT_NE(openAch(), nullptr);
    EXPECT_EQ(doingIds(), (std::vector<int>{1}));
    ASSERT_TRUE(claimable(0));
    // Empties the list of played sounds, so the check below sees just those of the claim.
    takeSounds();

    ASSERT_TRUE(claim(0));
    EXPECT_EQ(record(1).state, 1);
    EXPECT_EQ(firstInt("select state from user_ach where id=1"), 1);
    EXPECT_EQ(game_pc.money, 1500);
    EXPECT_EQ(firstInt("select money from user"), 1500);
    EXPECT_EQ(doingIds(), (std::vector<int>{2}));
    EXPECT_TRUE(claimable(0)) << "the next step is complete already";
    const std::vector<std::string> sounds = takeSounds();
    EXPECT_NE(std::find(sounds.begin(), sounds.end(), "DUV_QOV_RPG/SE/ach_TianWang.mp3"), sounds.end());
    EXPECT_NE(std::find(sounds.begin(), sounds.end(), "DUV_QOV_RPG/SE/ach_FoZhu.mp3"), sounds.end());

    ASSERT_TRUE(claim(0));
    EXPECT_EQ(game_pc.gold, 120);
    // Only the premium balance moves, from 100 to 120. A coin balance above 1500 would mean that
    // step 1 had paid twice.
    EXPECT_EQ(game_pc.money, 1500) << "the first reward is not given again";
    EXPECT_EQ(doingIds(), (std::vector<int>{3}));
    EXPECT_FALSE(claimable(0)) << "5 heroes are not owned";

    // A tap on a cell that is not claimable sounds and changes nothing.
    takeSounds();
    ASSERT_TRUE(tap(cell(0)));
    // Half a second of frames gives a wrongly started claim time to show itself by a second sound,
    // a box or disabled touch.
    step(kFrame, 30);
    EXPECT_EQ(takeSounds(), (std::vector<std::string>{"DUV_QOV_RPG/SE/a_TouchButton.mp3"}));
    EXPECT_TRUE(ach_->isTouchEnabled());
    EXPECT_EQ(rewardBox(), nullptr);
}

TEST_F(AchScreen, TheLastStepRemovesItsCellAndTheNewListScrollsToTheFirstClaimableCell) {
    // This setting is the flag behind kSlot; with it at 1 the first chain is complete.
    userSetting.u_in_f_n = 1;
    setChains({def(1, kSlot, 1, 1, 0, 100), def(2, kStage, 1, 1, 0, 1, 99), def(3, kStars, 1, 3, 0, 1, 99),
               def(4, kEnemies, 1, 50, 0, 1, 573), def(5, kCaptives, 1, 5, 1, 10)});
    // Set after setChains, which rebuilds the records, and before the screen opens. The stored
    // count of 5 meets the step's 5, so the last cell is claimable.
    record(5).num = 5;
    ASSERT_NE(openAch(), nullptr);
    ASSERT_EQ(doingIds(), (std::vector<int>{1, 2, 3, 4, 5}));
    ASSERT_TRUE(claimable(0));
    ASSERT_TRUE(claimable(4));

    ASSERT_TRUE(claim(0));
    EXPECT_EQ(doingIds(), (std::vector<int>{2, 3, 4, 5}));
    EXPECT_EQ(ach_->getDoingTV()->getCellBatch()->getChildrenCount(), 4u);
    // With the first cell gone the others move up by one, so the claimable cell that was at index
    // 4 is now at 3.
    EXPECT_TRUE(claimable(3));
    // The rebuilt list starts at its top (offset 432 - 4 x 140) and scrolls
    // down until the claimable cell shows.
    EXPECT_TRUE(waitFor([this] { return !ach_->isAutoScrolling(); }));
    // The start offset is 432 - 560 = -128. The claimable cell is the last of the four, so the
    // scroll has to run to the end at 0.
    EXPECT_FLOAT_EQ(listOffsetY(), 0.0f);
    EXPECT_EQ(game_pc.money, 1100);
}

// The reward of one chain is the progress of another: hero 4 raises the owned heroes from one to
// two, which is what step 3 asks for. Its cell must change although the player never touched it.
TEST_F(AchScreen, ARewardThatCompletesAnotherChainMakesItsCellClaimable) {
    userSetting.u_in_f_n = 1;
    setChains({def(1, kSlot, 1, 1, 2, 4), def(2, kSlot, 2, 1, 0, 10), def(3, kHeroes, 1, 2, 0, 300)});
    ASSERT_NE(openAch(), nullptr);
    ASSERT_EQ(doingIds(), (std::vector<int>{1, 3}));
    EXPECT_FALSE(claimable(1));

    ASSERT_TRUE(claim(0));  // hero 4: the second owned hero
    EXPECT_TRUE(Tool::hasSXById(4));
    // Step 2 follows step 1 in the same chain and takes over index 0, so step 3 keeps index 1.
    EXPECT_EQ(doingIds(), (std::vector<int>{2, 3}));
    EXPECT_TRUE(claimable(1));
    EXPECT_TRUE(RewardMarks::hasClaimableAch());
}

// One reward kind with the balances expected after the claim and the rows it adds. The three
// balances are totals, the row counts are differences.
struct RewardCase {
    const char* name;
    int btype;
    int bnum;
    int coins, premium, stamina;  // after the claim (from 1000, 100, 50 under a cap of 60)
    int heroRows, itemRows;       // rows added
};

class AchReward : public AchScreen, public ::testing::WithParamInterface<RewardCase> {};

TEST_P(AchReward, EachKindGrantsWhatItNamesAndTheStepIsClaimedInEveryCase) {
    const RewardCase& c = GetParam();
    userSetting.u_in_f_n = 1;
    setChains({def(1, kSlot, 1, 1, c.btype, c.bnum)});
    // Counted before the claim, since the player already owns a hero and may have items; the
    // checks below compare only the increase.
    const int heroes = firstInt("select count(*) from my_fight_npc");
    const int items = firstInt("select count(*) from user_goods");
    ASSERT_NE(openAch(), nullptr);
    ASSERT_TRUE(claim(0));
    // Holds for each case, even where nothing can be granted, such as a missing hero type or an
    // unknown kind: the step is used up regardless.
    EXPECT_EQ(record(1).state, 1);
    EXPECT_EQ(firstInt("select state from user_ach where id=1"), 1);
    // Joins the three stored balances into one string, so a single comparison covers them; the
    // coin case expects "1700,100,50".
    EXPECT_EQ(firstValue("select money||','||gold||','||tlz from user"),
              std::to_string(c.coins) + "," + std::to_string(c.premium) + "," + std::to_string(c.stamina));
    EXPECT_EQ(game_pc.money, c.coins);
    EXPECT_EQ(firstInt("select count(*) from my_fight_npc") - heroes, c.heroRows);
    EXPECT_EQ(firstInt("select count(*) from user_goods") - items, c.itemRows);
    EXPECT_TRUE(doingIds().empty());
}

// Hero 3 is already owned from SetUp, so granting it again adds no row. The stamina case goes from
// 50 to 80, past the cap of 60, which shows that a reward is not cut to the cap.
const RewardCase kRewards[] = {
    {"Coins", 0, 700, 1700, 100, 50, 0, 0},
    {"Premium", 1, 30, 1000, 130, 50, 0, 0},
    {"Hero", 2, 4, 1000, 100, 50, 1, 0},
    {"HeroOwnedAlready", 2, 3, 1000, 100, 50, 0, 0},
    {"MissingHeroType", 2, 77777, 1000, 100, 50, 0, 0},
    {"Item", 3, 68, 1000, 100, 50, 0, 1},
    {"MissingItemTemplate", 3, 99999, 1000, 100, 50, 0, 0},
    {"StaminaBeyondTheCap", 4, 30, 1000, 100, 80, 0, 0},
    {"UnknownKind", 9, 500, 1000, 100, 50, 0, 0},
};

// The case name becomes part of the test name, so it has to be unique and made of letters and
// digits.
INSTANTIATE_TEST_SUITE_P(Kinds, AchReward, ::testing::ValuesIn(kRewards),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(AchScreen, AWriteFailureLeavesTheStepOpenAndGrantsNothing) {
    setChains({def(1, kHeroes, 1, 1, 0, 500), def(2, kHeroes, 2, 1, 1, 20)});
    ASSERT_NE(openAch(), nullptr);
    // The trigger aborts each update of user_ach, so storing the claimed state fails while reading
    // the table still works. This stands in for a full disk.
    ASSERT_TRUE(userDB->insertData(
        "create trigger refuse_user_ach before update on user_ach begin select raise(abort, 'disk full'); end"));
    ASSERT_TRUE(claim(0));
    EXPECT_EQ(boxText(ach_), Tool::getString("STR_TS_BONUS_SAVE_FAILED"));
    // Record, table row and both copies of the balance must agree that nothing happened. If memory
    // ran ahead of the table, the step would look claimed until the next load.
    EXPECT_EQ(record(1).state, 0);
    EXPECT_EQ(firstInt("select state from user_ach where id=1"), 0);
    EXPECT_EQ(game_pc.money, 1000);
    EXPECT_EQ(firstInt("select money from user"), 1000);
    EXPECT_EQ(doingIds(), (std::vector<int>{1}));
    EXPECT_TRUE(claimable(0));
    // -1 means that no cell is selected; a selection left over would belong to a claim that has
    // ended.
    EXPECT_EQ(ach_->getSelectedIndex(), -1);

    // The failure message has to be closed before the cell can be tapped again, and the step gives
    // the closing time to run.
    for (UI_MsgBox* box : boxesOf(ach_)) box->bkSH(nullptr);
    step(0.3f);
    ASSERT_TRUE(userDB->insertData("drop trigger refuse_user_ach"));
    ASSERT_TRUE(claim(0));
    // The repeated claim pays 500 once, so the failed attempt left neither a grant nor a lock
    // behind.
    EXPECT_EQ(game_pc.money, 1500);
    EXPECT_EQ(doingIds(), (std::vector<int>{2}));
}

// Names an animation and the text that takes its place. The text may be broken XML, or a readable
// file whose movements are missing or do not end.
struct BrokenCase {
    const char* name;
    const char* animation;
    const char* xml;  // the file put ahead of the package's
};

class BrokenAnimation : public AchScreen, public ::testing::WithParamInterface<BrokenCase> {};

TEST_P(BrokenAnimation, TheClaimEndsWithTouchBackAndTheRewardGiven) {
    const BrokenCase& c = GetParam();
    // Comes before the screen opens, so the replaced animation is the one that gets loaded.
    overrideAnimation(c.animation, c.xml);
    setChains({def(1, kHeroes, 1, 1, 0, 500), def(2, kHeroes, 2, 1, 1, 20)});
    ASSERT_NE(openAch(), nullptr);
    ASSERT_TRUE(claim(0));
    EXPECT_EQ(game_pc.money, 1500);
    EXPECT_EQ(doingIds(), (std::vector<int>{2}));
    EXPECT_TRUE(claimable(0));
    // Touch on the layer is only part of what a claim switches off; the close button and the
    // list's tap listener have to come back as well.
    EXPECT_TRUE(ach_->getCloseButton()->isEnabled());
    EXPECT_TRUE(ach_->getDoingTV()->isTapListening());
    // A second claim runs the same broken animation again, which shows that the first left the
    // screen usable.
    ASSERT_TRUE(claim(0));
    EXPECT_EQ(game_pc.gold, 120);
}

// Both movements are marked as looping, so the claim cannot count on either one coming to an end
// by itself.
const char* const kLoopingEnd =
    "<skeleton width=\"100\" height=\"100\" originX=\"50\" originY=\"50\">"
    "<movement name=\"luo\" duration=\"0.3\" loop=\"1\"/><movement name=\"e\" duration=\"0.6\" loop=\"1\"/></skeleton>";
// Well-formed, but it has just a looping movement "a" and neither of the two movements that the
// looping file defines.
const char* const kIdleOnly =
    "<skeleton width=\"100\" height=\"100\" originX=\"50\" originY=\"50\">"
    "<movement name=\"a\" duration=\"1\" loop=\"1\"/></skeleton>";

// "<skeleton" is cut off inside its tag and "not an animation" has no tag at all, so neither can
// be read as a skeleton. The other three parse, and fail to give the sequence the end it waits
// for.
const BrokenCase kBroken[] = {
    {"MissingFallingAnimation", "ChengJiu_G", "<skeleton"},
    {"FallingEndLoops", "ChengJiu_G", kLoopingEnd},
    {"MissingFlyingAnimation", "ChengJiu_G_1", "not an animation"},
    {"HeavenlyKingWithoutItsEnd", "ChengJiu_TW", kIdleOnly},
    {"BuddhaEndLoops", "ChengJiu_FZ", kLoopingEnd},
};

INSTANTIATE_TEST_SUITE_P(Animations, BrokenAnimation, ::testing::ValuesIn(kBroken),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(AchScreen, TheTutorialPointsAtTheCellThenTheBoxButtonThenClose) {
    setChains({def(1, kHeroes, 1, 1, 0, 500), def(2, kHeroes, 2, 4, 1, 20)});
    USER_HELP_INFO* tutorial = nullptr;
    for (USER_HELP_INFO& u : userHelpInfoList) {
        // Keeps a pointer into the list, which stays valid only while userHelpInfoList is not
        // resized.
        if (u.id == 1) tutorial = &u;
    }
    ASSERT_NE(tutorial, nullptr);
    // With the level at 3 the tutorial goes on with step 103 when the screen opens. The test then
    // follows it through 104 at the box button and 105 at the close button.
    tutorial->lvl = 3;  // the hub's two steps are done
    ASSERT_NE(openAch(), nullptr);
    UI_Help* help = ach_->getHelpLayer();
    ASSERT_NE(help, nullptr);
    ASSERT_TRUE(help->getIsShowing());
    ASSERT_EQ(help->getShowInfo()->help->id, 103);
    const engine::Vec2 hand = help->getHand()->getPosition();
    EXPECT_FLOAT_EQ(hand.x, engine::Director::getInstance()->getWinSize().width / 2 - 368);
    // Converts the middle of the cell from its own coordinates to the world's, which are the ones
    // the hand is compared in.
    const engine::Vec2 cellCentre = cell(0)->convertToWorldSpace(
        engine::Vec2(cell(0)->getContentSize().width / 2, cell(0)->getContentSize().height / 2));
    EXPECT_FLOAT_EQ(hand.y, cellCentre.y);

    // Touches outside the ring are kept from the screen.
    testsupport::PlayDriver finger;
    // 500 to the right of the hand lies outside the ring, so the help layer must swallow the tap
    // and leave no cell selected.
    ASSERT_TRUE(finger.tap(testsupport::Where(engine::Vec2(hand.x + 500, hand.y))));
    step(kFrame, 10);
    EXPECT_EQ(ach_->getSelectedIndex(), -1);

    ASSERT_TRUE(finger.tap(testsupport::Where(hand)));
    ASSERT_TRUE(waitFor([this] { return rewardBox() != nullptr; }));
    // The help hides after the tap on the cell and shows again for the box, so its step can be
    // read only once it is back.
    ASSERT_TRUE(waitFor([help] { return help->getIsShowing(); }));
    EXPECT_EQ(help->getShowInfo()->help->id, 104);
    // Lets some time pass after the box appears before the button's place is measured.
    step(0.35f);
    engine::MenuItemSprite* ok = rewardBox()->getOkItem();
    const engine::Vec2 okAt = ok->convertToWorldSpace(
        engine::Vec2(ok->getContentSize().width / 2, ok->getContentSize().height / 2));
    EXPECT_TRUE(help->getTouchRect().containsPoint(okAt));

    ASSERT_TRUE(tap(ok));
    // The step moves on with the tap on OK itself, before the claim sequence has ended.
    EXPECT_EQ(help->getShowInfo()->help->id, 105);
    ASSERT_TRUE(waitFor([this] { return idle(); }));
    EXPECT_EQ(game_pc.money, 1500);
    engine::MenuItemSprite* close = ach_->getCloseButton();
    const engine::Vec2 closeAt = close->convertToWorldSpace(
        engine::Vec2(close->getContentSize().width / 2, close->getContentSize().height / 2));
    EXPECT_TRUE(help->getTouchRect().containsPoint(closeAt));

    ASSERT_TRUE(tap(close));
    step();
    Scene_Loading* next = Scene_Loading::fromScene(engine::Director::getInstance()->getRunningScene());
    ASSERT_NE(next, nullptr);
    // Closing leads through the transition scene, so the target is read from there and not from a
    // running world.
    EXPECT_EQ(next->getTargetId(), SceneId::kWorld);
    // The last tap also stores the tutorial as finished.
    EXPECT_EQ(firstInt("select state from user_help where id=1"), 1);
}

TEST_F(AchScreen, TabsSwitchPagesButNotWhileAClaimRuns) {
    setChains({def(1, kHeroes, 1, 1, 0, 500), def(2, kHeroes, 2, 4, 1, 20)});
    ASSERT_NE(openAch(), nullptr);
    EXPECT_EQ(ach_->getPage(), 0);
    EXPECT_TRUE(ach_->getDoingTV()->isVisible());
    EXPECT_FALSE(ach_->getBadgeList()->isVisible());
    ASSERT_TRUE(tap(ach_->getBadgeTab()));
    EXPECT_EQ(ach_->getPage(), 1);
    EXPECT_TRUE(ach_->getBadgeList()->isVisible());
    EXPECT_FALSE(ach_->getDoingTV()->isVisible());
    // The badge page has a cell for each definition, so two steps of one chain give two badges
    // where the other page shows one cell.
    EXPECT_EQ(ach_->getBadgeList()->getCellBatch()->getChildrenCount(), 2u);
    ASSERT_TRUE(tap(ach_->getDoingTab()));
    EXPECT_EQ(ach_->getPage(), 0);

    // Taps the cell directly instead of using claim(), because the checks below need the screen in
    // the middle of the sequence.
    ASSERT_TRUE(tap(cell(0)));
    EXPECT_FALSE(ach_->isTouchEnabled());
    EXPECT_FALSE(ach_->getCloseButton()->isEnabled());
    // The result of this tap is ignored on purpose; what counts is that the page stays the same.
    tap(ach_->getBadgeTab());
    EXPECT_EQ(ach_->getPage(), 0);
    ASSERT_TRUE(waitFor([this] { return rewardBox() != nullptr; }));
    ASSERT_TRUE(tap(rewardBox()->getOkItem()));
    ASSERT_TRUE(waitFor([this] { return idle(); }));
    // The claimed badge shows as earned.
    engine::Node* badge = ach_->getBadgeList()->getCompanion(0);
    ASSERT_NE(badge, nullptr);
    EXPECT_EQ(dynamic_cast<engine::Label*>(badge)->getString(), "ach1");
}

TEST_F(AchScreen, TheTopBarRollsToTheBalancesAndAPurchaseRefreshesTheOpenCells) {
    setChains({def(1, kHeroes, 1, 2, 0, 500)});
    ASSERT_NE(openAch(), nullptr);
    EXPECT_EQ(ach_->getCoinLabel()->getString(), "1000");
    EXPECT_EQ(ach_->getStaminaLabel()->getString(), "50/60");
    EXPECT_FALSE(claimable(0));
    // Changed directly, with no call to the screen: the labels have to notice and roll to the new
    // balances within the next 60 frames.
    game_pc.money = 1200;
    game_pc.gold = 103;
    step(kFrame, 60);
    EXPECT_EQ(ach_->getCoinLabel()->getString(), "1200");
    EXPECT_EQ(ach_->getPremiumLabel()->getString(), "103");

    // The hero is added behind the screen's back. The callback with 1 is what makes the open cells
    // check their progress again, and two owned heroes then meet the step's 2.
    ASSERT_TRUE(Game_Unpack::insertUserFightNPC(4));
    ach_->autoNetThreadCallBack(1, NetPayload());
    EXPECT_TRUE(claimable(0));
}

TEST_F(AchScreen, AllChainsFinishedLeaveAnEmptyListAndEveryBadgeEarned) {
    setChains({def(1, kHeroes, 1, 1, 0, 500), def(2, kSlot, 1, 1, 0, 1)});
    // Marks the records as claimed in memory after setChains has rebuilt them and before the
    // screen builds its lists from them.
    for (USER_ACH_INFO& r : userAchInfoList) r.state = 1;
    ASSERT_NE(openAch(), nullptr);
    EXPECT_TRUE(doingIds().empty());
    EXPECT_FALSE(RewardMarks::hasClaimableAch());
    for (int i = 0; i < 2; ++i) {
        auto* name = dynamic_cast<engine::Label*>(ach_->getBadgeList()->getCompanion(i));
        ASSERT_NE(name, nullptr);
        // Badge i belongs to the definition with id i + 1, and def() names it after that id, so
        // badge 0 must read "ach1".
        EXPECT_EQ(name->getString(), "ach" + std::to_string(i + 1));
    }
}

} // namespace
} // namespace shoptest
