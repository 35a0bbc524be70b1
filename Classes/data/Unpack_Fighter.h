#pragma once
// Fighters ready for battle: reset from a unit type, the attribute
// computation from levels, growth and worn items (owned items or the embedded
// copies of PVP opponents), transformation, the hero, enemy and pet lists,
// the role filter, team power and the fixed heroes of the first battle.
#include <vector>

#include "data/GameRecords.h"

namespace Game_Unpack {
    // The highest level the attribute computation counts: a level read from a
    // stored run or hero, or an endless fight far into its run, counts as
    // this beyond it (and as 0 below 0), so every value stays in the int range.
    constexpr int kMaxFightLevel = 1000;
    // Resets f from its type record `npc`, which the caller sets first.
    void initFightNPCInfoPro(FIGHT_NPC_INFO& f);
    // Computes the battle values; cap > 0 limits every level to 10 x cap,
    // and every level counts within 0 .. kMaxFightLevel.
    void unpackFightNPCPro(FIGHT_NPC_INFO& f, int cap);
    // The same for a PVP opponent's hero, whose items are the embedded copies.
    void unpackPVPFightNPCPro(FIGHT_NPC_INFO& f);
    // Turns f into type typeId keeping id, owned flag, levels and items.
    void unpackBianShenFightNPCPro(FIGHT_NPC_INFO& f, int typeId);
    // Forge factor of an item of quality pz at forge level lvl.
    float getGoodsLvlAddPro(int pz, int lvl);
    // Camp 1 heroes, camp 0 enemy codex, other camps the pets list.
    std::vector<FIGHT_NPC_INFO> unpackFightNPCInfoList(int camp, int cap);
    // Copies of the fighters whose type has that rtype; -1 copies all.
    std::vector<FIGHT_NPC_INFO> unpackFightNPCInfoList(std::vector<FIGHT_NPC_INFO>& list, int rtype);
    int getUserPower(std::vector<FIGHT_NPC_INFO>& list);
    std::vector<CK_P_NPC> unpackFirstFightDemoMyNPC();
} // namespace Game_Unpack
