#pragma once
// Hero levelling: the price table of property steps, the payable tests, the
// price of raising a hero to the top at once, the level-cap tier, the summon
// list, and granting a hero and saving its levels (my_fight_npc).
#include <optional>
#include <vector>

#include "data/GameRecords.h"

namespace Game_Unpack {
    void unpackNPCLvlUpConfig();
    // The price row of a hero's property step (tier 1..5); the hero's own
    // rows when it has any, else the default rows; null when none matches.
    NPC_LVL_UP_CONFIG* getNPCLvlConfigInfo(int nid, int ptype, int lvl);
    bool checkLvlUPConfigCanDoIt(NPC_LVL_UP_CONFIG* cfg);
    // First property (0 hp, 1 attack, 2 defence, 3 special) whose next step
    // the player can pay now, or -1.
    int getFightNPCInfoLvlUPType(FIGHT_NPC_INFO* f);
    std::optional<FIGHT_NPC_INFO> getCanLvlUPFightNPCInfo();
    // [remaining steps, their price in premium currency].
    std::vector<int> getOneUPLvlNedGold(FIGHT_NPC_INFO* f);
    // Chapters opened in a row from the first: the level-cap tier (0: none).
    int getUserFightMaxProLvl();
    std::vector<NPC_INFO> getRanGetNPCList();
    bool unlockNPCSortJX(const FIGHT_NPC_INFO* a, const FIGHT_NPC_INFO* b);
    // Grants the hero; true when its row was written.
    bool insertUserFightNPC(int id);
    // Saves the hero's four property levels; true when written.
    bool updateUserNPCLvl(FIGHT_NPC_INFO* f);
} // namespace Game_Unpack
