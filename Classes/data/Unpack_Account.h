#pragma once
// The player's single-row tables (user, user_setting, pvp_setting,
// user_wujin) and the progress loader that creates a new player's first rows.
#include "data/GameRecords.h"

// The tb savers return true when the row was written; without an open user
// database they write nothing and return false.
class Unpack_Account {
public:
    static void unpackUser();
    // Saves the account row; the purse (coins, premium currency, stamina) as
    // Game_Unpack::getPurse() gives it.
    static bool tbUserData();
    static void unpackUserSetting();
    static bool tbUserSetting();
    // Saves the settings row with the values of `s`.
    static bool saveUserSetting(const USER_SETTING& s);
    static void unpackPVPSetting();
    static bool tbPVPSetting();
    // Saves the PVP row with the values of `p` (a flow that charges writes
    // its copy and sets pvpSetting after the commit).
    static bool savePVPSetting(const USER_PVP_SETTING& p);
    // The pending PVP outcome and the fight serial (pvp_setting's pend_*
    // and last_serial). Their columns are added when missing, the first
    // time the PVP mode reads them, so an older database upgrades in place.
    static void unpackPVPPending();
    // Writes the copy's pending outcome and serial (memory unchanged).
    static bool savePVPPending(const USER_PVP_SETTING& p);
    static void unpackUserWuJin();
    static bool tbUserWuJin();
    // Saves the endless row with the values of `w`.
    static bool saveUserWuJin(const USER_WUJIN_INFO& w);
    static void unpackUserData();
};
