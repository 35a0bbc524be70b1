#pragma once
// Campaign progress: stage and chapter states, the rules that open the next
// stage and the hard mode, the team-level check and the enemy codex.
#include <map>
#include <vector>

#include "data/GameRecords.h"

namespace Game_Unpack {
    USER_CK_INFO* getUserCKInfo(int id);
    USER_MAP_INFO* getUserMapInfo(int id);
    int getUserStar(bool hard);
    int getCurrentCKid();
    int getCurrentHardCKid();
    bool checkTZCkInfoNedLvl(int cap, CK_INFO* stage, std::vector<FIGHT_NPC_INFO>& heroes);
    // The writes return true when every row they wrote was written (memory
    // changes either way); an update of a stage record counts only when it
    // changed that record's row. Nothing to write is true.
    bool updateUserCKState(USER_CK_INFO* r);
    // Always 0; saveUserCKEnd tells whether its writes held.
    int updateUserCKEnd(CK_INFO* stage, bool hard);
    bool saveUserCKEnd(CK_INFO* stage, bool hard);
    bool addUserCKByBeforeCKID(CK_INFO* stage, bool hard);
    bool insertUserMap(int id);
    bool userMapJH(int id, int state);
    bool insertEMNPCLogs(std::map<int, bool>& met);
} // namespace Game_Unpack
