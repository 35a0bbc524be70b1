#pragma once
// What the server and the store send the player: time-limited promotion
// offers (user_cxp), mail with rewards (user_yj), the client's log of store
// orders still to report (user_client_plog), and the load of the confirmed
// pay records (user_net_pay).
#include <cstdint>
#include <string>

#include "data/GameRecords.h"

namespace Game_Unpack {
    // Deletes finished offers, reloads userCxpInfoList and expires running
    // offers whose time is up.
    void unpackUserCXPInfoList();
    // The writes here return true when their row was written (the memory
    // copy changes either way).
    bool insertUserCXPInfo(USER_CX_P_INFO r);
    // Saves the offer's state and start time.
    bool tbUserCXPInfo(USER_CX_P_INFO* r);
    // The offer to present now, or null; with checkTime running offers whose
    // time is up expire on the way.
    USER_CX_P_INFO* getUserCXPInfo(bool checkTime);
    USER_CX_P_INFO* getUserCXPInfoById(long long id);
    // The offer that doubles a premium purchase of payId now: running or
    // shown (state 1 or 4), started, its time not up, and naming payId (an
    // offer without a pay id names the quick premium pack 100). Null when
    // none does; nothing is changed.
    USER_CX_P_INFO* getUserCXPInfoForPay(int payId);

    // Deletes every mail in state 2.
    void checkYJTimeOut();
    void unpackUserYJ();
    bool insertUserYJ(USER_YJ_INFO r);
    // Saves the mail's state and read date; true when its row was written.
    bool updateUserYJ(USER_YJ_INFO* r);
    // Opens an unread mail: state 1, read today, saved. True only when the
    // mail was unread and the change is stored, so its reward is paid once;
    // after a failed save the mail stays unread.
    bool openUserYJ(USER_YJ_INFO* r);
    // Newest first.
    bool userYJSortByJX(const USER_YJ_INFO* a, const USER_YJ_INFO* b);

    void unpackUserClientPLog();
    // Stores a store order unless it is known already (then true).
    bool insertUserClientPLog(std::string porder, int pt, int state);
    // False for an unknown order; true when the state is stored.
    bool updateUserClientPLog(std::string porder, int state);

    void unpackUserNetPay();
} // namespace Game_Unpack
