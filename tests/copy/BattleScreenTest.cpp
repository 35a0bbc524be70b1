// The stage screen as the curtain builds it: its field, sites and caves,
// the nodes it builds only for rules a stage has, its instance across a
// replay, the first-fight demonstration and leaving to the hub.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "BattleHarness.h"
#include "engine/NodeDump.h"
#include "engine/RefPtr.h"
#include "engine/Scene.h"

#include "copy/CopyWorldSeam.h"
#include "copy/UI_Copy.h"
#include "copy/UI_Copy_TopLayer.h"
#include "copy/UI_Dialog.h"
#include "copy/UI_Fight_Cho.h"
#include "data/GameGlobal.h"
#include "data/Game_Unpack.h"
#include "fight/CampaignField.h"
#include "fight/FightDoor.h"
#include "fight/FightNPC.h"
#include "fight/FightSite.h"
#include "scene/Scene_World.h"
#include "scene/UI_World.h"

namespace {

using testsupport::BattleHarness;

// These tests enter stages through the harness and compare the built screen with expected
// positions, counts and nodes. A test calls start(), with its own database rows if it needs them,
// then enterStage(), and reads the screen from harness->battle(). Leaving and replaying swap the
// screen behind the curtain, so waitCurtain() has to come before the next screen is read, and an
// earlier screen pointer is stale unless it was retained. TearDown() closes whatever harness is
// left and fails the test for what the screens leave behind.
class BattleScreenTest : public ::testing::Test {
protected:
    void TearDown() override {
        // A test that has closed and dropped its harness itself leaves nothing to do here.
        if (harness) {
            EXPECT_TRUE(harness->tearDown());
        }
    }
    void start(BattleHarness::Options options = BattleHarness::Options()) {
        harness.reset(new BattleHarness(options));
    }
    std::unique_ptr<BattleHarness> harness;
};

TEST_F(BattleScreenTest, StageTwoFieldSitesAndCaves) {
    start();
    ASSERT_TRUE(harness->enterStage(2, true));
    UI_Copy* b = harness->battle();
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->fightRect, engine::Rect(120, 111, 829, 365));
    EXPECT_FLOAT_EQ(b->emWarnPosx, 258.0f);
    ASSERT_EQ(b->siteMap.size(), 9u);
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) {
            FightSite* s = b->getFightSite(3 * i + j);
            ASSERT_NE(s, nullptr);
            // Sites are numbered by row, three to a lane, and y falls by 121 per lane. Site 5 is i
            // = 1, j = 2: its rect starts at (396, 232) and its stand point is (465, 268.3), half
            // a site's width in from the left.
            EXPECT_EQ(s->siteRect, engine::Rect(120 + 138 * j, 353 - 121 * i, 138, 121)) << 3 * i + j;
            EXPECT_FLOAT_EQ(s->standPoint.x, 189.0f + 138 * j);
            EXPECT_FLOAT_EQ(s->standPoint.y, 389.3f - 121 * i);
        }
    }
    ASSERT_EQ(b->doorMap.size(), 3u);
    const CK_INFO* stage = Game_Unpack::getCKInfo(2);
    for (int i = 0; i < 3; ++i) {
        FightDoor* d = b->getFightDoor(i);
        ASSERT_NE(d, nullptr);
        // The caves begin where the field ends, 120 + 829 = 949, and share each lane's y and
        // height.
        EXPECT_EQ(d->doorRect, engine::Rect(949, 353 - 121 * i, 187, 121)) << i;
        EXPECT_FLOAT_EQ(d->outPoint.x, 986.0f);
        EXPECT_GE(d->maxHP, stage->door_num);
        // The hit points are rolled per cave, up to a tenth above the stage's value in whole
        // numbers: 1100 allows 1100 to 1210.
        EXPECT_LE(d->maxHP, stage->door_num * 110 / 100);
        EXPECT_EQ(d->hp, d->maxHP);
    }
}

TEST_F(BattleScreenTest, CaveHitPointsAndDumpRepeatForOneSeed) {
    std::vector<int> hp[2];
    std::string dumps[2];
    for (int run = 0; run < 2; ++run) {
        start();
        ASSERT_TRUE(harness->enterStage(2, true));
        for (int lane = 0; lane < 3; ++lane) hp[run].push_back(harness->battle()->getFightDoor(lane)->maxHP);
        // Some frames run before the dump so that the comparison covers the battle in motion, not
        // only its first build.
        harness->frames(30);
        dumps[run] = harness->dump();
        ASSERT_TRUE(harness->tearDown());
        // Dropping the harness here keeps the next start() from building a second one while the
        // first still exists, and leaves TearDown() nothing to close twice.
        harness.reset();
    }
    for (int v : hp[0]) {
        EXPECT_GE(v, 1100);
        EXPECT_LE(v, 1210);
    }
    EXPECT_EQ(hp[0], hp[1]);
    EXPECT_EQ(dumps[0], dumps[1]);
    // Two empty dumps would be equal too, so the dump must be seen to hold the battle screen.
    EXPECT_NE(dumps[0].find("UI_Copy"), std::string::npos);
}

