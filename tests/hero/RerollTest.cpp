// The fifth-item reroll: the grade table and its stocked shares, the price
// by today's count, a seeded reroll paid and saved in one transaction, the
// daily maximum and its reset on a new server day, the silent refusals, a
// shortage, a failed write, and the page's redraw on closing.
#include "EquipFixture.h"

#include <ctime>
#include <memory>
#include <set>

#include "engine/AudioEngine.h"
#include "engine/JsonDocument.h"
#include "engine/Label.h"
#include "engine/Scene.h"

#include "FakeHallHost.h"
#include "FakeProHost.h"
#include "hero/FifthItemRules.h"
#include "hero/UI_HuoBan_XF.h"
#include "net/NetPayload.h"
#include "net/NetReplyHandlers.h"
#include "tool/Tool.h"
#include "tool/UI_MsgBox.h"

namespace {

TEST(FifthItemRules, TheGradeOfADrawFollowsTheTableAtItsBounds) {
    // Each pair of neighbours sits on both sides of a limit, such as 150 for grade 0 and 151 for
    // grade 1. Draws outside 0 to 999 belong to no grade and give -1.
    const struct {
        int t, grade;
    } cases[] = {{0, 0},   {150, 0}, {151, 1}, {350, 1}, {351, 2}, {600, 2}, {601, 3},
                 {900, 3}, {901, 4}, {980, 4}, {981, 5}, {999, 5}, {-1, -1}, {1000, -1}};
    for (const auto& c : cases) EXPECT_EQ(FifthItemRules::gradeOfDraw(c.t), c.grade) << c.t;
    // The shares 151, 200, 250, 300, 80 and 19 must add up to the draw range of 1000. A smaller
    // sum would leave draws without a grade.
    int total = 0;
    for (int g = 0; g < FifthItemRules::kGrades; ++g) total += FifthItemRules::gradeShare(g);
    EXPECT_EQ(total, FifthItemRules::kDrawRange);
}

TEST(FifthItemRules, GradesWithoutATemplateTakeNoShare) {
    // Grades 0 and 5 empty: the draw runs over 200 + 250 + 300 + 80.
    const std::array<bool, 6> stocked = {false, true, true, true, true, false};
    EXPECT_EQ(FifthItemRules::drawRange(stocked), 830);
    const struct {
        int t, grade;
    } cases[] = {{0, 1}, {199, 1}, {200, 2}, {449, 2}, {450, 3}, {749, 3}, {750, 4}, {829, 4}, {830, -1}};
    // The stocked grades close up from 0: grade 1 takes the first 200 draws, so 200 is the first
    // of grade 2, and 830 is past the end.
    for (const auto& c : cases) EXPECT_EQ(FifthItemRules::gradeOfDraw(c.t, stocked), c.grade) << c.t;
    // With nothing stocked the range is 0, so even draw 0 has to be refused with -1.
    const std::array<bool, 6> none = {false, false, false, false, false, false};
    EXPECT_EQ(FifthItemRules::drawRange(none), 0);
    EXPECT_EQ(FifthItemRules::gradeOfDraw(0, none), -1);
}

TEST(FifthItemRules, APriceByTodaysCount) {
    // The count is of rerolls already made today, so 4 prices the fifth at 5000 and 5 prices the
    // sixth at 8000. The price changes after every five.
    const struct {
        int count, coins;
    } cases[] = {{0, 5000}, {4, 5000}, {5, 8000}, {9, 8000}, {10, 12000}, {14, 12000}, {15, 20000}, {19, 20000}};
    for (const auto& c : cases) EXPECT_EQ(UI_HuoBan_XF::getCZMoney(c.count), c.coins) << c.count;
}

// Runs the reroll page inside a real hall, reached through the property page of hero 3.
class Reroll : public EquipTest {
protected:
    void startReady(int chapters = 6, int money = 300000, std::vector<std::string> gameSql = {},
                    Hero h = topHero()) {
        Options o;
        o.chapters = chapters;
        o.money = money;
        o.gameSql = std::move(gameSql);
        // The hero's levels go into the user data before start, so the game loads them as saved
        // values and nothing has to be changed afterwards.
        o.userSql = {hero(h)};
        start(o);
        noTutorials();
        hall = openOnHero();
        ASSERT_NE(hall, nullptr);
        hero3 = heroOf(hall, 3);
        xf = hall->getProPage()->getXFPage();
        ASSERT_NE(xf, nullptr);
        // The server's answer to the page's request opens the reroll page.
        hall->getProPage()->toNetHuoBanXFCallBack(NetPayload());
        seconds(0.3f);
        ASSERT_TRUE(xf->isVisible());
    }
    // The four properties at 50 are what a reroll requires; tests lower one of them to break the
    // condition.
    static Hero topHero() {
        Hero h;
        h.hp = h.atk = h.def = h.tx = 50;
        return h;
    }
    ::testing::AssertionResult reroll() { return tapButton(xf->getRerollButton(), 0.05f); }
    // Counts the button sounds recorded so far. The number only grows, so tests compare it before
    // and after a tap.
    static int touchSounds() {
        int n = 0;
        for (const auto& r : engine::AudioEngine::getInstance()->records())
            if (r.call == "playEffect" && r.path.find("a_TouchButton") != std::string::npos) ++n;
        return n;
    }

