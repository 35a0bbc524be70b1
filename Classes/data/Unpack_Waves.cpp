/*
 * Builds the enemy waves of a battle. The stage path reads the wave rows, then each wave's rules,
 * and fills a fighter with levels and stats into every rule that names a unit type; the assist
 * hero is picked from the result of that same path. The second table query returns waves with
 * plain rules and no fighters, and the first battle's two waves come from constants in the code.
 * Unit types are looked up with getNPCInfo, and a rule whose type is not found is dropped with a
 * warning instead of failing the wave.
 */
#include "data/Unpack_Waves.h"

#include <cstdio>
#include <cstdlib>

#include "data/DBTool.h"
#include "data/GameGlobal.h"
#include "data/ResultRowReader.h"
#include "data/ResultRows.h"
#include "data/Game_Unpack.h"
#include "log/PlatformLog.h"

namespace {

const char* kTag = "Unpack_Waves";
const int kAssistStage = 7;

// Reads by column position, so the statement must select id, ck_id, lvl, sp_num and type in this
// order. The rules stay unfilled for the caller.
std::vector<CK_P_INFO> readWaves(const char* sql, size_t expectedRows) {
    std::vector<CK_P_INFO> waves;
    for (const Game_Result_Data& row : ResultRows::game(sql, expectedRows)) {
        CK_P_INFO w;
        w.id = ResultRowReader::intAt(row, 0);
        w.ck_id = ResultRowReader::intAt(row, 1);
        w.lvl = ResultRowReader::intAt(row, 2);
        w.sp_num = ResultRowReader::intAt(row, 3);
        w.type = ResultRowReader::intAt(row, 4);
        waves.push_back(w);
    }
    return waves;
}

// Rules of a wave in em_time order; withDrops false leaves the coin drop at 0.
std::vector<CK_P_NPC> readRules(int waveId, bool withDrops) {
    // The fixed text is 130 characters and the number adds at most 11, so 192 is enough. snprintf
    // would cut a longer column list and leave a broken statement.
    char sql[192];
    std::snprintf(sql, sizeof(sql),
                  "select id,pid,type,npcid,isBoss,isElite,siteId,em_time,em_interval,num,dmoney,dmoney_ran "
                  "from ck_p_npc where pid=%i order by em_time",
                  waveId);
    std::vector<CK_P_NPC> rules;
    for (const Game_Result_Data& row : ResultRows::game(sql, 30)) {
        CK_P_NPC r;
        r.id = ResultRowReader::intAt(row, 0);
        r.pid = ResultRowReader::intAt(row, 1);
        r.type = ResultRowReader::intAt(row, 2);
        r.npcid = ResultRowReader::intAt(row, 3);
        r.isBoss = ResultRowReader::intAt(row, 4);
        r.isElite = ResultRowReader::intAt(row, 5);
        r.siteId = ResultRowReader::intAt(row, 6);
        r.em_time = ResultRowReader::intAt(row, 7);
        r.em_interval = ResultRowReader::intAt(row, 8);
        r.num = ResultRowReader::intAt(row, 9);
        if (withDrops) {
            r.dmoney = ResultRowReader::intAt(row, 10);
            r.dmoney_ran = ResultRowReader::intAt(row, 11);
        }
        rules.push_back(r);
    }
    return rules;
}

// Cuts the fraction off: 105 at scale 1.5 is 157.5 and gives 157. A scale of 1 keeps values exact
// up to 16777216, the limit of whole numbers in a float.
int scaled(int value, float scale) { return static_cast<int>(static_cast<float>(value) * scale); }

// Builds the rule's fighter; false when its unit type does not exist.
bool buildFighter(CK_P_NPC& rule, float scale, int lvl, bool hard) {
    NPC_INFO* type = Game_Unpack::getNPCInfo(rule.npcid);
    if (!type) return false;
    FIGHT_NPC_INFO& f = rule.info;
    // A boss of a hard stage changes to the type named by def_arm_nid when there is one; other
    // rules keep their own type.
    NPC_INFO* form = (rule.isBoss != 0 && hard && type->def_arm_nid != 0) ? Game_Unpack::getNPCInfo(type->def_arm_nid)
                                                                            : nullptr;
    if (form) {
        rule.npcid = type->def_arm_nid;
        f.npc = form;
        Game_Unpack::initFightNPCInfoPro(f);
        // Looked up with the id of the original type, not of the form that replaces it.
        f.zs_goods = Game_Unpack::getZSGoods(type->id, 0);
    } else {
        // form is also null when no change was wanted, so the condition is repeated to warn only
        // about a form that was named but not found.
        if (rule.isBoss != 0 && hard && type->def_arm_nid != 0) {
            PLOG_W(kTag, "rule %i: true form %i missing, boss keeps type %i", rule.id, type->def_arm_nid, type->id);
        }
        f.npc = type;
        Game_Unpack::initFightNPCInfoPro(f);
    }
    f.hp_lvl = f.atk_lvl = f.def_lvl = f.tx_lvl = lvl;
    Game_Unpack::unpackFightNPCPro(f, 0);
    // Scaling works on the values present after unpackFightNPCPro, and only on hp_max and ap: at
    // scale 1.5 an hp_max of 1000 becomes 1500. A hard stage ignores scale and differs by lvl and
    // the boss forms.
    if (!hard) {
        f.hp_max = scaled(f.hp_max, scale);
        f.ap = scaled(f.ap, scale);
    }
    f.isBoss = rule.isBoss;
    f.isElite = rule.isElite;
    return true;
}

// The stage's fighters; a rule naming a missing unit type is left out (the
// battle could not make its units).
void buildFighters(CK_P_INFO& wave, float scale, int lvl, bool hard) {
    std::vector<CK_P_NPC> rules = readRules(wave.id, true);
    wave.rules.reserve(rules.size());
    for (CK_P_NPC& rule : rules) {
        // A rule with npcid 0 or less is kept without a fighter. When the build fails, npcid has
        // not been changed yet, so the warning shows the id from the table.
        if (rule.npcid > 0 && !buildFighter(rule, scale, lvl, hard)) {
            PLOG_W(kTag, "rule %i of wave %i names unknown unit type %i; left out", rule.id, wave.id, rule.npcid);
            continue;
        }
        wave.rules.push_back(rule);
    }
}

// The assist rule used when stage 7 holds none: the battle picks the hero.
CK_P_NPC defaultAssistRule() {
    CK_P_NPC r;
    r.type = 3;
    r.npcid = 0;
    r.siteId = 1;
    r.em_interval = 3;
    r.num = 1;
    r.dmoney_ran = 100;
    return r;
}

CK_P_NPC demoAmbush(int id, int npcid, int siteId, int emTime, int emInterval, int initNq) {
    CK_P_NPC r;
    r.id = id;
    r.pid = 0;
    r.type = 5;
    r.npcid = npcid;
    r.siteId = siteId;
    r.em_time = emTime;
    r.em_interval = emInterval;
    r.num = 1;
    r.init_nq = initNq;
    r.bs_rate = 1;
    return r;
}

CK_P_INFO demoWave(int id, int lvl) {
    CK_P_INFO w;
    w.id = id;
    w.ck_id = 1;
    w.lvl = lvl;
    w.sp_num = 0;
    w.type = 0;
    return w;
}

// Uses fixed levels, independent of the player, with no scaling and no change of form. On false
// the rule is unchanged.
bool buildDemoFighter(CK_P_NPC& r) {
    NPC_INFO* type = Game_Unpack::getNPCInfo(r.npcid);
    if (!type) return false;
    r.info.npc = type;
    Game_Unpack::initFightNPCInfoPro(r.info);
    r.info.hp_lvl = 40;
    r.info.atk_lvl = 20;
    r.info.def_lvl = 0;
    r.info.tx_lvl = 0;
    Game_Unpack::unpackFightNPCPro(r.info, 0);
    return true;
}

} // namespace