TEST_F(BattleScreenTest, NodesOnlyForTheRulesAStageHas) {
    BattleHarness::Options options;
    options.gameSql = {
        "insert into ck(id,map_id,name,max_star,em_n_lvl,nl_base,door_num,max_d_money) "
        "values(99,1,'fixture',3,1,1.0,500,100)",
        "insert into ck_p(id,ck_id,lvl,sp_num,type) values(991,99,1,0,0)",
        "insert into ck_p_npc(id,pid,type,npcid,siteId,em_time,em_interval,num) values(9911,991,0,573,2,1000,1000,1)"};
    start(options);
    ASSERT_TRUE(harness->enterStage(99, true));
    UI_Copy* plain = harness->battle();
    // Nodes for rules the stage lacks stay null, so code that uses them has to check first.
    EXPECT_EQ(plain->bossInArm, nullptr);
    EXPECT_EQ(plain->lastOneArm, nullptr);
    EXPECT_EQ(plain->sealArm, nullptr);
    EXPECT_EQ(plain->bonusArm, nullptr);
    EXPECT_EQ(plain->bonusTimeLabel, nullptr);
    EXPECT_EQ(plain->bonusMask, nullptr);
    EXPECT_EQ(plain->topLayer->helpTotal, 1);

    // The screen in plain is gone once the curtain is through; the next stage is entered from the
    // hub in the same harness, which shows that the nodes are decided anew for each stage.
    plain->backToWorld(nullptr);
    ASSERT_TRUE(harness->waitCurtain("the hub after the fixture stage"));
    ASSERT_TRUE(harness->enterStage(5, true));
    UI_Copy* boss = harness->battle();
    EXPECT_NE(boss->bossInArm, nullptr);
    EXPECT_NE(boss->lastOneArm, nullptr);
    EXPECT_NE(boss->sealArm, nullptr);
    EXPECT_NE(boss->bonusArm, nullptr);
    EXPECT_NE(boss->bonusMask, nullptr);
    EXPECT_EQ(boss->armResMap.count("GuaiChuXian"), 1u);
}

TEST_F(BattleScreenTest, CaptivesOfTheRulesAreCounted) {
    BattleHarness::Options options;
    options.gameSql = {
        "insert into ck(id,map_id,name,max_star,em_n_lvl,nl_base,door_num,max_d_money) "
        "values(98,1,'captives',3,1,1.0,500,100)",
        "insert into ck_p(id,ck_id,lvl,sp_num,type) values(981,98,1,0,0)",
        // num 2 on lanes 0 and 2 counts 4, num 2 in a random lane 2, num 0 counts as 1.
        "insert into ck_p_npc(id,pid,type,npcid,siteId,em_time,em_interval,num) values"
        "(9811,981,0,901,5,1000,1000,2),(9812,981,0,902,0,1000,1000,2),(9813,981,0,901,1,1000,1000,0)"};
    start(options);
    ASSERT_TRUE(harness->enterStage(98, true));
    // siteId 5 is binary 101, lanes 0 and 2, so its num counts twice; siteId 0 names no lane and
    // counts once. That gives 4 + 2 + 1 = 7.
    EXPECT_EQ(harness->battle()->topLayer->helpTotal, 7);
}

TEST_F(BattleScreenTest, BackButtonLeavesToTheHub) {
    start();
    ASSERT_TRUE(harness->enterStage(3, false));
    UI_Copy* b = harness->battle();
    ASSERT_NE(b->getChildByTag(UI_Copy::kBackMenuTag), nullptr);
    // The hub is not kept under the battle: it is absent here and has to be back as a child of the
    // world after leaving.
    EXPECT_EQ(harness->world()->getChildByTag(Scene_World::kWorldTag), nullptr);
    b->backToWorld(nullptr);
    ASSERT_TRUE(harness->waitCurtain("the hub"));
    EXPECT_EQ(UI_Copy::getInstance(), nullptr);
    EXPECT_EQ(harness->world()->getChildByTag(Scene_World::kBattleTag), nullptr);
    ASSERT_NE(harness->world()->getChildByTag(Scene_World::kWorldTag), nullptr);
    // The static instance and the node in the tree must be the same object, or callers of
    // getInstance() would reach a hub that is not on the screen.
    EXPECT_EQ(UI_World::getInstance(), harness->world()->getChildByTag(Scene_World::kWorldTag));
    EXPECT_EQ(UI_World::getInstance()->worldKind, 0);
}

