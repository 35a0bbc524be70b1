// The endless run's phases: the draw and the restore of a fight's phase list,
// the preparation of its enemies (level, boss form, resources), the admission
// of a phase, the wave driver and the spawning of one rule's enemies.
#include <algorithm>

#include "engine/Armature.h"
#include "log/PlatformLog.h"

#include "data/GameGlobal.h"
#include "data/Game_Unpack.h"
#include "endless/EndlessRunRules.h"
#include "endless/FightNPC_WJ.h"
#include "endless/FightPieces_WJ.h"
#include "endless/UI_WJ.h"
#include "endless/UI_WJ_Ready.h"
#include "endless/UI_WJ_TopLayer.h"
#include "fight/BattleScreenSteps.h"
#include "fight/FightRandom.h"
#include "fight/FightStageRules.h"
#include "tool/MakeNumArmature.h"
#include "tool/Tool.h"

namespace {

const char* kTag = "UI_WJ";

} // namespace

// ---- the phase list

void UI_WJ::randomCKPList() {
    // Drawing a list, storing it as text and raising p_num belong together: the saved text lets
    // loadCKPList rebuild the same fight, and a p_num of 0 becomes 1 for the first fight of a run.
    ckpList = EndlessRunRules::drawPhases(ckpPool, FightRandom::game());
    userWuJinInfo.plist = EndlessRunRules::phaseListText(ckpList);
    userWuJinInfo.p_num += 1;
    Game_Unpack::tbUserWuJin();
}

// Rebuilds the stored fight from its text and the phase pool. Text that yields no phase leads to a
// fresh draw, which also raises p_num and saves.
void UI_WJ::loadCKPList() {
    ckpList = EndlessRunRules::phasesOfText(userWuJinInfo.plist, ckpPool);
    if (ckpList.empty()) randomCKPList();
}

int UI_WJ::getCKPLvl(int fightNo) const { return EndlessRunRules::enemyLevel(maxCKLvl, fightNo); }

// Needs ckpList filled and p_num final, since the enemy level comes from p_num. It works in two
// passes: prepareRule may first change a rule's npcid to the boss form, and the second pass then
// caches pictures for the unit that really comes.
void UI_WJ::initCKPList() {
    startFen = userWuJinInfo.p_fen;
    startPm = wjPageInfo.rank;
    UI_WJ_Ready::resertResCache();
    const int level = getCKPLvl(userWuJinInfo.p_num);
    for (CK_P_INFO& phase : ckpList) {
        const CK_INFO* stage = Game_Unpack::getCKInfo(phase.ck_id);
        const USER_CK_INFO* userStage = Game_Unpack::getUserCKInfo(phase.ck_id);
        for (CK_P_NPC& rule : phase.rules) {
            if (rule.npcid > 0) prepareRule(rule, stage, userStage, level);
        }
    }
    // A copy, so sounds added while caching stay out of effResMap, while the armatures go through
    // the member armResMap.
    std::map<std::string, int> sounds = effResMap;
    for (CK_P_INFO& phase : ckpList) {
        phase.state = 0;
        phase.e_time = 0;
        for (CK_P_NPC& rule : phase.rules) {
            // State and counters go back to zero so that the wave driver starts each phase from
            // its beginning.
            rule.state = rule.out_num = rule.d_time = 0;
            // fireRule makes no unit for types 1 and 4, and immortals are shown by fightSX, so
            // nothing is cached here for them.
            if (rule.type == 1 || rule.type == 4 || FightStageRules::isImmortalRule(rule.type)) continue;
            NPC_INFO* type = Game_Unpack::getNPCInfo(rule.npcid);
            if (!type) continue;
            FIGHT_NPC_INFO temporary;
            temporary.npc = type;
            Game_Unpack::initFightNPCInfoPro(temporary);
            Tool::initFightNPCResCache(&temporary, armResMap, sounds, true, 0, true, -1);
        }
    }
}

