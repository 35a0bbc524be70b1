// Stage waves and spawn rules: fighters at the stage level, normal-mode
// scaling, boss forms in hard mode, rule order, the endless pool, the assist
// rule of stage 7 and the first battle.
#include "TablesFixture.h"

namespace tablestest {
namespace {

// Checks how stage rows become waves of spawn rules with their fighters. SetUp loads the content
// for each test; unpackCKP then takes the stage, a strength factor, the enemy level and the
// hard-mode flag. Wave and rule rows changed after SetUp take effect at the next call, but a new
// fighter type has to be loaded by unpackNPCInfo first. The endless pool, the assist rule and the
// first battle have their own readers.
class WavesTest : public TablesFixture {
protected:
    void SetUp() override {
        // The base opens the databases that loadContent reads, so it has to run first.
        TablesFixture::SetUp();
        loadContent();
    }

    // Stage 999 with one wave holding one enemy rule of a fresh type
    // (hp 1001, attack 75 at level 0).
    void addFixtureStage(int isBoss) {
        exec(gameDB, "insert into fight_npc(id,name,camp,hp_ini,ap_ini,def_ini) values(999,'x',0,1001,75,10)");
        exec(gameDB, "insert into ck_p(id,ck_id,lvl,sp_num,type) values(9991,999,1,0,0)");
        exec(gameDB, "insert into ck_p_npc(id,pid,type,npcid,isBoss,isElite,siteId,em_time,em_interval,num,"
                     "dmoney,dmoney_ran) values(1,9991,0,999," + std::to_string(isBoss) + ",1,7,0,1000,2,5,50)");
        // Loads the new type 999; a rule whose type is missing is left out, and rules[0] would not
        // exist.
        Game_Unpack::unpackNPCInfo();
    }
};

TEST_F(WavesTest, NormalModeScalesHealthAndAttackHardModeDoesNot) {
    addFixtureStage(0);
    std::vector<CK_P_INFO> normal = Game_Unpack::unpackCKP(999, 0.5f, 0, false);
    ASSERT_EQ(normal.size(), 1u);
    ASSERT_EQ(normal[0].rules.size(), 1u);
    const CK_P_NPC& r = normal[0].rules[0];
    // Fractions are cut off: 1001 * 0.5 = 500.5 gives 500, and 75 * 0.5 = 37.5 gives 37.
    EXPECT_EQ(r.info.hp_max, 500);
    EXPECT_EQ(r.info.ap, 37);
    EXPECT_EQ(r.info.isElite, 1);
    EXPECT_EQ(r.dmoney, 5);
    EXPECT_EQ(r.dmoney_ran, 50);
    EXPECT_EQ(r.bs_rate, 1);
    EXPECT_EQ(r.init_nq, 0);
    // The factor is still 0.5, but hard mode does not apply it, so the type's own 1001 and 75 come
    // back.
    std::vector<CK_P_INFO> hard = Game_Unpack::unpackCKP(999, 0.5f, 0, true);
    EXPECT_EQ(hard[0].rules[0].info.hp_max, 1001);
    EXPECT_EQ(hard[0].rules[0].info.ap, 75);
}

TEST_F(WavesTest, EnemiesTakeTheStageLevelOnEveryProperty) {
    std::vector<CK_P_INFO> waves = Game_Unpack::unpackCKP(3, 1.0f, 12, false);
    ASSERT_FALSE(waves.empty());
    for (const CK_P_INFO& w : waves) {
        for (const CK_P_NPC& r : w.rules) {
            // A rule without a fighter type stays in its wave with a null npc, so code that walks
            // the rules has to check before using it.
            if (r.npcid <= 0) {
                EXPECT_EQ(r.info.npc, nullptr);
                continue;
            }
            EXPECT_EQ(r.info.hp_lvl, 12);
            EXPECT_EQ(r.info.tx_lvl, 12);
            EXPECT_EQ(r.info.ready, 1);
            EXPECT_EQ(r.info.npc->id, r.npcid);
        }
    }
}

TEST_F(WavesTest, BossTakesItsTrueFormOnlyInHardMode) {
    std::vector<CK_P_INFO> hardWaves = Game_Unpack::unpackCKP(15, 0.8f, 30, true);
    std::vector<CK_P_INFO> normalWaves = Game_Unpack::unpackCKP(15, 0.8f, 30, false);
    // Returns a pointer into the list passed in, so that list has to outlive it, as the two named
    // ones above do.
    auto boss = [](const std::vector<CK_P_INFO>& waves) -> const CK_P_NPC* {
        for (const CK_P_INFO& w : waves)
            for (const CK_P_NPC& r : w.rules)
                if (r.isBoss) return &r;
        return nullptr;
    };
    ASSERT_NE(boss(hardWaves), nullptr);
    // Stage 15's boss is 650 without zs_goods in normal mode; hard mode puts 651 in its place, in
    // both npcid and info.npc, and adds zs_goods 71.
    EXPECT_EQ(boss(hardWaves)->npcid, 651);
    EXPECT_EQ(boss(hardWaves)->info.npc->id, 651);
    ASSERT_NE(boss(hardWaves)->info.zs_goods, nullptr);
    EXPECT_EQ(boss(hardWaves)->info.zs_goods->id, 71);
    EXPECT_EQ(boss(hardWaves)->info.isBoss, 1);
    EXPECT_EQ(boss(normalWaves)->npcid, 650);
    EXPECT_EQ(boss(normalWaves)->info.zs_goods, nullptr);
    // The Bear King has no true form: he stays himself in hard mode.
    EXPECT_EQ(boss(Game_Unpack::unpackCKP(10, 1.0f, 20, true))->info.npc->id, 640);
}

TEST_F(WavesTest, RulesComeInStartTimeOrder) {
    std::vector<CK_P_INFO> waves = Game_Unpack::unpackCKP(7, 1.0f, 10, false);
    ASSERT_FALSE(waves.empty());
    for (const CK_P_INFO& w : waves) {
        // Equal start times are allowed; starting at 1 keeps i - 1 in range and passes over waves
        // with fewer than two rules.
        for (size_t i = 1; i < w.rules.size(); ++i) EXPECT_LE(w.rules[i - 1].em_time, w.rules[i].em_time);
    }
    EXPECT_EQ(waves[0].rules.front().id, 712);  // stored after the assist rule 711
    for (size_t i = 1; i < waves.size(); ++i) EXPECT_LT(waves[i - 1].lvl, waves[i].lvl);
}

TEST_F(WavesTest, RuleNamingAMissingTypeIsLeftOut) {
    addFixtureStage(0);
    exec(gameDB, "insert into ck_p_npc(id,pid,type,npcid,em_time) values(2,9991,0,4242,10)");
    std::vector<CK_P_INFO> waves = Game_Unpack::unpackCKP(999, 1.0f, 1, false);
    ASSERT_EQ(waves[0].rules.size(), 1u);
    EXPECT_EQ(waves[0].rules[0].npcid, 999);
}

TEST_F(WavesTest, EndlessPoolHasOnlyItsWaveTypesAndNoDrops) {
    std::vector<CK_P_INFO> pool = Game_Unpack::unpackWuJinCKP();
    ASSERT_GE(pool.size(), 30u);
    int previous = 0;
    bool sawType1 = false;
    for (const CK_P_INFO& w : pool) {
        EXPECT_TRUE(w.type == 1 || w.type == 2);
        sawType1 = sawType1 || w.type == 1;
        // Waves come in rising ck_id order, and neighbours may share one.
        EXPECT_GE(w.ck_id, previous);
        previous = w.ck_id;
        for (const CK_P_NPC& r : w.rules) {
            EXPECT_EQ(r.dmoney, 0);
            EXPECT_EQ(r.dmoney_ran, 0);
            EXPECT_EQ(r.info.npc, nullptr);
        }
    }
    EXPECT_TRUE(sawType1);
}

TEST_F(WavesTest, AssistRuleIsTheFirstOfTypeThreeInStageSeven) {
    CK_P_NPC r = Game_Unpack::unpackZhuZhanNPC(20);
    EXPECT_EQ(r.type, 3);
    // Rule 712 comes first by start time, yet 711 is taken: the type decides before the order
    // does.
    EXPECT_EQ(r.id, 711);
    EXPECT_EQ(r.dmoney_ran, 100);
}

TEST_F(WavesTest, StageSevenWithoutRulesGivesAnInertDefaultAssist) {
    // Empties the first wave but keeps its row; the delete further down removes the waves too.
    // Both ways end in a default rule of type 3.
    exec(gameDB, "delete from ck_p_npc where pid in (select id from ck_p where ck_id=7 and lvl=1)");
    CK_P_NPC noRules = Game_Unpack::unpackZhuZhanNPC(20);
    EXPECT_EQ(noRules.type, 3);
    EXPECT_EQ(noRules.npcid, 0);
    EXPECT_EQ(noRules.info.npc, nullptr);
    exec(gameDB, "delete from ck_p where ck_id=7");
    CK_P_NPC noWaves = Game_Unpack::unpackZhuZhanNPC(20);
    EXPECT_EQ(noWaves.type, 3);
    EXPECT_EQ(noWaves.num, 1);
}

TEST_F(WavesTest, FirstWaveWithoutAssistGivesItsFirstRule) {
    exec(gameDB, "delete from ck_p_npc where id=711");
    CK_P_NPC r = Game_Unpack::unpackZhuZhanNPC(20);
    // With 711 gone the first wave has no rule of type 3, so its front rule is the fallback,
    // whatever its type.
    EXPECT_EQ(r.id, 712);
}

TEST_F(WavesTest, FirstBattleWaves) {
    std::vector<CK_P_INFO> waves = Game_Unpack::unpackFirstFightDemoCKP();
    ASSERT_EQ(waves.size(), 2u);
    const int npcs[] = {584, 597, 573, 577, 603};
    // Pairs with npcs by index: 584 starts with 80, 573 and 603 with 0.
    const int nq[] = {80, 96, 0, 88, 0};
    ASSERT_EQ(waves[0].rules.size(), 5u);
    for (size_t i = 0; i < 5; ++i) {
        const CK_P_NPC& r = waves[0].rules[i];
        EXPECT_EQ(r.type, 5);
        EXPECT_EQ(r.npcid, npcs[i]);
        EXPECT_EQ(r.init_nq, nq[i]);
        // Levels differ by property here, health 40 but attack 20, so one shared level would not
        // do.
        EXPECT_EQ(r.info.hp_lvl, 40);
        EXPECT_EQ(r.info.atk_lvl, 20);
        EXPECT_EQ(r.info.ready, 1);
    }
    ASSERT_EQ(waves[1].rules.size(), 1u);
    EXPECT_EQ(waves[1].rules[0].type, 1);
    EXPECT_EQ(waves[1].rules[0].em_interval, 20000);
    EXPECT_EQ(waves[1].sp_num, 0);
}

TEST_F(WavesTest, FirstBattleHeroes) {
    std::vector<CK_P_NPC> heroes = Game_Unpack::unpackFirstFightDemoMyNPC();
    ASSERT_EQ(heroes.size(), 4u);
    // The checks go by index, so the order of the heroes matters: 13 comes first and 19 last.
    EXPECT_EQ(heroes[0].npcid, 13);
    EXPECT_EQ(heroes[0].siteId, 8);
    EXPECT_EQ(heroes[0].bs_rate, 200);
    EXPECT_EQ(heroes[0].info.hp_lvl, 90);
    EXPECT_EQ(heroes[3].npcid, 19);
    EXPECT_EQ(heroes[3].init_nq, 0);
    for (const CK_P_NPC& h : heroes) EXPECT_EQ(h.info.ready, 1);
}

} // namespace
} // namespace tablestest
