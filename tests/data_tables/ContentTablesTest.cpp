// The packaged hero, skill, item, stage and wave tables: loaders against the
// content, the ids other screens name, and the links between the tables.
#include <set>

#include "TablesFixture.h"

namespace tablestest {
namespace {

// Runs the base SetUp first and then loadContent, so the tests here begin with the content tables
// already in the global lists and maps.
class ContentTablesTest : public TablesFixture {
protected:
    void SetUp() override {
        TablesFixture::SetUp();
        loadContent();
    }
};

// The order is strict on the pair (o_lvl, id): equal o_lvl values must come with rising ids, so
// the same type listed twice in a row fails. The list is asserted non-empty first because the loop
// would pass without comparing anything.
TEST_F(ContentTablesTest, TypeListIsOrderedAndLookupsFindTheFirst) {
    ASSERT_FALSE(fightNPCBaseList.empty());
    for (size_t i = 1; i < fightNPCBaseList.size(); ++i) {
        const NPC_INFO& a = fightNPCBaseList[i - 1];
        const NPC_INFO& b = fightNPCBaseList[i];
        EXPECT_TRUE(a.o_lvl < b.o_lvl || (a.o_lvl == b.o_lvl && a.id < b.id));
    }
    NPC_INFO* hammer = Game_Unpack::getNPCInfo(3);
    ASSERT_NE(hammer, nullptr);
    EXPECT_EQ(hammer->camp, 1);
    EXPECT_EQ(hammer->def_arm_nid, 103);
    EXPECT_EQ(hammer->pic, "NPC_3");
    EXPECT_EQ(Game_Unpack::getNPCInfo(4242), nullptr);
    // Bonds run from high lvl to low and ties are allowed, so the check is GE and not GT.
    for (size_t i = 1; i < npcFetterList.size(); ++i) EXPECT_GE(npcFetterList[i - 1].lvl, npcFetterList[i].lvl);
    ASSERT_NE(Game_Unpack::getNPCFetter(4), nullptr);
    EXPECT_EQ(Game_Unpack::getNPCFetter(4)->nid_3, 0);
    EXPECT_EQ(Game_Unpack::getNPCFetter(99), nullptr);
}

TEST_F(ContentTablesTest, EveryNamedIdExists) {
    // The fatal ASSERT comes first because the two lines after it dereference the lookup result.
    // All these ids must be camp 1 base types, meaning base_id 0.
    for (int id : {1, 3, 4, 5, 6, 7, 9, 12, 13, 16, 19, 22, 30, 34, 39}) {
        ASSERT_NE(Game_Unpack::getNPCInfo(id), nullptr) << id;
        EXPECT_EQ(Game_Unpack::getNPCInfo(id)->camp, 1) << id;
        EXPECT_EQ(Game_Unpack::getNPCInfo(id)->base_id, 0) << id;
    }
    for (int id : {535, 573, 577, 584, 597, 603}) {
        ASSERT_NE(Game_Unpack::getNPCInfo(id), nullptr) << id;
        EXPECT_EQ(Game_Unpack::getNPCInfo(id)->camp, 0) << id;
    }
    // count leaves the map as it is, whereas the [] reads below would insert a blank record for a
    // missing key. A missing item is therefore caught here and not by the field checks.
    for (int id : {68, 81, 96, 98, 99, 100, 101, 123}) EXPECT_EQ(npcGoodsInfoMap.count(id), 1u) << id;
    EXPECT_EQ(npcGoodsInfoMap[100].type, 0);
    EXPECT_EQ(npcGoodsInfoMap[68].zs_nid, 3);
    for (int id : {1, 7, 8}) EXPECT_NE(Game_Unpack::getCKInfo(id), nullptr) << id;
}

// Gathers the role and attack pairs from camp 1 base types, while the row checks also cover
// alternate forms. Camp 3 needs no combat rows; the other camps need attack, reach and sound rows,
// and camp 1 also needs a row in fightInfoBSS and one in fightTXInfoMap.
TEST_F(ContentTablesTest, HeroesCoverEveryRoleAndAttackKind) {
    std::set<std::pair<int, int>> kinds;
    std::set<int> camps;
    for (const NPC_INFO& n : fightNPCBaseList) {
        camps.insert(n.camp);
        if (n.camp == 1 && n.base_id == 0) kinds.insert({n.rtype, n.atype});
        if (n.camp == 3) continue;
        EXPECT_EQ(fightInfoAtkS.count(n.id), 1u) << n.id;
        EXPECT_EQ(fightInfoRaidS.count(n.id), 1u) << n.id;
        EXPECT_EQ(fightSEInfoMap.count(n.id), 1u) << n.id;
        if (n.camp == 1) {
            EXPECT_EQ(fightInfoBSS.count(n.id), 1u) << n.id;
            EXPECT_EQ(fightTXInfoMap.count(n.id), 1u) << n.id;
        }
    }
    EXPECT_EQ(camps, (std::set<int>{0, 1, 2, 3, 5}));
    // The first element is a make_pair because the list's element type is deduced from it; the
    // bare braces that follow have no type of their own.
    for (std::pair<int, int> k : {std::make_pair(0, 0), {1, 0}, {1, 1}, {2, 0}, {2, 1}, {2, 2}}) {
        EXPECT_EQ(kinds.count(k), 1u) << k.first << "/" << k.second;
    }
    // Key 0 holds the fallback row for a type that has no reach or sound row of its own, so it has
    // to exist beside the per-type rows.
    EXPECT_EQ(fightInfoRaidS.count(0), 1u);
    EXPECT_EQ(fightSEInfoMap.count(0), 1u);
}

TEST_F(ContentTablesTest, SkillAndFormLinksNameExistingTypes) {
    // The returned list is dropped: the call is made for baobaoList, which the next lines read.
    Game_Unpack::unpackFightNPCInfoList(2, 0);
    std::set<int> pets;
    for (const FIGHT_NPC_INFO& p : baobaoList) pets.insert(p.id);
    EXPECT_FALSE(pets.empty());
    for (const auto& e : fightInfoBSS) {
        // A bs_type from 1 to 1000 is treated as a pet id and must be among the loaded pets.
        // Values outside that range are not ids and are passed over.
        if (e.second.bs_type >= 1 && e.second.bs_type <= 1000) { EXPECT_EQ(pets.count(e.second.bs_type), 1u) << e.first; }
    }
    for (const auto& e : fightTXInfoMap) {
        const FIGHT_TX_INFO& t = e.second;
        // Just these two pairings of c_time and eff have their pid checked as a type id. A row
        // with c_time 6 and eff 401, for example, is skipped, because the pair has to match as a
        // whole.
        if ((t.c_time == 8 && t.eff == 401) || (t.c_time == 6 && t.eff == 402)) {
            EXPECT_NE(Game_Unpack::getNPCInfo(t.pid), nullptr) << e.first;
        }
    }
    for (const NPC_INFO& n : fightNPCBaseList) {
        if (n.def_arm_nid != 0) { EXPECT_NE(Game_Unpack::getNPCInfo(n.def_arm_nid), nullptr) << n.id; }
    }
    for (const NPC_FETTERS_INFO& b : npcFetterList) {
        // Zero marks an unused member place in a bond, so bonds with fewer than six members pass.
        // Filled places must name camp 1 types.
        for (int m : {b.nid_1, b.nid_2, b.nid_3, b.nid_4, b.nid_5, b.nid_6}) {
            if (m != 0) { EXPECT_EQ(Game_Unpack::getNPCInfo(m)->camp, 1) << b.id; }
        }
    }
}

TEST_F(ContentTablesTest, ItemsCoverEverySlotKindAndQuality) {
    std::set<int> slots, qualities, effects;
    std::set<std::pair<int, int>> kinds;
    int exclusive = 0;
    for (const auto& e : npcGoodsInfoMap) {
        const NPC_GOODS_INFO& g = e.second;
        slots.insert(g.type);
        qualities.insert(g.pz);
        // Values outside 1 to 6 are left out so that the exact set comparison below tests coverage
        // of the six effects without failing on items that have another value.
        if (g.eff_t >= 1 && g.eff_t <= 6) effects.insert(g.eff_t);
        // The pair of slot and kind is collected for slots 0 and 1, the two whose kinds are
        // compared with the heroes' atk_arm and def_arm further down.
        if (g.type <= 1) kinds.insert({g.type, g.otype});
        if (g.isZs) {
            ++exclusive;
            EXPECT_NE(Game_Unpack::getNPCInfo(g.zs_nid), nullptr) << g.id;
        }
        // A rnd_id of 0 means the item has no bonus range row; any other value must lead to one.
        if (g.rnd_id != 0) { EXPECT_EQ(npcGoodsRndMap.count(g.rnd_id), 1u) << g.id; }
    }
    EXPECT_EQ(slots, (std::set<int>{0, 1, 2, 3, 4}));
    EXPECT_EQ(qualities, (std::set<int>{0, 1, 2, 3, 4, 5}));
    EXPECT_EQ(effects, (std::set<int>{1, 2, 3, 4, 5, 6}));
    for (int slot : {0, 1})
        for (int kind : {1, 2, 3}) EXPECT_EQ(kinds.count({slot, kind}), 1u) << slot << "/" << kind;
    EXPECT_GT(exclusive, 1);
    // Every hero's weapon and armour kinds are on offer.
    for (const NPC_INFO& n : fightNPCBaseList) {
        // base_id is not looked at here, so the alternate forms in camp 1 must find their item
        // kinds as well.
        if (n.camp != 1) continue;
        EXPECT_EQ(kinds.count({0, n.atk_arm}), 1u) << n.id;
        EXPECT_EQ(kinds.count({1, n.def_arm}), 1u) << n.id;
    }
}

TEST_F(ContentTablesTest, StagesFormOneChainWithDropsAndHardValues) {
    std::set<int> gtypes, icons;
    int id = 1;
    // Follows next_ck from stage 1 for exactly 30 steps. A chain that ends sooner would look up
    // stage 0 inside the loop, and one that runs on or circles back leaves id non-zero for the
    // check after it.
    for (int n = 0; n < 30; ++n) {
        const CK_INFO* c = Game_Unpack::getCKInfo(id);
        ASSERT_NE(c, nullptr) << id;
        gtypes.insert(c->gtype);
        icons.insert(c->type);
        EXPECT_GT(c->kem_n_lvl, c->em_n_lvl) << id;
        EXPECT_GT(c->kdoor_num, c->door_num) << id;
        EXPECT_GT(c->k_copy_d_money, 0) << id;
        EXPECT_LT(c->d_gold, c->d_arm) << id;
        EXPECT_FALSE(c->d_arm_list.empty()) << id;
        EXPECT_FALSE(c->kd_arm_list.empty()) << id;
        // The normal drop chances of a stage are added up and may reach 100 at most: 60 and 40
        // pass, 60 and 50 fail. A smaller sum is fine. The hard list is checked for existing items
        // but not summed.
        int sum = 0;
        for (const DROP_ARMING_INFO& d : c->d_arm_list) {
            EXPECT_EQ(npcGoodsInfoMap.count(d.gid), 1u) << id;
            sum += d.ran;
        }
        for (const DROP_ARMING_INFO& d : c->kd_arm_list) EXPECT_EQ(npcGoodsInfoMap.count(d.gid), 1u) << id;
        EXPECT_LE(sum, 100) << id;
        id = c->next_ck;
    }
    EXPECT_EQ(id, 0);
    EXPECT_EQ(gtypes, (std::set<int>{0, 1, 2}));
    EXPECT_EQ(icons, (std::set<int>{0, 1, 2, 20}));
}

TEST_F(ContentTablesTest, EveryStageHasWavesAndEveryRuleTypeIsUsed) {
    std::set<int> ruleTypes;
    bool captives = false;
    for (const CK_INFO& c : ckInfoList) {
        // Both calls expand the same stage and differ in the enemy level and the hard flag, so
        // they should yield the same number of rules.
        std::vector<CK_P_INFO> waves = Game_Unpack::unpackCKP(c.id, c.nl_base, c.em_n_lvl, false);
        std::vector<CK_P_INFO> hard = Game_Unpack::unpackCKP(c.id, c.nl_base, c.kem_n_lvl, true);
        ASSERT_GE(waves.size(), 3u) << c.id;
        size_t rules = 0, hardRules = 0;
        for (const CK_P_INFO& w : waves) {
            rules += w.rules.size();
            for (const CK_P_NPC& r : w.rules) {
                ruleTypes.insert(r.type);
                // Rules can carry no type, so npcid and the pointer are tested before camp is
                // read. One camp 3 rule in any stage is enough to set the flag.
                if (r.npcid > 0 && r.info.npc && r.info.npc->camp == 3) captives = true;
            }
        }
        for (const CK_P_INFO& w : hard) hardRules += w.rules.size();
        EXPECT_EQ(rules, hardRules) << "no rule is lost to a missing type, stage " << c.id;
        // Comparing the two modes cannot show a rule that both of them drop, so the total is also
        // held against the rows in the database. The subquery collects the stage's waves and the
        // outer query counts their rules.
        EXPECT_EQ(rules, static_cast<size_t>(firstInt(gameDB,
                             "select count(*) from ck_p_npc where pid in (select id from ck_p where ck_id=" +
                                 std::to_string(c.id) + ")")))
            << c.id;
    }
    EXPECT_EQ(ruleTypes, (std::set<int>{0, 1, 2, 3, 4, 5, 10, 11, 12}));
    EXPECT_TRUE(captives);
}

TEST_F(ContentTablesTest, StartingHeroListAndCodexComeFromTheUserTables) {
    // The user rows go in before the lists are built, because owned, star and ready are filled
    // from them during unpacking.
    exec(userDB, "insert into my_fight_npc(id,star,hp_lvl,atk_lvl) values(3,2,20,10)");
    exec(userDB, "insert into my_atk_npc_logs(npcid) values(573)");
    std::vector<FIGHT_NPC_INFO> heroes = Game_Unpack::unpackFightNPCInfoList(1, 0);
    std::vector<FIGHT_NPC_INFO> enemies = Game_Unpack::unpackFightNPCInfoList(0, 0);
    int owned = 0;
    for (const FIGHT_NPC_INFO& f : heroes) {
        EXPECT_EQ(f.npc->base_id, 0);
        if (f.owned) {
            ++owned;
            EXPECT_EQ(f.id, 3);
            EXPECT_EQ(f.star, 2);
            EXPECT_EQ(f.hp_lvl, 20);
            EXPECT_EQ(f.ready, 1);
        } else {
            EXPECT_EQ(f.ready, 0);
        }
    }
    EXPECT_EQ(owned, 1);
    // ready is 0 or 1 for an enemy, so its sum counts the enemies in the log. The single logged id
    // 573 gives 1.
    int met = 0;
    for (const FIGHT_NPC_INFO& f : enemies) {
        EXPECT_EQ(f.npc->camp, 0);
        EXPECT_EQ(f.npc->base_id, 0);
        met += f.ready;
    }
    EXPECT_EQ(met, 1);
    // This overload filters a list that is already built by role instead of reading the tables
    // again. A role of -1 keeps the whole list.
    std::vector<FIGHT_NPC_INFO> ranged = Game_Unpack::unpackFightNPCInfoList(heroes, 1);
    for (const FIGHT_NPC_INFO& f : ranged) EXPECT_EQ(f.npc->rtype, 1);
    EXPECT_EQ(Game_Unpack::unpackFightNPCInfoList(heroes, -1).size(), heroes.size());
}

TEST_F(ContentTablesTest, NullColumnsReadAsZeroOrTheTextNull) {
    exec(gameDB, "alter table fight_npc rename to fight_npc_full");
    // Selecting with a false condition copies the column names and no rows, and SQLite does not
    // carry constraints over. Columns left out of the insert below are therefore NULL as well.
    exec(gameDB, "create table fight_npc as select * from fight_npc_full where 0");  // no NOT NULL
    exec(gameDB, "insert into fight_npc(id,name,hb_scale,o_lvl) values(5000,NULL,NULL,1)");
    Game_Unpack::unpackNPCInfo();
    // A size of 1 also shows that unpacking replaces the earlier content of the list instead of
    // adding to it.
    ASSERT_EQ(fightNPCBaseList.size(), 1u);
    EXPECT_EQ(fightNPCBaseList[0].name, "NULL");
    EXPECT_EQ(fightNPCBaseList[0].hb_scale, 0.0f);
}

class EnglishContentTest : public TablesFixture {
protected:
    bool english() const override { return true; }
    bool ascii(const std::string& s) {
        // The loop variable is unsigned because a plain char may be signed: byte 0xE4 would then
        // be -28 and never reach 0x80. UTF-8 uses bytes from 0x80 up for all characters outside
        // ASCII, so one such byte marks untranslated text. An empty string passes.
        for (unsigned char ch : s)
            if (ch >= 0x80) return false;
        return true;
    }
};

// Loads the content inside the test, since this fixture adds no SetUp of its own. The id streamed
// after each check tells which row still has foreign text.
TEST_F(EnglishContentTest, EveryShownTextIsTranslated) {
    loadContent();
    for (const NPC_INFO& n : fightNPCBaseList) EXPECT_TRUE(ascii(n.name) && ascii(n.descr)) << n.id;
    for (const auto& e : npcGoodsInfoMap) EXPECT_TRUE(ascii(e.second.name) && ascii(e.second.descr)) << e.first;
    for (const auto& e : fightInfoBSS) EXPECT_TRUE(ascii(e.second.name) && ascii(e.second.descr)) << e.first;
    for (const auto& e : fightTXInfoMap) EXPECT_TRUE(ascii(e.second.name) && ascii(e.second.descr)) << e.first;
    for (const NPC_FETTERS_INFO& b : npcFetterList) EXPECT_TRUE(ascii(b.name) && ascii(b.descr)) << b.id;
    for (const MAP_INFO& m : mapInfoList) EXPECT_TRUE(ascii(m.name) && ascii(m.descr)) << m.id;
    for (const CK_INFO& c : ckInfoList) {
        EXPECT_TRUE(ascii(c.name)) << c.id;
        for (const engine::Value& line : Game_Unpack::getCKDialog(c.id)) EXPECT_TRUE(ascii(line.asString())) << c.id;
    }
}

} // namespace
} // namespace tablestest