// A boss comes in its transformed form, with its unique item, once its
// stage's hard mode is open; every enemy fights at the fight's level.
void UI_WJ::prepareRule(CK_P_NPC& rule, const CK_INFO* stage, const USER_CK_INFO* userStage, int level) {
    NPC_INFO* base = Game_Unpack::getNPCInfo(rule.npcid);
    if (!base) {
        // The rules are prepared again for each fight, so the warning is given once per rule id.
        if (std::find(emptyRuleLogged_.begin(), emptyRuleLogged_.end(), rule.id) == emptyRuleLogged_.end()) {
            emptyRuleLogged_.push_back(rule.id);
            PLOG_W(kTag, "spawn rule %d names no unit type %d; nothing comes", rule.id, rule.npcid);
        }
        // With the info emptied, setEnemyNPC finds no npc and spawns nothing for this rule.
        rule.info = FIGHT_NPC_INFO();
        return;
    }
    rule.info = FIGHT_NPC_INFO();
    NPC_INFO* form = base->def_arm_nid != 0 ? Game_Unpack::getNPCInfo(base->def_arm_nid) : nullptr;
    // If any of these fails (no boss, no user record, a kstate of -1, no form), the base unit
    // comes.
    if (rule.isBoss != 0 && userStage && userStage->kstate != -1 && form) {
        rule.npcid = base->def_arm_nid;
        rule.info.npc = form;
        Game_Unpack::initFightNPCInfoPro(rule.info);
        // The item is looked up by the base unit's id, not by the id of the form now in
        // rule.npcid.
        rule.info.zs_goods = Game_Unpack::getZSGoods(base->id, 0);
    } else {
        rule.info.npc = base;
        Game_Unpack::initFightNPCInfoPro(rule.info);
    }
    if (stage) rule.dmoney = stage->em_n_lvl;
    rule.dmoney_ran = userWuJinInfo.p_num;
    rule.info.hp_lvl = rule.info.atk_lvl = rule.info.def_lvl = rule.info.tx_lvl = level;
    Game_Unpack::unpackFightNPCPro(rule.info, 0);
    rule.info.isBoss = rule.isBoss;
    rule.info.isElite = rule.isElite;
}

// The count covers enNPCList alone, so units on the player's side do not affect whether a phase
// may start.
bool UI_WJ::checkCKPIn(int spNum) const {
    return FightStageRules::checkCKPIn(spNum, static_cast<int>(enNPCList.size()), ckpList);
}

// ---- the wave driver

void UI_WJ::enemyNPCThread(float dt) {
    // Once the last phase is spent no wave runs again, and runEnemyUnits gives the win as soon as
    // enNPCList is empty too.
    if (allCKPOut) return;
    FightStageRules::WaveSteps steps;
    steps.mayStart = [this](int spNum) { return checkCKPIn(spNum); };
    steps.fire = [this](CK_P_NPC& rule) { fireRule(rule); };
    // The rules count in whole milliseconds and the fraction is cut off: a dt of 0.0125 s passes
    // 12.
    FightStageRules::WaveFrame frame = FightStageRules::runWaves(ckpList, static_cast<int>(dt * 1000.0f), steps);
    if (frame.lastSpent) allCKPOut = true;
    if (frame.lastWave >= 0 && topLayer) topLayer->updateTsPosx(frame.lastWave, frame.lastTime);
}

// Types 0, 3 and 5 go to the spawner and immortal types to fightSX; a rule of another type does
// nothing here.
void UI_WJ::fireRule(CK_P_NPC& rule) {
    if (rule.type == 0 || rule.type == 3 || rule.type == 5) {
        setEnemyNPC(rule);
    } else if (FightStageRules::isImmortalRule(rule.type) && fightSX) {
        fightSX->showShenXian(rule.type);
    }
}

// ---- spawning

void UI_WJ::setEnemyNPC(CK_P_NPC& rule) {
    // Rescued allies come only through a gate this battle never opens.
    if (rule.type == 3) return;
    if (rule.npcid < 1 || !rule.info.npc) return;
    std::vector<int> lanes;
    // A siteId of 0 means one lane drawn at random; otherwise its low three bits name the lanes. A
    // siteId of 5 (binary 101) gives lanes 0 and 2, with one unit in each.
    if (rule.siteId == 0) {
        lanes.push_back(FightRandom::draw(3));
    } else {
        for (int bit = 0; bit < 3; ++bit) {
            if (rule.siteId & (1 << bit)) lanes.push_back(bit);
        }
    }
    for (int lane : lanes) {
        FightDoor_WJ* door = getFightDoor(lane);
        if (!door) continue;
        const engine::Vec2 out = door->outPoint;
        FightNPC_WJ* unit = nullptr;
        if (rule.type == 5) {
            unit = BattleScreenSteps::makeAmbusher(*this, rule, lane, out);
            if (!unit) continue;
        } else {
            unit = FightNPC_WJ::createFightNPC(rule.info, lane, out, -1);
            if (!unit) continue;
            unit->setOpa(0);
        }
        unit->initDropGoodsPro(rule.dmoney_ran, rule.dmoney);
        fightLayer->addChild(unit);
        // A unit of camp 3 joins the player's list: it does not hold up the win, and the fight is
        // not lost while it stands there.
        if (rule.info.npc->camp == 3) myNPCList.emplace_back(unit);
        else enNPCList.emplace_back(unit);
        outNpcArmature(lane);
    }
}

void UI_WJ::outNpcArmature(int lane) {
    FightDoor_WJ* door = getFightDoor(lane);
    if (door && door->jtArmature) door->jtArmature->appear();
}
