#pragma once
// Unit types and their skill tables: the type list (fight_npc), normal
// attacks, special skills, special effects, reach and hit boxes, attack
// sounds (all keyed by the type id) and the bonds between heroes.
#include "data/GameRecords.h"

namespace Game_Unpack {
    void unpackNPCInfo();
    void unpackFightAtks();
    void unpackFightBSs();
    void unpackFightTX();
    void unpackFightRaid();
    void unpackFightSE();
    void unpackNPCFetters();
    // First type with that id in list order, or null.
    NPC_INFO* getNPCInfo(int id);
    // First bond with that id in list order, or null.
    NPC_FETTERS_INFO* getNPCFetter(int id);
} // namespace Game_Unpack
