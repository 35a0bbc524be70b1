#pragma once
// Helpers the FighterCore*.ipp parts share (and the fighters built on the
// core): small functions on the record, the lists and the animations. One
// header, so the parts compile in any order.
#include <string>
#include <vector>

#include "engine/Armature.h"
#include "engine/ArmatureAnimation.h"
#include "engine/Colors.h"
#include "engine/Director.h"
#include "engine/RefPtr.h"

#include "data/GameRecords.h"
#include "fight/FightRandom.h"
#include "fight/FightTargetRules.h"
#include "fight/FighterCodes.h"
#include "fight/FighterRules.h"

namespace fightercore {

inline constexpr const char* kTag = "FightNPC";
// The red tint of a fighter just hit.
inline const engine::Color3B kHitTint(250, 155, 155);

// Seconds between the end of the skill's wind-up and its first phase.
inline constexpr float kWindUpDelay = 0.3f;

inline float windowHeight() { return engine::Director::getInstance()->getWinSize().height; }

inline const FightRandom::Draw& gameDraw() { return FightRandom::game(); }

template <class Units, class Unit>
bool listHolds(const Units& units, const Unit* unit) {
    for (const auto& u : units) {
        if (u.get() == unit) return true;
    }
    return false;
}

// In the field, alive and not jumping: what may be struck or chosen.
template <class Unit>
bool standsInField(const Unit* u) {
    return u->isInFight && u->dealState == FighterLife::kAlive && !u->isJump;
}

inline int rtypeOf(const FIGHT_NPC_INFO& info) { return info.npc ? info.npc->rtype : -1; }

// A passive skill of that trigger and effect.
inline bool hasPassive(const FIGHT_NPC_INFO& info, int cTime, int eff) {
    return info.tx_info && info.tx_info->c_time == cTime && info.tx_info->eff == eff;
}

// The template of the protection item the unit wears, else of its own
// protection copy (a PVP opponent's hero); null without one.
inline const NPC_GOODS_INFO* protectionOf(const FIGHT_NPC_INFO& info) {
    if (info.hs_goods && info.hs_goods->goods_info) return info.hs_goods->goods_info;
    return info.hs_goods_copy.goods_info;
}

// A player's own hero: not of the enemy side, of the heroes' camp.
inline bool isPlayersHero(int kind, const FIGHT_NPC_INFO& info) {
    return !FighterRules::onEnemySide(kind) && info.npc && info.npc->camp == 1;
}

// What a player's hero hands to the form it turns into: its worn items and
// its ownership.
inline void carryOwnItems(const FIGHT_NPC_INFO& from, FIGHT_NPC_INFO& to) {
    to.atk_arm = from.atk_arm;
    to.def_arm = from.def_arm;
    to.jz_arm = from.jz_arm;
    to.xf_arm = from.xf_arm;
    to.hs_arm = from.hs_arm;
    to.owned = from.owned;
}

inline const FIGHT_RAID_INFO& raidOf(const FIGHT_NPC_INFO& info) {
    static const FIGHT_RAID_INFO none;
    return info.raid ? *info.raid : none;
}

inline bool hasMovement(engine::ArmatureAnimation* animation, const std::string& name) {
    return animation->hasMovement(name);
}

inline bool contains(const std::string& name, const char* part) { return name.find(part) != std::string::npos; }

// Plays a movement of an effect animation; when the animation lacks it, what
// its end does happens at once (the engine names the missing movement).
template <class Ended>
void playOrEnd(engine::Armature* a, const std::string& movement, Ended ended) {
    a->getAnimation()->play(movement);
    if (!hasMovement(a->getAnimation(), movement)) ended();
}

template <class F>
FighterRules::Rates ratesOf(const F& f) {
    FighterRules::Rates r;
    r.hpA = f.hpRateA; r.apA = f.apRateA; r.defA = f.defRateA; r.gsA = f.gsRateA; r.txA = f.txRateA;
    r.hpB = f.hpRateB; r.apB = f.apRateB; r.defB = f.defRateB; r.gsB = f.gsRateB; r.txB = f.txRateB;
    r.spB = f.spRateB;
    r.txHP = f.txHP; r.txAP = f.txAP; r.txDef = f.txDef; r.txGS = f.txGS;
    return r;
}

// The candidate of the lowest HP ratio; the first of equal ones wins.
template <class Unit, class Keep>
Unit* lowestRatio(const std::vector<engine::RefPtr<Unit>>& units, Keep keep, Unit* best, float& bestRatio) {
    for (const auto& u : units) {
        if (!keep(u.get())) continue;
        const float ratio = FightTargetRules::hpRatio(u->getHP(), u->getMaxHP());
        if (!best || ratio < bestRatio) {
            best = u.get();
            bestRatio = ratio;
        }
    }
    return best;
}

} // namespace fightercore