    // Borrowed pointers, set by startReady and replaced when it runs again.
    Scene_HuoBan* hall = nullptr;
    FIGHT_NPC_INFO* hero3 = nullptr;
    UI_HuoBan_XF* xf = nullptr;
};

TEST_F(Reroll, ASeededRerollPaysCountsAndSavesTheDrawnItem) {
    startReady();
    EXPECT_EQ(xf->getCountLabel()->getString(), "0/20");
    EXPECT_EQ(xf->getCostLabel()->getString(), "5000");
    // What the seeded generator will draw.
    Tool::seedRandom(77);
    // Rehearses the page's draw in the same order: first a number below 1000 for the grade, then
    // an index into that grade's pool. A changed order or number of draws in the page would make
    // the expected item wrong.
    const int t = Tool::random(1000);
    const std::vector<NPC_GOODS_INFO*> pool = FifthItemRules::pool(FifthItemRules::gradeOfDraw(t));
    ASSERT_FALSE(pool.empty());
    const NPC_GOODS_INFO* expected = pool[static_cast<size_t>(Tool::random(static_cast<int>(pool.size())))];
    // Seeding again rewinds the generator, so the page draws the same two numbers. Nothing else
    // may draw from it in between.
    Tool::seedRandom(77);

    ASSERT_TRUE(reroll());
    // Coins, daily count and item are each checked in memory and in the save, since one
    // transaction has to carry the three.
    EXPECT_EQ(Game_Unpack::getMoney(), 300000 - 5000);
    EXPECT_EQ(savedMoney(), 300000 - 5000);
    EXPECT_EQ(userSetting.xf_num, 1);
    EXPECT_EQ(savedInt("select xf_num from user_setting"), 1);
    EXPECT_EQ(hero3->xf_arm, expected->id);
    EXPECT_EQ(hero3->xf_goods, expected);
    EXPECT_EQ(savedArm(3, "xf_arm"), expected->id);
    EXPECT_EQ(xf->getCountLabel()->getString(), "1/20");
    EXPECT_TRUE(xf->isChanged());
    EXPECT_TRUE(xf->getFlash()->isVisible());
    bool named = false;
    // The new item's name has to appear on one of the labels in the current item's layer.
    for (engine::Node* n : xf->getCurrentLayer()->getChildren())
        if (auto* label = dynamic_cast<engine::Label*>(n)) named = named || label->getString() == expected->name;
    EXPECT_TRUE(named);
    seconds(1.2f);
    EXPECT_FALSE(xf->getFlash()->isVisible());
    // The flash fades out, so its opacity has to be restored for the next reroll to show it again.
    EXPECT_EQ(xf->getFlash()->getOpacity(), 255);

    // Closing redraws the property page with the new fifth item.
    ASSERT_TRUE(tapButton(xf->getCloseButton()));
    EXPECT_FALSE(xf->isVisible());
    EXPECT_EQ(xf->getHero(), nullptr);
}

TEST_F(Reroll, TheDaysRerollsRiseInPriceAndStopAtTheMaximum) {
    startReady();
    std::vector<int> costs;
    // Twenty rerolls cost 25000 + 40000 + 60000 + 100000 = 225000, so the 300000 coins last and
    // only the daily maximum can stop them.
    for (int i = 0; i < 20; ++i) {
        const int before = Game_Unpack::getMoney();
        ASSERT_TRUE(reroll()) << i;
        costs.push_back(before - Game_Unpack::getMoney());
    }
    // Index 4 is the fifth reroll, made at count 4, and still has the first price.
    EXPECT_EQ(costs[4], 5000);    // the 5th
    EXPECT_EQ(costs[5], 8000);
    EXPECT_EQ(costs[9], 8000);    // the 10th
    EXPECT_EQ(costs[14], 12000);  // the 15th
    for (int i = 15; i < 20; ++i) EXPECT_EQ(costs[static_cast<size_t>(i)], 20000) << i;
    EXPECT_EQ(userSetting.xf_num, 20);
    EXPECT_FALSE(xf->getRerollButton()->isVisible());
    EXPECT_FALSE(xf->getCostLabel()->isVisible());
    const int left = Game_Unpack::getMoney();
    // Calls the handler past the hidden button: the maximum has to be kept there too, not just by
    // hiding the button.
    xf->czXF(nullptr);
    EXPECT_EQ(Game_Unpack::getMoney(), left);
    EXPECT_EQ(userSetting.xf_num, 20);

    // The count survives closing and reopening; a new server day resets it
    // and brings the button back.
    xf->closeUI();
    seconds(0.3f);
    xf->showUI(hero3);
    EXPECT_EQ(xf->getCountLabel()->getString(), "20/20");
    EXPECT_FALSE(xf->getRerollButton()->isVisible());
    // The next day of the device's clock.
    const std::time_t next = static_cast<std::time_t>(Tool::getCurrentTimeForSec()) + 86400;
    std::tm day{};
    localtime_r(&next, &day);
    // Packs the date as year, month and day in one number, so 5 March 2024 would be 20240305.
    const int tomorrow = (day.tm_year + 1900) * 10000 + (day.tm_mon + 1) * 100 + day.tm_mday;
    engine::JsonDocument reply;
    ASSERT_TRUE(reply.parse("{\"systime\":\"" + std::to_string(tomorrow) + "\",\"sRtnTime\":\"360\"}"));
    NetReplyHandlers::serverTime(reply.root());
    // The page is open during the change of day, so its labels and button have to be refreshed in
    // place, without closing and showing it again.
    hall->autoNetThreadCallBack(2, NetPayload());
    EXPECT_EQ(userSetting.xf_num, 0);
    EXPECT_EQ(xf->getCountLabel()->getString(), "0/20");
    EXPECT_TRUE(xf->getRerollButton()->isVisible());
    EXPECT_TRUE(xf->getRerollButton()->isEnabled());
    EXPECT_EQ(xf->getCostLabel()->getString(), "5000");
}

TEST_F(Reroll, ExactlyThePriceInCoinsRerollsAndLeavesNone) {
    // Equal to the first price, so the comparison with the purse has to include equality.
    startReady(6, 5000);
    const int sounds = touchSounds();
    ASSERT_TRUE(reroll());
    EXPECT_EQ(touchSounds(), sounds + 1);
    EXPECT_EQ(Game_Unpack::getMoney(), 0);
    EXPECT_EQ(userSetting.xf_num, 1);
}

TEST_F(Reroll, UnmetConditionsDoNothingAtAll) {
    const struct {
        // The pointer to member picks the one level lowered to 49; null leaves them at 50, so each
        // case breaks exactly one condition.
        const char* what;
        int chapters;
        int Hero::*level;
    } cases[] = {{"five chapters", 5, nullptr},  {"hp 49", 6, &Hero::hp},   {"atk 49", 6, &Hero::atk},
                 {"def 49", 6, &Hero::def},      {"tx 49", 6, &Hero::tx}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Hero h = topHero();
        if (c.level) h.*c.level = 49;
        startReady(c.chapters, 300000, {}, h);
        const int sounds = touchSounds();
        // The tap itself must succeed, so what is tested is the handler's refusal: no sound, no
        // box to answer and no change.
        ASSERT_TRUE(reroll());
        EXPECT_EQ(Game_Unpack::getMoney(), 300000);
        EXPECT_EQ(userSetting.xf_num, 0);
        EXPECT_EQ(hero3->xf_arm, 0);
        EXPECT_EQ(touchSounds(), sounds);
        EXPECT_FALSE(xf->isChanged());
        // Ends the game by hand, so the next case starts from a fresh one. The framework calls
        // TearDown once more after the last case.
        TearDown();
        harness.reset();
    }
}

TEST_F(Reroll, ShortCoinsOpenTheTopUpAndSpendNothing) {
    startReady(6, 4999);
    ASSERT_TRUE(reroll());
    EXPECT_EQ(Game_Unpack::getMoney(), 4999);
    EXPECT_EQ(userSetting.xf_num, 0);
    bool offered = false;
    // The top-up box is looked for among the reroll page's own children, where it is added.
    for (engine::Node* n : xf->getChildren()) offered = offered || dynamic_cast<UI_MsgBox*>(n) != nullptr;
    EXPECT_TRUE(offered);
}

TEST_F(Reroll, ARerollWhoseWriteFailsTakesNothing) {
    startReady();
    // Only the hero's table refuses the update, yet the coins and the count, which are saved
    // elsewhere, must stay as well. That holds only if the writes are undone together and memory
    // changes after they succeed.
    refuseWrites("my_fight_npc", "update");
    ASSERT_TRUE(reroll());
    EXPECT_EQ(Game_Unpack::getMoney(), 300000);
    EXPECT_EQ(savedMoney(), 300000);
    EXPECT_EQ(userSetting.xf_num, 0);
    EXPECT_EQ(savedInt("select xf_num from user_setting"), 0);
    EXPECT_EQ(hero3->xf_arm, 0);
    EXPECT_EQ(xf->getCountLabel()->getString(), "0/20");
    EXPECT_FALSE(xf->isChanged());
}

TEST_F(Reroll, OnlyGradesWithATemplateAreDrawn) {
    // No fifth item of grade 0 or 5 in this game.
    startReady(6, 300000, {"delete from npc_goods where type=4 and pz in (0,5)"});
    std::set<int> grades;
    // Grades 0 and 5 would hold 170 of 1000 draws if they kept their shares, so twenty rerolls
    // would very likely hit one. Twenty is also the daily maximum.
    for (int i = 0; i < 20; ++i) {
        ASSERT_TRUE(reroll()) << i;
        ASSERT_NE(hero3->xf_goods, nullptr) << i;
        grades.insert(hero3->xf_goods->pz);
    }
    EXPECT_EQ(grades.count(0), 0u);
    EXPECT_EQ(grades.count(5), 0u);
    EXPECT_EQ(userSetting.xf_num, 20);
}

TEST_F(Reroll, WithoutAnyFifthItemNothingIsPaid) {
    // With no template the draw range is 0, so the reroll has to stop before it pays or counts.
    startReady(6, 300000, {"delete from npc_goods where type=4"});
    ASSERT_TRUE(reroll());
    EXPECT_EQ(Game_Unpack::getMoney(), 300000);
    EXPECT_EQ(userSetting.xf_num, 0);
}

TEST_F(EquipTest, ClosingTheRerollPageRedrawsThePropertyPageOnlyAfterAReroll) {
    Options o;
    o.chapters = 6;
    o.money = 100000;
    Hero h;
    h.hp = h.atk = h.def = h.tx = 50;
    o.userSql = {hero(h)};
    start(o);
    FakeHallHost hallHost(6);
    // Counts the redraws the reroll page asks for, which a real property page would not reveal.
    FakeProHost pageHost;
    engine::Scene* scene = engine::Scene::create();
    engine::Director::getInstance()->runWithScene(scene);
    UI_HuoBan_XF* xf = UI_HuoBan_XF::createHuoBanXF(&pageHost, &hallHost);
    ASSERT_NE(xf, nullptr);
    scene->addChild(xf);
    FIGHT_NPC_INFO* hero3 = hallHost.hero(3);
    xf->showUI(hero3);
    seconds(0.3f);
    xf->closeUI();
    seconds(0.3f);
    // Opened and closed without a reroll, the page has changed nothing and must not ask for a
    // redraw.
    EXPECT_EQ(pageHost.redraws, 0);
    xf->showUI(hero3);
    seconds(0.3f);
    xf->czXF(nullptr);
    xf->czXF(nullptr);
    xf->closeUI();
    // The second close finds the page already closed, so two rerolls and two closes still give a
    // single redraw.
    xf->closeUI();
    seconds(0.3f);
    EXPECT_EQ(pageHost.redraws, 1);
    EXPECT_EQ(userSetting.xf_num, 2);
}

}  // namespace
