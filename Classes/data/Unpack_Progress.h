#pragma once
// Campaign progress: stage and chapter states, the rules that open the next
// stage and the hard mode, the team-level check and the enemy codex.
#include <map>
#include <vector>

#include "data/GameRecords.h"

class Unpack_Progress {
public:
    static USER_CK_INFO* getUserCKInfo(int id);
    static USER_MAP_INFO* getUserMapInfo(int id);
    static int getUserStar(bool hard);
    static int getCurrentCKid();
    static int getCurrentHardCKid();
    static bool checkTZCkInfoNedLvl(int cap, CK_INFO* stage, std::vector<FIGHT_NPC_INFO>& heroes);
    static void updateUserCKState(USER_CK_INFO* r);
    static int updateUserCKEnd(CK_INFO* stage, bool hard);
    static void addUserCKByBeforeCKID(CK_INFO* stage, bool hard);
    static void insertUserMap(int id);
    static void userMapJH(int id, int state);
    static void insertEMNPCLogs(std::map<int, bool>& met);
};
