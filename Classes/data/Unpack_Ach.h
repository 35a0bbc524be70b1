#pragma once
// Achievements (ach, user_ach), tutorial steps (help_info, user_help) and
// share rewards (game_fx).
#include "data/GameRecords.h"

namespace Game_Unpack {
    void unpackAchInfo();
    void unpackHelpInfo();
    void unpackGameFenXiang();
    // One record per achievement, in definition order; missing rows are added.
    void unpackUserAchInfo();
    // One record per tutorial; missing rows are added.
    void unpackUserHelpInfo();

    // The type's current achievement: its first open record, or null.
    USER_ACH_INFO* getUserAchInfo(int type);
    // Progress value of the record's type; -1 for a type without a rule.
    int getUserAchNum(USER_ACH_INFO* r);
    bool checkUserAch(USER_ACH_INFO* r, int progress);
    // Whether the list shows progress over target.
    bool checkShowUserAchNum(USER_ACH_INFO* r);
    // Adds to the stored progress, clipped at the target, and saves it;
    // true when saved.
    bool updateUserAchNum(USER_ACH_INFO* r, int add);
    // Saves and sets the claim state; true when the row was written, so a
    // reward is paid only for a claim that is stored.
    bool updateUserAchInfo(USER_ACH_INFO* r, int state);

    // First step of the tutorial at or after the cursor, or null.
    HELP_INFO* getHelpInfo(int type, int lvl);
    bool updateUserHelpInfo(int id, int state, int ts_num);
} // namespace Game_Unpack
