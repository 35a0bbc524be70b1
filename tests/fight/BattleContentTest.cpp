// The package's battle animations against what the battle plays and waits
// for: every movement a flow waits for exists and ends (does not loop), the
// movements that run on loop do, every unit type has a body with the
// movements its kind and records play, and everything a fighter's preload
// names is in the package.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/ArmatureData.h"
#include "engine/ArmatureDataManager.h"
#include "engine/FileUtils.h"
#include "engine/SpriteFrame.h"
#include "engine/SpriteFrameCache.h"

#include "AnimationChecks.h"
#include "BattleHarness.h"
#include "data/GameGlobal.h"
#include "data/Game_Unpack.h"
#include "fight/FightMoveRules.h"
#include "fight/FightSkillRules.h"
#include "tool/Tool.h"

namespace {

// Holds the unpacked game tables against the package's animations and sprite sheets, without
// running a fight. The harness is built with its world switched off, and the tests load animation
// data by name and ask whether a movement ends or loops. Those helpers answer with an
// AssertionResult, so a failed check can carry its own explanation. Tests about units walk the
// unit type table and unpack each type into a fight record, because the attack, skill and passive
// records decide which movements and effects are needed. Sheets have to be loaded into the frame
// cache before a picture on them is looked up.
class BattleContentTest : public ::testing::Test {
protected:
    void SetUp() override {
        testsupport::BattleHarness::Options o;
        o.world = false;
        harness.reset(new testsupport::BattleHarness(o));
    }
    // The harness reports through its return value whether it shut down properly, so a test whose
    // own checks all pass can still fail here.
    void TearDown() override { EXPECT_TRUE(harness->tearDown()); }

    static std::shared_ptr<const engine::ArmatureData> load(const std::string& name) {
        return testsupport::loadAnimation(name);
    }
    // The movement exists and ends.
    static ::testing::AssertionResult ends(const engine::ArmatureData& d, const std::string& movement) {
        return testsupport::movementEnds(d, movement);
    }
    // Turns a position into a name for movements that are identified by index. The bound check
    // comes first, so a short animation gives a readable failure instead of a read past the end of
    // the list.
    static ::testing::AssertionResult endsAt(const engine::ArmatureData& d, size_t index) {
        if (index >= d.movements.size()) return ::testing::AssertionFailure() << d.name << " has no movement #" << index;
        return ends(d, d.movements[index].name);
    }
    static ::testing::AssertionResult loops(const engine::ArmatureData& d, const std::string& movement) {
        return testsupport::movementLoops(d, movement);
    }
    // A missing movement counts as zero seconds. Sums built from this therefore prove nothing
    // about presence, which is why the callers also check the same movements with ends().
    static float seconds(const engine::ArmatureData& d, const std::string& movement) {
        const engine::MovementData* m = d.findMovement(movement);
        return m ? m->duration : 0.0f;
    }

