#pragma once
// Stage waves (ck_p) and their spawn rules (ck_p_npc), with a ready fighter
// for every rule that names a unit type; the endless-mode pool, the assist
// hero's rule and the fixed waves of the first battle.
#include <vector>

#include "data/GameRecords.h"

namespace Game_Unpack {
    // scale multiplies enemy health and attack in normal mode; lvl is the enemy level.
    std::vector<CK_P_INFO> unpackCKP(int ckId, float scale, int lvl, bool hard);
    // Every wave of type 1 or 2, with rules but without fighters.
    std::vector<CK_P_INFO> unpackWuJinCKP();
    // The assist-hero rule of stage 7's first wave, built at that level.
    CK_P_NPC unpackZhuZhanNPC(int lvl);
    std::vector<CK_P_INFO> unpackFirstFightDemoCKP();
} // namespace Game_Unpack
