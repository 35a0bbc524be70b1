#pragma once
// The player's single-row tables (user, user_setting, pvp_setting,
// user_wujin) and the progress loader that creates a new player's first rows.
class Unpack_Account {
public:
    static void unpackUser();
    static void tbUserData();
    static void unpackUserSetting();
    static void tbUserSetting();
    static void unpackPVPSetting();
    static void tbPVPSetting();
    static void unpackUserWuJin();
    static void tbUserWuJin();
    static void unpackUserData();
};
