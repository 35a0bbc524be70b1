// The team pick on the battle screen: the last team restored, heroes seated
// and taken off by touch, the cap and the fifth slot, the hand-over with the
// formation, the bonds, the assist hero, the enemy preview and purchases
// delivered while or after it is shown.
#include <gtest/gtest.h>

#include <map>
#include <sstream>

#include "engine/Label.h"
#include "engine/MenuItemSprite.h"
#include "engine/NodeDump.h"
#include "engine/SpriteBatchNode.h"
#include "engine/Sprite.h"
#include "engine/TouchInput.h"

#include "../fight/FightFixture.h"
#include "PlayDriver.h"
#include "copy/UI_Copy.h"
#include "copy/UI_Copy_DownLayer.h"
#include "copy/UI_Copy_TopLayer.h"
#include "copy/UI_Fight_Cho.h"
#include "data/DBTool.h"
#include "data/Game_Unpack.h"
#include "fight/FightBS.h"
#include "fight/FightNPC.h"
#include "net/NetPayload.h"
#include "tool/UI_MsgBox.h"
#include "tool/UI_TV.h"

using engine::Vec2;
using fighttest::FightTest;

namespace {

// Owned heroes of the fixtures: 3 and 19 front line, 4 and 7 ranged, 5 and 16 support.
const int kOwned[] = {3, 4, 5, 7, 19, 16};

// Tests describe a player in a Setup, open() turns that into a stage showing its pick, and the
// helpers then act by touch and read the result back from the battle's unit list. The pointers
// screen and pick are borrowed from the running battle, so a test that opens more than one stage
// must tear the harness down in between.
class PickTest : public FightTest {
protected:
    // The defaults describe a new player: no stored team, the fifth slot locked and no jade. The
    // gameSql statements change the game's own tables, not the player's.
    struct Setup {
        std::string formation = "0";
        int fifthSlot = 0;
        int jade = 0;
        std::vector<std::string> gameSql;
    };
    // The owned heroes all get level 3 in their four skills, and stage 1 gets a record with three
    // stars and state 2. Tests that need more player rows extend the returned options before
    // calling open.
    static testsupport::BattleHarness::Options options(const Setup& s) {
        testsupport::BattleHarness::Options o = plainStage(s.gameSql);
        for (int id : kOwned)
            o.userSql.push_back("insert into my_fight_npc(id,hp_lvl,atk_lvl,def_lvl,tx_lvl) values(" +
                                std::to_string(id) + ",3,3,3,3)");
        o.userSql.push_back("insert or replace into user_ck(id,star,state) values(1,3,2)");
        return o;
    }
    void open() { open(Setup()); }
    void open(const Setup& s) { open(s, options(s)); }
    // The player's settings and jade are the loaded records'; the stage opens
    // on its pick.
    void open(const Setup& s, const testsupport::BattleHarness::Options& o) {
        harness.reset(new testsupport::BattleHarness(o));
        for (USER_HELP_INFO& u : userHelpInfoList) u.state = 1;
        // These fields must be set before enterStage, because the pick restores the stored team
        // and reads the cap while it opens. Setting them later would leave the field as it was.
        userSetting.f_n_list = s.formation;
        userSetting.u_in_f_n = s.fifthSlot;
        game_pc.gold = s.jade;
        ASSERT_TRUE(Game_Unpack::tbUserSetting());
        ASSERT_TRUE(Game_Unpack::tbUserData());
        ASSERT_TRUE(harness->enterStage(kStage, true));
        screen = harness->battle();
        ASSERT_NE(screen, nullptr);
        // This copy goes stale at the hand-over, when the battle drops its pick. After confirm(),
        // ask screen->fightCho instead.
        pick = screen->fightCho;
        ASSERT_NE(pick, nullptr);
        ASSERT_TRUE(pick->isShown());
    }
    // Hero id -> site of the heroes (kind 1) on the field.
    std::map<int, int> seated() const {
        // Other kinds are left out, such as demonstration heroes (6) and assists (4), so the map
        // compares directly with the team the player chose.
        std::map<int, int> out;
        for (const auto& u : screen->myNPCList)
            if (u->npcType == 1) out[u->npcInfo.id] = u->siteId;
        return out;
    }
    // Unlike seated(), this looks at units of any kind and returns the first with that id, or null
    // when there is none.
    FightNPC* unitOf(int id) const {
        for (const auto& u : screen->myNPCList)
            if (u->npcInfo.id == id) return u.get();
        return nullptr;
    }
    // Taps the hero's cell of the current tab as a player does.
    ::testing::AssertionResult tapCell(int heroId) {
        // A cell has the same index as its hero in showNPCList. Success means that the tap was
        // delivered, not that the hero was seated: at the cap the tap still succeeds. A hero
        // missing from the current tab is a failure.
        UI_TV* list = pick->helpPickTV();
        if (!list) return ::testing::AssertionFailure() << "no hero list";
        for (size_t i = 0; i < pick->showNPCList.size(); ++i) {
            if (pick->showNPCList[i].id != heroId) continue;
            engine::Sprite* cell = list->getCell(static_cast<int>(i));
            if (!cell) return ::testing::AssertionFailure() << "no cell " << i;
            engine::TouchInput::tapNode(cell);
            frames(1);
            return ::testing::AssertionSuccess();
        }
        return ::testing::AssertionFailure() << "hero " << heroId << " is not listed";
    }
    ::testing::AssertionResult tapOnField(FightNPC* unit) {
        // The touch goes 20 units above the unit's position rather than on the position itself.
        return play.tap(unit->getPosition() + Vec2(0, 20));
    }
    ::testing::AssertionResult confirm() {
        // At least one hero must be seated, as the start item is hidden on an empty field. The
        // wait also covers the showing of active bonds, which comes between the tap and the fight.
        if (!play.tap("name=menu_f_sub")) return ::testing::AssertionFailure() << "no start button";
        return harness->waitFor([this] { return screen->gameState == BattleState::kFighting; }, 600,
                                "the fight to begin");
    }
    UI_Fight_Cho* pick = nullptr;
    testsupport::PlayDriver play;
};

TEST_F(PickTest, TheLastTeamIsRestoredWithinTheCap) {
    struct Case {
        const char* formation;
        int fifthSlot;
        std::map<int, int> seats;
    };
    // The same five-entry text appears with the fifth slot locked and open: the cap of 4 drops
    // hero 19, the cap of 5 keeps him on site 5. In "99,5|3,5" hero 3 finds site 5 taken and falls
    // back to the first free one, 0. In "5,x" the site has no number and reads as 0.
    const Case cases[] = {
        {"0", 0, {}},
        {"99,5|3,5", 0, {{3, 0}}},  // the unowned entry took site 5
        {"3,2|4,0|5,1|7,3|19,5", 0, {{3, 2}, {4, 0}, {5, 1}, {7, 3}}},
        {"3,2|4,0|5,1|7,3|19,5", 1, {{3, 2}, {4, 0}, {5, 1}, {7, 3}, {19, 5}}},
        {"3,2|3,4|junk|4,12|5,x", 0, {{3, 2}}},  // once each; the fifth entry is beyond the cap
        {"5,x|4,12|7,-3", 0, {{5, 0}}},           // off-grid sites place nothing
        {"|7,6", 0, {{7, 6}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.formation);
        Setup s;
        s.formation = c.formation;
        s.fifthSlot = c.fifthSlot;
        open(s);
        EXPECT_EQ(seated(), c.seats);
        // The start item and its switched-off picture stand in for each other, so exactly one of
        // them shows, depending on whether anyone was restored.
        EXPECT_EQ(pick->beginItem->isVisible(), !c.seats.empty());
        EXPECT_EQ(pick->beginOffSprite->isVisible(), c.seats.empty());
        // The screen pointer is cleared before the battle it points to goes away, and the next
        // case starts from a fresh harness.
        screen = nullptr;
        EXPECT_TRUE(harness->tearDown());
        harness.reset();
    }
}

TEST_F(PickTest, HeroesAreSeatedByRoleAndTakenOffWithoutMovingTheOthers) {
    open();
    // Sites run in rows of three, so a column is the site modulo 3. Front-line hero 3 takes column
    // 2 (site 2), ranged hero 4 column 0 (site 0) and support hero 5 column 1 (site 1). Ranged
    // hero 7 finds site 0 taken and goes one row down to site 3.
    for (int id : {3, 4, 5, 7}) ASSERT_TRUE(tapCell(id));
    EXPECT_EQ(seated(), (std::map<int, int>{{3, 2}, {4, 0}, {5, 1}, {7, 3}}));
    EXPECT_EQ(pick->inNumLabel->getString(), "4");
    // Off by a tap on the field, then the next one takes the site he prefers.
    ASSERT_TRUE(tapOnField(unitOf(4)));
    frames(2);
    EXPECT_EQ(seated(), (std::map<int, int>{{3, 2}, {5, 1}, {7, 3}}));
    // Site 0 is free again, but 19 is a front-line hero and looks in column 2 first. Site 2 is
    // held by hero 3, so he gets 5.
    ASSERT_TRUE(tapCell(19));
    EXPECT_EQ(seated(), (std::map<int, int>{{3, 2}, {5, 1}, {7, 3}, {19, 5}}));
    // A second tap on a chosen cell takes the hero off too.
    ASSERT_TRUE(tapCell(3));
    EXPECT_EQ(unitOf(3), nullptr);
}

TEST_F(PickTest, AtTheCapTheCountBouncesAndALockedSlotIsOffered) {
    for (int fifth : {0, 1}) {
        SCOPED_TRACE(fifth);
        Setup s;
        s.fifthSlot = fifth;
        // Both teams are exactly full for their cap, four or five heroes, and neither contains
        // hero 16, who is tapped next.
        s.formation = fifth ? "3,2|4,0|5,1|7,3|19,5" : "3,2|4,0|5,1|7,3";
        open(s);
        const std::map<int, int> before = seated();
        ASSERT_TRUE(tapCell(16));
        EXPECT_EQ(seated(), before);
        EXPECT_NE(pick->inNumLabel->getNumberOfRunningActions(), 0u) << "the count bounces";
        // The box may appear only while there is still a slot to buy. With the fifth slot already
        // open, the bouncing count is the whole answer.
        EXPECT_EQ(engine::NodeDump::findAll<UI_MsgBox>(screen).empty(), fifth == 1) << "a locked slot is offered";
        screen = nullptr;
        EXPECT_TRUE(harness->tearDown());
        harness.reset();
    }
}

TEST_F(PickTest, TheFifthSlotIsBoughtInOneWriteOrNotAtAll) {
    // Too little jade: nothing changes.
    Setup poor;
    // The slot costs 300, as the purchase below takes 500 down to 200, so 299 is the largest
    // amount that must be refused.
    poor.jade = 299;
    open(poor);
    EXPECT_FALSE(pick->unlockInGameNum(nullptr));
    EXPECT_EQ(userSetting.u_in_f_n, 0);
    EXPECT_EQ(Game_Unpack::getGold(), 299);
    screen = nullptr;
    EXPECT_TRUE(harness->tearDown());
    harness.reset();

    // A failed write of the setting keeps the jade and the cap.
    Setup rich;
    rich.jade = 500;
    open(rich);
    // The trigger makes the database refuse updates of user_setting while the user table stays
    // writable. A purchase that wrote the two rows independently could then take the jade without
    // opening the slot.
    ASSERT_TRUE(userDB->insertData(
        "create trigger refuse_setting before update on user_setting begin select raise(abort, 'disk full'); end"));
    EXPECT_FALSE(pick->unlockInGameNum(nullptr));
    EXPECT_EQ(userSetting.u_in_f_n, 0);
    EXPECT_EQ(Game_Unpack::getGold(), 500);
    // The stored row is checked as well as the value in memory, since the two could disagree after
    // a failed write.
    EXPECT_EQ(userDB->getDataCount("select 1 from user where gold=500"), 1);
    ASSERT_TRUE(userDB->insertData("drop trigger refuse_setting"));

    // Enough jade: the cap is five at once, both rows written together.
    std::vector<std::string> statements;
    // The observer writes into a local vector by reference, so it has to be taken off again before
    // the test ends.
    userDB->setStatementObserver([&](const std::string& sql) { statements.push_back(sql); });
    EXPECT_TRUE(pick->unlockInGameNum(nullptr));
    userDB->setStatementObserver(nullptr);
    EXPECT_EQ(userSetting.u_in_f_n, 1);
    // The cap rises with the purchase itself, while the label keeps showing 4 until the lock's
    // movement has ended. Code that needs the limit must ask heroCap(), not the label.
    EXPECT_EQ(pick->heroCap(), 5);
    EXPECT_EQ(Game_Unpack::getGold(), 200);
    EXPECT_EQ(userDB->getDataCount("select 1 from user_setting where u_in_f_n=1"), 1);
    EXPECT_EQ(userDB->getDataCount("select 1 from user where gold=200"), 1);
    EXPECT_EQ(pick->maxNumLabel->getString(), "4") << "the label waits for the lock's movement";
    ASSERT_TRUE(harness->waitFor([&] { return pick->maxNumLabel->getString() == "5"; }, 120, "the lock to open"));
    size_t begins = 0;
    for (const std::string& sql : statements) begins += sql.find("BEGIN") == 0 || sql.find("begin") == 0;
    // A second begin would mean that the jade and the setting were written separately, and a
    // failure between them could leave just one done. A run in which no begin is observed passes
    // too.
    EXPECT_LE(begins, 1u) << "one transaction";
}

TEST_F(PickTest, TheFormationIsWrittenOnlyWhenTheTeamChanged) {
    Setup s;
    s.formation = "99,1|3,2";  // the unowned entry is dropped by the restore but stays stored
    open(s);
    ASSERT_TRUE(confirm());
    // Hero 3 alone is on the field, so writing the formation again would have given "3,2". The
    // untouched text shows that an unchanged team is not written.
    EXPECT_EQ(userSetting.f_n_list, "99,1|3,2");
    EXPECT_EQ(userDB->getDataCount("select 1 from user_setting where f_n_list='99,1|3,2'"), 1);
    screen = nullptr;
    EXPECT_TRUE(harness->tearDown());
    harness.reset();

    open(s);
    // Adding hero 4 changes the team, so the text is built anew from the field: 4 takes site 0,
    // and the unowned 99 disappears from the stored formation.
    ASSERT_TRUE(tapCell(4));
    ASSERT_TRUE(confirm());
    EXPECT_EQ(userSetting.f_n_list, "3,2|4,0");
    EXPECT_EQ(userDB->getDataCount("select 1 from user_setting where f_n_list='3,2|4,0'"), 1);
    EXPECT_EQ(screen->fightCho, nullptr) << "the pick has gone";
    EXPECT_EQ(screen->downLayer->bsList.size(), 2u) << "the bottom bar has the fielded heroes";
    // A purchase delivered now changes nothing and reaches no pick.
    screen->autoNetThreadCallBack(1, NetPayload());
    // Two frames give anything the delivery put off the chance to run while there is no pick.
    frames(2);
}

TEST_F(PickTest, ADemonstrationHeroStaysWhenTappedOrPicked) {
    Setup s;
    open(s);
    // Kind 6 is the demonstration hero. He has the same type id as the owned hero 3, so code that
    // searches by id alone would mistake one for the other.
    FightNPC* demo = make(record(3), 6, standPoint(8), 8);
    demo->isInFight = true;
    // A tap on the field takes off a hero the player chose, but must leave this one standing.
    ASSERT_TRUE(tapOnField(demo));
    EXPECT_NE(unitOf(3), nullptr);
    ASSERT_TRUE(tapCell(3));
    // The unit's kind is used as the index, so the kinds on the field must stay within 0 to 7.
    int kinds[8] = {};
    for (const auto& u : screen->myNPCList) kinds[u->npcType] += 1;
    EXPECT_EQ(kinds[6], 1) << "picking the owned hero of that type keeps the demonstration one";
    EXPECT_EQ(kinds[1], 1);
}

// ---- bonds

TEST_F(PickTest, BondBonusesAreAddedAtTheHandOverAlsoWhenSkipped) {
    Setup s;
    s.formation = "3,2|4,0|5,1|7,3";
    // Three bonds of 3, 4 and 5; the hp bond gives 0.1.
    s.gameSql = {"delete from fight_npc_fetters",
                 "insert into fight_npc_fetters(id,pid,tid,lvl,nid_1,nid_2,b_hp) values(91,1,91,30,3,4,0.1)",
                 "insert into fight_npc_fetters(id,pid,tid,lvl,nid_1,nid_2,b_ap) values(92,2,92,20,4,5,0.2)",
                 "insert into fight_npc_fetters(id,pid,tid,lvl,nid_1,nid_3,b_def) values(93,3,93,10,3,0,0.3)"};
    open(s);
    // The maximum is read before the start tap, because bond bonuses are not added until the
    // hand-over.
    FightNPC* smith = unitOf(3);
    ASSERT_NE(smith, nullptr);
    const int base = smith->getMaxHP();
    ASSERT_TRUE(play.tap("name=menu_f_sub"));
    // The levels 30, 20 and 10 put the bonds in this order. A member id of 0 is an empty place, so
    // bond 93 needs hero 3 alone.
    EXPECT_EQ(pick->fettersList, (std::vector<int>{91, 92, 93}));
    ASSERT_TRUE(harness->waitFor([&] { return pick->skipItem->isVisible(); }, 120, "the skip button"));
    EXPECT_TRUE(screen->blackSprite->isVisible()) << "the field darkens";
    // Index 0 means that the first bond is still being shown. Skipping now leaves 92 and 93
    // unshown, yet their bonuses must be added as well.
    EXPECT_EQ(pick->fettersIdx, 0);
    ASSERT_TRUE(play.tap("name=skip"));
    EXPECT_FALSE(screen->blackSprite->isVisible());
    ASSERT_TRUE(harness->waitFor([&] { return screen->gameState == BattleState::kFighting; }, 300, "the fight"));
    // Hero 3 belongs to bonds 91 and 93 and gets both hp and def. Heroes 4 and 5 share bond 92 and
    // get its ap.
    EXPECT_FLOAT_EQ(smith->hpRateB, 0.1f);
    EXPECT_FLOAT_EQ(smith->defRateB, 0.3f);
    EXPECT_FLOAT_EQ(unitOf(4)->apRateB, 0.2f);
    EXPECT_FLOAT_EQ(unitOf(5)->apRateB, 0.2f);
    // The rates are summed before the multiplication, so bonuses don't compound. With hp_max 1000
    // and the other rates at 0, the bond's 0.1 gives about 1100.
    EXPECT_EQ(smith->getMaxHP(), static_cast<int>((smith->hpRateA + 0.1f + smith->txHP + 1) * smith->npcInfo.hp_max));
    EXPECT_GT(smith->getMaxHP(), base);
    // Current hp is filled up to the raised maximum; otherwise the hero would start the fight
    // already hurt.
    EXPECT_EQ(smith->npcInfo.hp, smith->getMaxHP());
}

TEST_F(PickTest, WithoutABondTheFieldStaysLightAndTheHandOverFollowsSoon) {
    Setup s;
    s.formation = "4,0";
    s.gameSql = {"delete from fight_npc_fetters"};
    open(s);
    ASSERT_TRUE(play.tap("name=menu_f_sub"));
    EXPECT_TRUE(pick->fettersList.empty());
    EXPECT_EQ(screen->gameState, BattleState::kStarting) << "handing over";
    bool dark = false;
    ASSERT_TRUE(harness->waitFor(
        [&] {
            // Darkness is sampled on each check and remembered, because a field that darkened
            // briefly would be light again by the time the pick has gone.
            dark = dark || screen->blackSprite->isVisible();
            return screen->fightCho == nullptr;
        },
        60, "the hand-over"));
    EXPECT_FALSE(dark);
    EXPECT_FLOAT_EQ(unitOf(4)->hpRateB, 0.0f);
}

// ---- assist

class AssistTest : public PickTest {
protected:
    // A stage whose waves carry assist rules of these heroes and conditions.
    static Setup assistStage(std::vector<std::pair<int, int>> rules) {
        // In each pair the first number is the assist's hero and the second his condition code,
        // which is stored in em_interval. Code 9 lets him come whatever the stage's record, while
        // code 0 stops him once the stage has state 2.
        Setup s;
        s.formation = "3,2|4,0";
        int id = 9950;
        for (const auto& r : rules) {
            std::ostringstream q;
            q << "insert into ck_p_npc(id,pid,type,npcid,siteId,em_time,em_interval,num,dmoney_ran) values(" << ++id
              << ",991,3," << r.first << ",2,100000000," << r.second << ",1,100)";
            s.gameSql.push_back(q.str());
        }
        return s;
    }
    // The pointers lead into the battle's own wave lists, so changes made by the battle show
    // through them. Adding a rule to a wave can invalidate them; collect them again afterwards.
    std::vector<CK_P_NPC*> assistRules() {
        std::vector<CK_P_NPC*> out;
        for (CK_P_INFO& w : screen->ckpList)
            for (CK_P_NPC& r : w.rules)
                if (r.type == 3) out.push_back(&r);
        return out;
    }
};

TEST_F(AssistTest, AFieldedHeroIsReplacedByAnUnownedOneAtTheStageLevel) {
    open(assistStage({{3, 9}, {12, 9}}));
    // The first rule asks for hero 3, who is already fielded, so another must be chosen. The
    // choice is stored in zz_npcid and zhuZhanNPCId.
    screen->initShenXianNPC();
    const std::vector<CK_P_NPC*> rules = assistRules();
    ASSERT_EQ(rules.size(), 2u);
    const int hero = rules[0]->zz_npcid;
    EXPECT_GE(hero, 1);
    EXPECT_NE(hero, 3) << "the fielded hero is not brought twice";
    EXPECT_EQ(std::count(std::begin(kOwned), std::end(kOwned), hero), 0) << "an unowned hero comes";
    EXPECT_EQ(screen->zhuZhanNPCId, hero);
    const int level = screen->getEnemyLevel() + 15;
    EXPECT_EQ(rules[0]->info.hp_lvl, level);
    EXPECT_EQ(rules[0]->info.tx_lvl, level);
    // An npcid of -1 switches a rule off. One battle gets one assist from its rules, so the second
    // is switched off although hero 12 was free to come.
    EXPECT_EQ(rules[1]->npcid, -1) << "a second assist rule never brings anyone";
    EXPECT_EQ(rules[1]->zz_npcid, 0);
}

TEST_F(AssistTest, TheConditionOfAClearedStageBringsNoOne) {
    Setup s = assistStage({{12, 0}});
    testsupport::BattleHarness::Options o = options(s);
    // Setup has no place for player rows, so the stage's record is added to the options. State 2
    // is what makes condition code 0 refuse.
    o.userSql.push_back("insert or replace into user_ck(id,star,state) values(99,3,2)");
    open(s, o);
    screen->initShenXianNPC();
    EXPECT_EQ(assistRules()[0]->npcid, -1);
    EXPECT_EQ(screen->zhuZhanNPCId, -1);
}

TEST_F(AssistTest, TheAssistArrivesFromTheLeftAndGetsAPortrait) {
    open(assistStage({{12, 9}}));
    ASSERT_TRUE(confirm());
    CK_P_NPC* rule = assistRules()[0];
    ASSERT_EQ(rule->zz_npcid, 12);
    // Despite its name, this call also places assists: a rule of type 3 puts a unit of kind 4 into
    // the player's own list.
    screen->setEnemyNPC(*rule);
    FightNPC* ally = nullptr;
    for (const auto& u : screen->myNPCList)
        if (u->npcType == 4) ally = u.get();
    ASSERT_NE(ally, nullptr);
    EXPECT_LT(ally->getPositionX(), screen->fightRect.getMinX()) << "from the left";
    ASSERT_TRUE(harness->waitFor([&] { return ally->isInFight; }, 600, "the ally to arrive"));
    bool button = false;
    // The portrait is looked for after the arrival, and matched by the unit it belongs to, as the
    // bar also holds those of heroes 3 and 4.
    for (FightBS* b : screen->downLayer->bsList) button = button || b->bsNPC.get() == ally;
    EXPECT_TRUE(button);
}

// The top bar's summon asks the battle for the immediate assist: a rule of
// its own in the first wave, and the hero on the field at once.
TEST_F(AssistTest, TheTopBarsSummonBringsAnAssistAtOnce) {
    // The stage starts without assist rules, so the one found after the tap can only come from the
    // summon.
    open(assistStage({}));
    ASSERT_TRUE(confirm());
    ASSERT_TRUE(assistRules().empty());
    const size_t rulesBefore = screen->ckpList.front().rules.size();
    screen->topLayer->zhaohuanCallback(nullptr);
    ASSERT_EQ(screen->ckpList.front().rules.size(), rulesBefore + 1);
    // The reference is taken after the summon, since the list growing could invalidate an earlier
    // one.
    const CK_P_NPC& added = screen->ckpList.front().rules.back();
    EXPECT_EQ(added.type, 3);
    EXPECT_EQ(added.zz_set, 1);
    EXPECT_GE(added.zz_npcid, 1);
    int allies = 0;
    for (const auto& u : screen->myNPCList)
        if (u->npcType == 4 && u->npcInfo.id == added.zz_npcid) ++allies;
    EXPECT_EQ(allies, 1);
}

// ---- preview

TEST_F(PickTest, ThePreviewSlidesInAndOut) {
    open();
    // Both panels move by the width of npcBg: at 0 a panel is in view, at this offset it is out to
    // the side.
    const float out = pick->npcBg->getContentSize().width;
    EXPECT_FLOAT_EQ(pick->tsLayer->getPositionX(), out);
    ASSERT_TRUE(play.tap("name=c_cho_mts"));
    ASSERT_TRUE(play.waitFrames(40));
    EXPECT_FLOAT_EQ(pick->tsLayer->getPositionX(), 0.0f);
    EXPECT_FLOAT_EQ(pick->npcLayer->getPositionX(), out);
    // The button that opens the preview is hidden while the preview is in view and returns with
    // the hero list.
    EXPECT_FALSE(pick->tsItem->isVisible());
    ASSERT_TRUE(play.tap("name=c_cho_msh"));
    ASSERT_TRUE(play.waitFrames(40));
    EXPECT_FLOAT_EQ(pick->npcLayer->getPositionX(), 0.0f);
    EXPECT_TRUE(pick->tsItem->isVisible());
}

} // namespace