TEST_F(BattleScreenTest, StoryFirstOrPickFirst) {
    start();
    // With false the stage opens on its story, and the hero pick exists but stays hidden until the
    // dialog ends; with true, as in the replay below, the story is skipped.
    ASSERT_TRUE(harness->enterStage(3, false));
    UI_Copy* b = harness->battle();
    std::vector<UI_Dialog*> dialogs = engine::NodeDump::findAll<UI_Dialog>(b);
    ASSERT_EQ(dialogs.size(), 1u);
    EXPECT_FALSE(b->fightCho->isShown());
    dialogs.front()->blackOpen();
    harness->frames(1);
    EXPECT_TRUE(b->fightCho->isShown());
    EXPECT_TRUE(engine::NodeDump::findAll<UI_Dialog>(b).empty());

    CopyWorldSeam::replayStage(b->ckInfo, true);
    ASSERT_TRUE(harness->waitCurtain("the replayed stage"));
    UI_Copy* again = harness->battle();
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->ckInfo->id, 3);
    EXPECT_TRUE(again->fightCho->isShown());
    EXPECT_TRUE(engine::NodeDump::findAll<UI_Dialog>(again).empty());
    EXPECT_EQ(again->getParent(), harness->world());
}

TEST_F(BattleScreenTest, AnOldScreenDyingLateLeavesTheNewInstance) {
    start();
    ASSERT_TRUE(harness->enterStage(3, true));
    // The reference keeps the old screen alive through the replay, so that it is destroyed after
    // its successor has registered itself.
    engine::RefPtr<UI_Copy> old(harness->battle());
    CopyWorldSeam::replayStage(old->ckInfo, true);
    ASSERT_TRUE(harness->waitCurtain("the replayed stage"));
    UI_Copy* fresh = harness->battle();
    ASSERT_NE(fresh, old.get());
    EXPECT_EQ(old->getParent(), nullptr);
    old.reset();  // the old screen goes only now
    // A destructor that cleared the instance without checking whose it is would leave null here.
    // The campaign field is a second such registration and must hold out in the same way.
    EXPECT_EQ(UI_Copy::getInstance(), fresh);
    EXPECT_EQ(CampaignField::current(), fresh);
    harness->frames(5);
    EXPECT_EQ(UI_Copy::getInstance(), fresh);
}

TEST_F(BattleScreenTest, UnclearedFirstStageSeatsTheDemonstrationHeroes) {
    start();
    ASSERT_TRUE(harness->enterStage(1, true));
    UI_Copy* b = harness->battle();
    EXPECT_TRUE(b->isDemo);
    ASSERT_EQ(b->myNPCList.size(), 4u);
    std::vector<int> sites;
    for (const auto& u : b->myNPCList) {
        EXPECT_EQ(u->npcType, 6);
        ASSERT_NE(u->hpBg, nullptr);
        EXPECT_FALSE(u->hpBg->isVisible());
        EXPECT_EQ(u->getParent(), b->fightLayer);
        // Each hero stands exactly on the stand point of the site he is booked on, so position and
        // siteId cannot drift apart.
        EXPECT_EQ(u->getPosition(), b->getFightSite(u->siteId)->standPoint);
        sites.push_back(u->siteId);
    }
    // unique() only finds neighbours, so the sites are sorted first; no two heroes may share one.
    std::sort(sites.begin(), sites.end());
    EXPECT_EQ(std::unique(sites.begin(), sites.end()), sites.end());
    EXPECT_EQ(b->ckpList.size(), 2u);  // the demonstration waves
}

TEST_F(BattleScreenTest, ADemonstrationHeroWithoutABodyIsLeftOut) {
    BattleHarness::Options options;
    options.gameSql = {"update fight_npc set pic='NPC_none' where id=13"};
    start(options);
    // The harness fails a test for a missing animation, and the heroes are built on entering the
    // stage, so the name has to be allowed before that.
    harness->allowMissing("NPC_none");
    ASSERT_TRUE(harness->enterStage(1, true));
    // One of the four heroes is dropped and the other three still take their seats.
    EXPECT_EQ(harness->battle()->myNPCList.size(), 3u);
    for (const auto& u : harness->battle()->myNPCList) EXPECT_NE(u->npcInfo.id, 13);
}

TEST_F(BattleScreenTest, ClearedFirstStageUsesItsOwnWaves) {
    BattleHarness::Options options;
    // State 2 marks stage 1 as cleared, which turns the demonstration off: no heroes are seated
    // and the stage's own four waves replace the two of the demonstration.
    options.userSql = {"insert or replace into user_ck(id,star,state,kstar,kstate) values(1,3,2,0,-1),(2,0,1,0,-1)"};
    start(options);
    ASSERT_TRUE(harness->enterStage(1, true));
    EXPECT_FALSE(harness->battle()->isDemo);
    EXPECT_TRUE(harness->battle()->myNPCList.empty());
    EXPECT_EQ(harness->battle()->ckpList.size(), 4u);
}
}  // namespace
