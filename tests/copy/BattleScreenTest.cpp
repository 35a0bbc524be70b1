// The stage screen as the curtain builds it: its field, sites and caves,
// the nodes it builds only for rules a stage has, its instance across a
// replay, the first-fight demonstration and leaving to the hub.
#include <gtest/gtest.h>

#include "BattleHarness.h"
#include "NodeDump.h"
#include "RefPtr.h"
#include "Scene.h"

#include "copy/UI_Copy.h"
#include "copy/UI_Dialog.h"
#include "copy/UI_Fight_Cho.h"
#include "data/GameGlobal.h"
#include "data/Game_Unpack.h"
#include "fight/FightDoor.h"
#include "fight/FightNPC.h"
#include "fight/FightSite.h"
#include "scene/Scene_World.h"
#include "scene/UI_World.h"

namespace {

using testsupport::BattleHarness;

class BattleScreenTest : public ::testing::Test {
protected:
    void TearDown() override {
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
        EXPECT_EQ(d->doorRect, engine::Rect(949, 353 - 121 * i, 187, 121)) << i;
        EXPECT_FLOAT_EQ(d->outPoint.x, 986.0f);
        EXPECT_GE(d->maxHP, stage->door_num);
        EXPECT_LE(d->maxHP, stage->door_num * 110 / 100);
        EXPECT_EQ(d->hp, d->maxHP);
    }
}
}  // namespace