    std::unique_ptr<testsupport::BattleHarness> harness;
};

TEST_F(BattleContentTest, TheScreensAndTheCurtainsAnimations) {
    // Movements are listed by name in ending and looping, and by zero-based position in endingAt.
    // An empty list means there is no such demand on that animation, not that it has no such
    // movements.
    struct Case {
        const char* name;
        std::vector<std::string> ending;
        std::vector<size_t> endingAt;
        std::vector<std::string> looping;
    } cases[] = {
        {"HuiChen", {}, {0}, {}},
        {"KaiShi", {}, {0}, {}},
        {"Fight_N_In", {}, {0, 1}, {}},
        {"F_DiXian", {}, {0}, {}},
        {"GuaiChuXian", {}, {0, 1}, {}},
        {"LastOne", {}, {0}, {}},
        {"ShanGuang_jn", {}, {0}, {}},
        {"DaJianZhu", {"b"}, {}, {}},
        {"ShaZhong", {"b", "e", "b_1", "e_1"}, {}, {}},
        {"FengYin", {"b", "e_1"}, {}, {"e"}},
        {"ShanDongPoSui", {"4"}, {0, 1, 2, 3}, {}},
        {"ChuGuai_JT", {}, {0}, {}},
        {"SuoDing", {"b"}, {}, {"e"}},
        {"SuoDing_2", {"b"}, {}, {"e"}},
        {"SuoDing_3", {"b"}, {}, {"e"}},
        {"RWXuanDing", {"b"}, {}, {"e"}},
        {"F_NQ", {"b", "e_1"}, {}, {"e"}},
        {"F_ZhuZhan_1", {"b"}, {}, {"e"}},
        {"F_DaJi", {}, {0, 1, 2, 3}, {}},  // the hit flash draws one of four
        {"Boss_Ring", {}, {}, {"e"}},
        {"Elit_Ring", {}, {}, {"e"}},
        {"Atk_Cloud", {"chuxian", "xiaoshi", "gongji_b", "gongji_e"}, {}, {"daiji"}},
        // A portrait button's glow: the ready glow stays, the firing flash "e" ends.
        {"F_TXBS_Guang", {"e"}, {1}, {"b"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto d = load(c.name);
        // The pointer is dereferenced below, so this has to be an ASSERT. It leaves the whole
        // test, and the rows after a missing animation are not checked in that run.
        ASSERT_NE(d, nullptr);
        for (const std::string& m : c.ending) EXPECT_TRUE(ends(*d, m));
        for (size_t i : c.endingAt) EXPECT_TRUE(endsAt(*d, i));
        for (const std::string& m : c.looping) EXPECT_TRUE(loops(*d, m));
    }
    // The table demands this movement both as "4" and as position 3. This ties the two together,
    // so playing it by name and playing it by index mean the same movement.
    EXPECT_EQ(load("ShanDongPoSui")->movements[3].name, "4");
    // The kind is part of the animation's name, so this covers F_HS_1 to F_HS_6.
    for (int kind = 1; kind <= 6; ++kind) EXPECT_TRUE(ends(*load("F_HS_" + std::to_string(kind)), "b")) << kind;
    // The English variants only have to be present here; their movements are not compared with
    // those of the base animations.
    for (const char* name : {"F_NQ", "F_ZhuZhan_1", "KaiShi", "GuaiChuXian", "LastOne", "DaJianZhu"})
        EXPECT_NE(load(std::string(name) + "_en"), nullptr) << name;
}

TEST_F(BattleContentTest, DecorationsNeverLoop) {
    // With an empty table the loop below would pass without checking anything.
    ASSERT_FALSE(CKArmatureList.empty());
    for (const CK_ARMATURE& row : CKArmatureList) {
        auto d = load("CK_A_" + std::to_string(row.pid));
        ASSERT_NE(d, nullptr) << row.pid;
        // The row's anum is a lower limit: an animation may hold more movements than the row
        // counts. The loop below goes by the animation's own count, so the extra ones must end
        // too.
        ASSERT_GE(d->movements.size(), static_cast<size_t>(row.anum)) << row.pid;
        for (size_t i = 0; i < d->movements.size(); ++i) EXPECT_TRUE(endsAt(*d, i));
    }
}

TEST_F(BattleContentTest, EveryUnitTypeHasTheBodyItsKindPlays) {
    // Unit types that some passive turns a unit into. For these passive records pid is a unit
    // type's id, and the set is consulted at the end of the loop, where such a type must also have
    // "zhuanhuan".
    std::set<int> transformedInto;
    for (const auto& entry : fightTXInfoMap)
        if (entry.second.c_time == 6 && entry.second.eff == 402) transformedInto.insert(entry.second.pid);
    // The exact size is pinned, so adding or removing a unit type means changing this number as
    // well.
    ASSERT_EQ(fightNPCBaseList.size(), 41u);
    for (const NPC_INFO& type : fightNPCBaseList) {
        SCOPED_TRACE(type.pic);
        auto d = load(type.pic);
        ASSERT_NE(d, nullptr);
        EXPECT_TRUE(loops(*d, "daiji"));
        EXPECT_TRUE(ends(*d, "siwang"));
        EXPECT_TRUE(ends(*d, "shouji"));
        // Camp 5 needs no more than the three movements above; none of the moving or attacking
        // ones are asked of it.
        if (type.camp == 5) continue;
        EXPECT_TRUE(loops(*d, "zou"));
        EXPECT_TRUE(loops(*d, "chongci"));
        EXPECT_TRUE(ends(*d, "dun_b"));
        EXPECT_TRUE(ends(*d, "dun_e"));
        // Only presence matters here: this movement may either loop or end.
        EXPECT_NE(d->findMovement("tiao"), nullptr);
        // Camp 3 needs one more looping movement and then leaves the loop body, so its types are
        // never asked for attack movements.
        if (type.camp == 3) {
            EXPECT_TRUE(loops(*d, "doudong"));
            continue;
        }
        // The unit's base record has to be in place before initFightNPCInfoPro, which works on the
        // record it is given. The attack, skill and passive pointers are read after that call, and
        // the skill and the passive may be null.
        FIGHT_NPC_INFO f;
        f.npc = Game_Unpack::getNPCInfo(type.id);
        Game_Unpack::initFightNPCInfoPro(f);
        // A count of 0 in the table still means one variant, and the same holds for the combo
        // count below. Without the lower limit of 1 the loops would be skipped and the attack
        // movements would go unchecked.
        const int variants = std::max(1, type.r_atk_ani);
        const int combos = std::max(1, type.atk_n);
        const bool melee = type.rtype == 0;
        // Required of ranged and support types too, although the loop below looks for the "l_"
        // names when rtype is not 0.
        EXPECT_TRUE(ends(*d, "gongji_b"));
        EXPECT_TRUE(ends(*d, "gongji_e"));
        float combo = 0;
        for (int v = 0; v < variants; ++v) {
            for (int c = 0; c < combos; ++c) {
                const std::string b = FightMoveRules::attackMovementName(melee ? "gongji_b" : "l_gongji_b", v, c);
                const std::string e = FightMoveRules::attackMovementName(melee ? "gongji_e" : "l_gongji_e", v, c);
                EXPECT_TRUE(ends(*d, b));
                EXPECT_TRUE(ends(*d, e));
                // Only the first variant is added up, since the variants are alternatives to one
                // another while the combo steps of one variant follow each other.
                if (v == 0) combo += seconds(*d, b) + seconds(*d, e);
            }
        }
        // Movement lengths are in seconds and gs is in milliseconds. Three steps of 0.1 s and 0.2
        // s make 0.9 s, or 900, so gs would have to be above 900; being equal is not enough.
        EXPECT_LT(combo * 1000.0f, static_cast<float>(type.gs)) << "a whole combo must fit the attack interval";
        // Combo steps count from 0, so passing combos asks for the step after the last normal one.
        // With atk_n 1 the normal attack uses step 0 and this looks for the name of step 1.
        if (type.rtype == 2 && type.atype == 4) {
            EXPECT_TRUE(ends(*d, FightMoveRules::attackMovementName("l_gongji_b", 0, combos)));
        }
        // The first of the two movements has to end, while the second only has to exist and may
        // loop.
        if (type.rtype == 1 && type.atype == 1) {
            EXPECT_TRUE(ends(*d, "xuli_b"));
            EXPECT_NE(d->findMovement("xuli_e"), nullptr);
        }
        if (f.bs) {
            for (const char* m : {"gongji_jn_xl", "gongji_jn_b", "gongji_jn_e"}) EXPECT_TRUE(ends(*d, m));
            // Timed hits land before the end movement clears them (a battle
            // timer counts 16 ms a 1/60 s frame).
            const FIGHT_ATK_INFO& bs = *f.bs;
            // Hits are numbered from 0, so the last of atk_num hits has the index atk_num - 1, and
            // the result is the time at which it lands.
            const int last = FightSkillRules::timedHitAt(bs.atk_num - 1, bs.atk_num, bs.b_time, bs.n_time, bs.en_time);
            float window = 0.0f;
            // The skill's thread_t decides how much animation its hits have. Kinds 2 and 6 get the
            // "b" and the "e" movement together, kinds 3 and 5 only the "e" one. For other kinds
            // the window stays 0 and the timing check is skipped.
            if (bs.thread_t == 2 || bs.thread_t == 6) window = seconds(*d, "gongji_jn_b") + seconds(*d, "gongji_jn_e");
            if (bs.thread_t == 3 || bs.thread_t == 5) window = seconds(*d, "gongji_jn_e");
            if (window > 0.0f) {
                // The window is rounded to whole frames and each is counted as 16 ms. A window of
                // 1.0 s gives 60 frames and 960 ms, so the last hit may come at 944 ms at the
                // latest, which leaves one frame to spare.
                EXPECT_GE(static_cast<int>(window * 60.0f + 0.5f) * 16, last + 16) << "skill " << bs.id;
            }
        }
        // A type without a passive leaves this null, so both conditions below test the pointer
        // before they read from it.
        const FIGHT_TX_INFO* tx = f.tx_info;
        const bool blocks = tx && tx->c_time == 2 && tx->eff == 1;
        const bool revives = tx && tx->c_time == 6 && tx->eff == 400;
        if (blocks) {
            EXPECT_TRUE(ends(*d, "gedang"));
        }
        if (revives) {
            EXPECT_TRUE(ends(*d, "fuhuo"));
        }
        if (transformedInto.count(type.id)) {
            EXPECT_TRUE(ends(*d, "zhuanhuan"));
        }
    }
}

TEST_F(BattleContentTest, EverythingAFightersPreloadNamesIsThere) {
    // One map is shared by all types, so an effect used by several units is kept under one key and
    // loaded once in the loop below.
    std::map<std::string, int> names;
    for (const NPC_INFO& type : fightNPCBaseList) {
        FIGHT_NPC_INFO f;
        f.npc = Game_Unpack::getNPCInfo(type.id);
        Game_Unpack::initFightNPCInfoPro(f);
        Tool::initFightNPCResCache(&f, names, std::map<std::string, int>(), false, 1, true, -1);
    }
    // More names than there are unit types shows that the preload asked for effects as well and
    // not merely for one body per type.
    ASSERT_GT(names.size(), fightNPCBaseList.size());
    for (const auto& entry : names) {
        SCOPED_TRACE(entry.first);
        auto d = load(entry.first);
        ASSERT_NE(d, nullptr);
        const std::string& n = entry.first;
        // The prefix of the name decides what is demanded, since rfind with position 0 matches
        // only at the start. An "Atk_" animation just has to have both movements at this point:
        // whether they end or loop depends on who uses it, and that is settled in the loops below.
        if (n.rfind("Fight_Buff_", 0) == 0) {
            EXPECT_TRUE(ends(*d, "b"));
            EXPECT_TRUE(ends(*d, "e"));
        } else if (n.rfind("Fight_Tx_", 0) == 0) {
            EXPECT_TRUE(ends(*d, "b"));
            EXPECT_TRUE(loops(*d, "b_1"));
            EXPECT_TRUE(ends(*d, "e_1"));
        } else if (n.rfind("Atk_", 0) == 0 && n != "Atk_Cloud") {
            EXPECT_NE(d->findMovement("e"), nullptr);
            EXPECT_NE(d->findMovement("b"), nullptr);
        }
    }
    // Projectiles fly on "b" until they hit; a skill's extra animation plays
    // "b" and then a second movement.
    for (const NPC_INFO& type : fightNPCBaseList) {
        FIGHT_NPC_INFO f;
        f.npc = Game_Unpack::getNPCInfo(type.id);
        Game_Unpack::initFightNPCInfoPro(f);
        if (type.rtype == 1 && f.atk && f.atk->pid > 0) {
            EXPECT_TRUE(loops(*load("Atk_" + std::to_string(f.atk->pid)), "b")) << type.id;
        }
        // A passive can fire a projectile of its own. Its animation comes from the passive's pid
        // and not from the attack's.
        if (f.tx_info && f.tx_info->c_time == 10 && f.tx_info->eff == 700) {
            EXPECT_TRUE(loops(*load("Atk_" + std::to_string(f.tx_info->pid)), "b")) << type.id;
        }
        // The checks from here on concern the skill, and a type without one has nothing further to
        // prove.
        if (!f.bs) continue;
        const int t = f.bs->bs_type;
        if (t == 1100) {
            EXPECT_TRUE(loops(*load("Atk_" + std::to_string(f.bs->pid)), "b")) << type.id;
        }
        // The extra animation of 1005 and 1006 hits again at each loop of
        // its second movement; 1010's second movement leads to the next strike.
        if (t == 1005 || t == 1006 || t == 1007 || t == 1010) {
            auto d = load("Atk_" + std::to_string(f.bs->pid));
            EXPECT_TRUE(ends(*d, "b")) << type.id;
            // Position 1 is read next, so an animation with a single movement has to stop the test
            // here.
            ASSERT_GE(d->movements.size(), 2u) << type.id;
            if (t == 1005 || t == 1006) {
                EXPECT_TRUE(loops(*d, d->movements[1].name)) << type.id;
            } else {
                // This branch is left with 1007 and 1010, whose second movement has to finish.
                EXPECT_TRUE(endsAt(*d, 1)) << type.id;
            }
        }
    }
    // What else ends: one-shot effects, buffs, and projectiles' hits.
    for (const auto& entry : names) {
        const std::string& n = entry.first;
        // "Atk_Cloud" shares the prefix but has movement names of its own, which the first test
        // lists.
        if (n.rfind("Atk_", 0) != 0 || n == "Atk_Cloud") continue;
        auto d = load(n);
        // Goes by the data and not by the skill's type: a second movement "e" that loops is
        // accepted as one that repeats its hits. Any other "Atk_" animation must have an "e" that
        // ends, wherever in the list it stands.
        if (d->movements.size() >= 2 && d->movements[1].name == "e" && d->movements[1].loop) continue;
        EXPECT_TRUE(ends(*d, "e")) << n;
    }
}

// Every skill record's flow reaches its end movement and the movement that
// ends its pause: an extra animation only where its effect id has one.
TEST_F(BattleContentTest, SkillFlowsEndWithTheirAnimations) {
    ASSERT_FALSE(fightInfoBSS.empty());
    for (const auto& entry : fightInfoBSS) {
        const FIGHT_ATK_INFO& bs = entry.second;
        SCOPED_TRACE("skill " + std::to_string(bs.id));
        // These two kinds rely on an extra animation, so a skill type without one would not fit
        // them.
        if (bs.thread_t == 1 || bs.thread_t == 5) {
            EXPECT_TRUE(FightSkillRules::usesExtraAnimation(bs.bs_type));
        }
        // The rule holds in both directions: a 1010 skill must have thread_t 4, and no other skill
        // type may have it.
        EXPECT_EQ(bs.thread_t == 4, bs.bs_type == 1010);
        EXPECT_GE(bs.pause, 0);
        EXPECT_LE(bs.pause, 2);
        // With at least one hit the last hit's index, atk_num - 1, is never negative in the timing
        // check of the unit test above.
        EXPECT_GE(bs.atk_num, 1);
    }
}

// The result waits for the cheer, the box's opening, a star, a reward's
// sparkle and the defeat; the light's movements and the box's rest go on.
TEST_F(BattleContentTest, TheResultScreensAnimationsAndPictures) {
    struct Case {
        const char* name;
        std::vector<std::string> ending;
        std::vector<std::string> looping;
    } cases[] = {
        {"JieSuan_RenWu", {"JieSuan_RenWu_b_1", "JieSuan_RenWu_b_2"}, {"JieSuan_RenWu_e_1"}},
        {"JieSuan_ShengLi_1", {"JieSuan_ShengLi_1"}, {}},
        {"JieSuan_ShengLi_2", {"JieSuan_ShengLi_2_b", "JieSuan_ShengLi_2_e"}, {}},
        {"JXingXing", {"b"}, {}},
        {"ZhanDouShiBai", {"ZhanDouShiBai"}, {}},
        {"ZhanDouShiBai_1", {"ZhanDouShiBai_1"}, {}},
        {"F_R_Baoxiang", {"b"}, {"e"}},
        {"F_R_G_Xing", {"b"}, {}},
        {"ZengQiang", {}, {"b"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto d = load(c.name);
        ASSERT_NE(d, nullptr);
        for (const std::string& m : c.ending) EXPECT_TRUE(ends(*d, m));
        for (const std::string& m : c.looping) EXPECT_TRUE(loops(*d, m));
    }
    // The table only proves that "b" exists and ends; this adds that it stands first.
    EXPECT_EQ(load("F_R_Baoxiang")->movements[0].name, "b") << "the box opens with its first movement";
    engine::SpriteFrameCache* frames = engine::SpriteFrameCache::getInstance();
    // These sheets hold the pictures listed below, so they are loaded before the cache is asked.
    for (std::string sheet : {"fPlist", "aPlist", "gPlist"}) Tool::initPlistCache(sheet, -1);
    for (const char* f : {"f_over_bg.png", "f_xing_bg.png", "menu_fo_bq.png", "menu_fo_bq_t.png", "menu_fo_jx.png",
                          "menu_fo_jx_t.png", "gItem_tb_tlz.png", "gItem_tb_gold.png", "gItem_tb_money.png",
                          "gItem_tb_null.png", "lib_hh_bg.png", "lib_cz_bg.png"})
        EXPECT_TRUE(frames->hasSpriteFrame(f)) << f;
    // Getting the key itself back counts as having no text, just like an empty string.
    const std::string prompt = Tool::getString("STR_DJJX");
    EXPECT_TRUE(!prompt.empty() && prompt != "STR_DJJX") << prompt;
}

TEST_F(BattleContentTest, TheBottomBarsPictures) {
    engine::SpriteFrameCache* frames = engine::SpriteFrameCache::getInstance();
    for (std::string sheet : {"fPlist", "sthPlist"}) Tool::initPlistCache(sheet, -1);
    for (const char* f : {"f_all_npc_nq_bg.png", "f_npc_bk.png", "f_npc_nq_bg.png", "f_npc_nq.png", "f_nq_ts.png"})
        EXPECT_TRUE(frames->hasSpriteFrame(f)) << f;
    for (const NPC_INFO& type : fightNPCBaseList) {
        // Only camp 1 needs a picture here. Its name is the body's name with "_STH.png" added.
        if (type.camp != 1) continue;
        EXPECT_TRUE(frames->hasSpriteFrame(type.pic + "_STH.png")) << type.pic;
    }
}

// A support unit's action kind and its attack's effect belong together, or
// its normal attack does nothing.
TEST_F(BattleContentTest, SupportAttacksDoWhatTheirKindSays) {
    // Together the two sets cover 101 to 115 except 111, which is in neither. A support unit of
    // kind 1 or 2 whose attack had effect 111 would therefore fail.
    const std::set<int> allyBuffs = {107, 108, 110, 114};
    const std::set<int> foeBuffs = {101, 102, 103, 104, 105, 106, 109, 112, 113, 115};
    int supports = 0;
    std::set<int> kinds;
    for (const NPC_INFO& type : fightNPCBaseList) {
        if (type.rtype != 2) continue;
        SCOPED_TRACE(type.id);
        FIGHT_NPC_INFO f;
        f.npc = Game_Unpack::getNPCInfo(type.id);
        Game_Unpack::initFightNPCInfoPro(f);
        ASSERT_NE(f.atk, nullptr);
        ++supports;
        kinds.insert(type.atype);
        const int fz = f.atk->fz_eff;
        switch (type.atype) {
        // Kind 0 is the only one with a choice of effects; kinds 3 and 4 below each accept a
        // single one.
        case 0: EXPECT_TRUE(fz == 100000 || fz == 100001 || fz == 100003) << fz; break;
        case 1: EXPECT_EQ(allyBuffs.count(fz), 1u) << fz; break;
        case 2: EXPECT_EQ(foeBuffs.count(fz), 1u) << fz; break;
        case 3: EXPECT_EQ(fz, 100002); break;
        // Effect 100000 is also allowed for kind 0, so the effect alone does not tell the kinds
        // apart. Kind 4 additionally needs the passive effect 600.
        case 4:
            EXPECT_EQ(fz, 100000);
            EXPECT_TRUE(f.tx_info && f.tx_info->eff == 600) << "it hurts only with its passive";
            break;
        default: ADD_FAILURE() << "support action kind " << type.atype; break;
        }
    }
    ASSERT_GT(supports, 0);
    // Kinds 0, 1 and 2 must occur among the units, so those cases are known to have been tried.
    // Kinds 3 and 4 may be absent.
    EXPECT_TRUE(kinds.count(0) && kinds.count(1) && kinds.count(2));
}

// One-shot effects act when "b" ends and go when "e" ends: both end.
TEST_F(BattleContentTest, OneShotEffectsEndBothMovements) {
    // A set, because several units can share an effect, and the minimum below is meant to count
    // different ones.
    std::set<int> pids;
    for (const NPC_INFO& type : fightNPCBaseList) {
        FIGHT_NPC_INFO f;
        f.npc = Game_Unpack::getNPCInfo(type.id);
        Game_Unpack::initFightNPCInfoPro(f);
        // An attack record can have no animation of its own, shown by a pid that is not above 0.
        // Kinds 1 and 2 are left out because they put buffs.
        if (type.rtype == 2 && (type.atype == 0 || type.atype == 3 || type.atype == 4) && f.atk && f.atk->pid > 0)
            pids.insert(f.atk->pid);
        if (f.tx_info && f.tx_info->c_time == 1 && f.tx_info->eff == 600) pids.insert(f.tx_info->pid);
        if (f.bs && (f.bs->bs_type == 1020 || f.bs->bs_type == 1023)) pids.insert(f.bs->pid);
    }
    // Guards against the filters above matching too little and leaving the loop with hardly
    // anything to check.
    ASSERT_GE(pids.size(), 4u);
    for (int pid : pids) {
        auto d = load("Atk_" + std::to_string(pid));
        ASSERT_NE(d, nullptr) << pid;
        EXPECT_TRUE(ends(*d, "b")) << pid;
        EXPECT_TRUE(ends(*d, "e")) << pid;
    }
}

TEST_F(BattleContentTest, FightNumbersAreOnTheBattleSheet) {
    std::string sheet = "fPlist";
    Tool::initPlistCache(sheet, -1);
    engine::SpriteFrameCache* frames = engine::SpriteFrameCache::getInstance();
    std::vector<std::string> names = {"f_hp_a", "f_b_hp_a", "f_hp_d", "f_b_hp_d_bj", "f_b_hp_d_zs", "f_hp_d_miss"};
    // Adds the digits 0 to 9 for four prefixes, 40 names on top of the 6 above. The prefix
    // "f_b_hp_d" appears only with digits; its labels are the "_bj" and "_zs" pictures.
    for (const char* digits : {"f_hp_a", "f_b_hp_a", "f_hp_d", "f_b_hp_d"}) {
        for (int d = 0; d <= 9; ++d) names.push_back(std::string(digits) + "_" + std::to_string(d));
    }
    // Serves as the reference: every other number picture is compared with this one's texture,
    // because a sprite batch draws from a single texture.
    const engine::SpriteFrame* label = frames->getSpriteFrameByName("f_hp_d.png");
    ASSERT_NE(label, nullptr);
    for (const std::string& n : names) {
        const engine::SpriteFrame* f = frames->getSpriteFrameByName(n + ".png");
        ASSERT_NE(f, nullptr) << n;
        EXPECT_EQ(f->getTexture(), label->getTexture()) << n << " must share the numbers' texture";
    }
}

TEST_F(BattleContentTest, SheetsAndPicturesOfTheField) {
    engine::SpriteFrameCache* frames = engine::SpriteFrameCache::getInstance();
    for (std::string sheet : {"fPlist", "aPlist", "loadPlist", "zsPlist"}) Tool::initPlistCache(sheet, -1);
    for (const char* f :
         {"f_n_hp_nm_bg.png", "f_n_hp_bg.png", "f_n_b_hp_bg.png", "f_n_e_hp_bg.png", "f_n_hp_m.png", "f_n_hp_m_m.png",
          "f_n_hp_e.png", "f_n_hp_b.png", "f_n_hp_b_m.png", "f_n_hp_e_e.png", "f_n_hp_e_m.png", "f_n_hp_ts.png",
          "f_site_bg.png", "f_em_ts.png", "c_map_cave_1.png", "c_map_cave_3_t.png", "menu_back.png",
          "menu_back_t.png", "in_f_loading.png", "in_f_loading_k.png"})
        EXPECT_TRUE(frames->hasSpriteFrame(f)) << f;
    // Each map has a sheet of its own, named by its id. Map 3 needs "cm3Plist" with
    // "c_map_b_3.png" and "c_map_d_3.png" on it.
    for (const MAP_INFO& m : mapInfoList) {
        std::string sheet = "cm" + std::to_string(m.id) + "Plist";
        Tool::initPlistCache(sheet, -1);
        EXPECT_TRUE(frames->hasSpriteFrame("c_map_b_" + std::to_string(m.id) + ".png")) << m.id;
        EXPECT_TRUE(frames->hasSpriteFrame("c_map_d_" + std::to_string(m.id) + ".png")) << m.id;
    }
    // This picture is a file of its own and not a frame on a sheet, so the file system is asked
    // and not the frame cache.
    EXPECT_TRUE(engine::FileUtils::getInstance()->isFileExist(
        engine::FileUtils::getInstance()->fullPathForFilename("DUV_QOV_RPG/PNG/F_Line.png")));
    // For the English sheets the check is whether the plist itself was loaded, by its full path;
    // no single frames are looked up.
    for (std::string sheet : {"fPlist_en", "aPlist_en"}) {
        Tool::initPlistCache(sheet, -1);
        EXPECT_TRUE(engine::SpriteFrameCache::getInstance()->isSpriteFramesWithFileLoaded(
            engine::FileUtils::getInstance()->fullPathForFilename("DUV_QOV_RPG/PNG/" + sheet + ".plist")))
            << sheet;
    }
}

}  // namespace
