#pragma once
// The player's single-row tables (user, user_setting, pvp_setting,
// user_wujin) and the progress loader that creates a new player's first rows.
#include "data/GameRecords.h"

// The tb savers return true when the row was written; without an open user
// database they write nothing and return false.
namespace Game_Unpack {
    void unpackUser();
    // Saves the account row; the purse (coins, premium currency, stamina) as
    // Game_Unpack::getPurse() gives it.
    bool tbUserData();
    void unpackUserSetting();
    bool tbUserSetting();
    // Saves the settings row with the values of `s`.
    bool saveUserSetting(const USER_SETTING& s);
    void unpackPVPSetting();
    bool tbPVPSetting();
    // Saves the PVP row with the values of `p` (a flow that charges writes
    // its copy and sets pvpSetting after the commit).
    bool savePVPSetting(const USER_PVP_SETTING& p);
    void unpackUserWuJin();
    bool tbUserWuJin();
    // Saves the endless row with the values of `w`.
    bool saveUserWuJin(const USER_WUJIN_INFO& w);
    void unpackUserData();
} // namespace Game_Unpack
