#pragma once
// Unit types and their skill tables: the type list (fight_npc), normal
// attacks, special skills, special effects, reach and hit boxes, attack
// sounds (all keyed by the type id) and the bonds between heroes.
#include "data/GameRecords.h"

class Unpack_Hero {
public:
    static void unpackNPCInfo();
    static void unpackFightAtks();
    static void unpackFightBSs();
    static void unpackFightTX();
    static void unpackFightRaid();
    static void unpackFightSE();
    static void unpackNPCFetters();
    // First type with that id in list order, or null.
    static NPC_INFO* getNPCInfo(int id);
    // First bond with that id in list order, or null.
    static NPC_FETTERS_INFO* getNPCFetter(int id);
};
