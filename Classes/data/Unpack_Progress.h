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
    // The writes return true when every row they wrote was written (memory
    // changes either way); an update of a stage record counts only when it
    // changed that record's row. Nothing to write is true.
    static bool updateUserCKState(USER_CK_INFO* r);
    // Always 0; saveUserCKEnd tells whether its writes held.
    static int updateUserCKEnd(CK_INFO* stage, bool hard);
    static bool saveUserCKEnd(CK_INFO* stage, bool hard);
    static bool addUserCKByBeforeCKID(CK_INFO* stage, bool hard);
    static bool insertUserMap(int id);
    static bool userMapJH(int id, int state);
    static bool insertEMNPCLogs(std::map<int, bool>& met);
};