// An unknown stage gives an empty list. A wave that lost all its rules stays in the list, so
// callers must check rules before taking the first.
std::vector<CK_P_INFO> Game_Unpack::unpackCKP(int ckId, float scale, int lvl, bool hard) {
    char sql[128];
    std::snprintf(sql, sizeof(sql), "select id,ck_id,lvl,sp_num,type from ck_p where ck_id=%i order by lvl", ckId);
    std::vector<CK_P_INFO> waves = readWaves(sql, 20);
    for (CK_P_INFO& w : waves) buildFighters(w, scale, lvl, hard);
    return waves;
}

std::vector<CK_P_INFO> Game_Unpack::unpackWuJinCKP() {
    std::vector<CK_P_INFO> waves =
        readWaves("select id,ck_id,lvl,sp_num,type from ck_p where (type = 1 or type = 2) order by ck_id", 60);
    // These rules carry only table values: info is not built here, and unknown unit types are not
    // filtered out.
    for (CK_P_INFO& w : waves) w.rules = readRules(w.id, false);
    return waves;
}

CK_P_NPC Game_Unpack::unpackZhuZhanNPC(int lvl) {
    std::vector<CK_P_INFO> waves = unpackCKP(kAssistStage, 1.0f, lvl, false);
    if (waves.empty() || waves.front().rules.empty()) {
        PLOG_E(kTag, "stage %i has no first-wave rule for the assist hero; using the default rule", kAssistStage);
        return defaultAssistRule();
    }
    const std::vector<CK_P_NPC>& rules = waves.front().rules;
    // The first rule of type 3 wins, else the first rule of the wave: types 1, 3, 3 give the
    // second rule, types 1, 2 the first. It is returned by value because waves ends here.
    for (const CK_P_NPC& r : rules) {
        if (r.type == 3) return r;
    }
    return rules.front();
}

std::vector<CK_P_INFO> Game_Unpack::unpackFirstFightDemoCKP() {
    CK_P_INFO first = demoWave(1, 1);
    // Kept in this order, with em_time 1500, 1500, 2200, 1900, 2200; unlike rules read from the
    // table, the list is not sorted by em_time.
    const CK_P_NPC ambushes[] = {
        demoAmbush(1, 584, 4, 1500, 30, 80), demoAmbush(2, 597, 1, 1500, 30, 96),
        demoAmbush(3, 573, 4, 2200, 300, 0), demoAmbush(4, 577, 2, 1900, 176, 88),
        demoAmbush(5, 603, 1, 2200, 300, 0),
    };
    // Taken by value, as the array is const and the build writes into the rule.
    for (CK_P_NPC r : ambushes) {
        if (!buildDemoFighter(r)) {
            PLOG_W(kTag, "first-battle enemy %i has no type row; left out", r.npcid);
            continue;
        }
        first.rules.push_back(r);
    }
    CK_P_INFO second = demoWave(2, 2);
    // No unit type is set and no fighter built for this rule. Both waves are returned even if
    // every enemy of the first was left out.
    CK_P_NPC bonus;
    bonus.id = 1;
    bonus.pid = 1;
    bonus.type = 1;
    bonus.siteId = 2;
    bonus.em_interval = 20000;
    bonus.num = 1;
    bonus.bs_rate = 1;
    second.rules.push_back(bonus);
    return {first, second};
}
