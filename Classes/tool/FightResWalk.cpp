/*
 * Visits one fighter and collects the names of its animations and sounds, loading those not yet
 * recorded when load_ is set. walk handles the body, effect, attack, optional skill and sounds in
 * turn, and the takeXml and takeSound helpers do the recording. Transformations and pets come back
 * into walk through walkNested, which checks the chain of type ids first. The animation map is
 * held by reference, so it must outlive the walk.
 */
#include "tool/FightResWalk.h"

#include <algorithm>
#include <cstdio>

#include "data/GameGlobal.h"
#include "data/GameRecords.h"
#include "data/Game_Unpack.h"
#include "log/PlatformLog.h"
#include "tool/Tool.h"

namespace {

// numbered("Atk_", 12) gives "Atk_12".
std::string numbered(const char* prefix, int id) {
    return prefix + std::to_string(id);
}

bool isBuffSkill(int bsType) {
    switch (bsType) {
    case 1021: case 1022: case 1050: case 1051: case 1052: case 1060:
        return true;
    default:
        return false;
    }
}

} // namespace

FightResWalk::FightResWalk(std::map<std::string, int>& xmlNames, bool load, int value,
                           bool withSkills, int owner)
    : xmlNames_(xmlNames), load_(load), value_(value), withSkills_(withSkills), owner_(owner) {}

bool FightResWalk::onChain(int typeId) const {
    return std::find(chain_.begin(), chain_.end(), typeId) != chain_.end();
}

// The name is looked up again after loading because initXMLCache may change it. A nonzero entry
// keeps its value; a missing or zero one takes the walk's value.
void FightResWalk::takeXml(std::string& name) {
    if (load_ && xmlNames_.count(name) == 0) Tool::initXMLCache(name, owner_);
    auto it = xmlNames_.find(name);
    if (it == xmlNames_.end() || it->second == 0) xmlNames_[name] = value_;
}

// Works on a copy, so a changed name does not reach the caller.
void FightResWalk::takeXml(const std::string& name) {
    std::string copy = name;
    takeXml(copy);
}

void FightResWalk::takeSound(const std::string& name, std::map<std::string, int>& soundNames) {
    // Unlike animations, a sound already listed is left alone even when its value is 0.
    if (soundNames.count(name) != 0) return;
    if (load_) {
        std::string copy = name;
        Tool::initMusicEffCache(copy, owner_);
    }
    soundNames[name] = value_;
}

void FightResWalk::walk(FIGHT_NPC_INFO* fighter, std::map<std::string, int>& soundNames) {
    if (!fighter) return;
    NPC_INFO* type = fighter->npc;
    // Pushed before the effect and skill steps, which may nest, and popped at the end. The chain
    // therefore holds only the current path, and a type reached by two separate branches is walked
    // twice. An early return between the two would leave a stale id behind.
    if (type) chain_.push_back(type->id);
    if (type) takeXml(type->pic);  // a listed body name gets its suffix in the type record
    walkEffect(fighter, soundNames);
    walkAttack(fighter);
    if (type && type->rtype == 1 && type->atype == 1) takeXml(std::string("Atk_Cloud"));
    if (withSkills_) walkSkill(fighter, soundNames);
    walkSounds(fighter, soundNames);
    if (type) chain_.pop_back();
}

void FightResWalk::walkNested(FIGHT_NPC_INFO* fighter, std::map<std::string, int>& soundNames) {
    // If type 5 turns into 7 and 7 turns back into 5, the chain is 5, 7 when 5 comes up again, and
    // the walk stops there.
    if (fighter->npc && onChain(fighter->npc->id)) {
        PLOG_W("Tool", "preload walk: type %d leads back to itself, not walked again", fighter->npc->id);
        return;
    }
    walk(fighter, soundNames);
}

void FightResWalk::walkEffect(FIGHT_NPC_INFO* fighter, std::map<std::string, int>& soundNames) {
    FIGHT_TX_INFO* tx = fighter->tx_info;
    if (!tx || tx->pid <= 0) return;
    // c_time selects the kind of effect, and with it whether pid is a picture number or a type id.
    // Some kinds count only together with one particular eff value.
    switch (tx->c_time) {
    case 4:
    case 9:
        takeXml(numbered("Fight_Buff_", tx->pid));
        return;
    case 5:
        takeXml(numbered("Fight_Tx_", tx->pid));
        return;
    case 8:
        if (tx->eff == 401) {
            // Only the summoned type's body is taken; its own effects and attacks are not walked.
            if (NPC_INFO* summoned = Game_Unpack::getNPCInfo(tx->pid)) takeXml(summoned->pic);
        }
        return;
    case 1:
        if (tx->eff == 600) takeXml(numbered("Atk_", tx->pid));
        return;
    case 10:
        if (tx->eff == 700) takeXml(numbered("Atk_", tx->pid));
        return;
    case 6:
        if (tx->eff == 402) {
            if (NPC_INFO* form = Game_Unpack::getNPCInfo(tx->pid)) {
                // A temporary fighter is built from the type record, so the new form's attacks,
                // skill and sounds are collected too.
                FIGHT_NPC_INFO transformed;
                transformed.npc = form;
                Game_Unpack::initFightNPCInfoPro(transformed);
                walkNested(&transformed, soundNames);
            }
        }
        return;
    default:
        return;
    }
}

void FightResWalk::walkAttack(FIGHT_NPC_INFO* fighter) {
    FIGHT_ATK_INFO* atk = fighter->atk;
    if (!atk || atk->pid <= 0) return;
    NPC_INFO* type = fighter->npc;
    bool buff = type && type->rtype == 2 && (type->atype == 1 || type->atype == 2);
    takeXml(numbered(buff ? "Fight_Buff_" : "Atk_", atk->pid));
}

void FightResWalk::walkSkill(FIGHT_NPC_INFO* fighter, std::map<std::string, int>& soundNames) {
    FIGHT_ATK_INFO* bs = fighter->bs;
    if (!bs) return;
    // Values up to 1000 are matched against pet ids in baobaoList, and the first match is walked
    // as a fighter of its own. Larger values are skill types, which only choose the name prefix.
    if (bs->bs_type <= 1000) {
        for (const FIGHT_NPC_INFO& pet : baobaoList) {
            if (pet.id != bs->bs_type) continue;
            // The list is read as const while the walk needs a fighter it may change, hence the
            // copy.
            FIGHT_NPC_INFO copy = pet;
            walkNested(&copy, soundNames);
            return;
        }
        return;
    }
    if (bs->pid > 0) takeXml(numbered(isBuffSkill(bs->bs_type) ? "Fight_Buff_" : "Atk_", bs->pid));
}

void FightResWalk::walkSounds(FIGHT_NPC_INFO* fighter, std::map<std::string, int>& soundNames) {
    FIGHT_SE_INFO* se = fighter->se;
    if (!se) return;
    const struct {
        int id;
        const char* prefix;
    } sounds[] = {{se->pt_atk_id, "NPC_PT_ATK_Eff_"},
                  {se->ts_atk_id, "NPC_TS_ATK_Eff_"},
                  {se->bs_atk_id, "NPC_BS_ATK_Eff_"},
                  {se->longr_id, "NPC_LONGR_ATK_Eff_"}};
    for (const auto& s : sounds) {
        // An id of zero or less means no sound. A pt_atk_id of 3 gives "NPC_PT_ATK_Eff_3".
        if (s.id > 0) takeSound(numbered(s.prefix, s.id), soundNames);
    }
}
