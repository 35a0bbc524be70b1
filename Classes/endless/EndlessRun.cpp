/*
 * Changes the endless run record and sells the extra hero slot. The two run functions edit a copy
 * of userWuJinInfo and pass it to save, which replaces the global only after the write succeeds.
 */
#include "endless/EndlessRun.h"

#include "data/GameGlobal.h"
#include "log/PlatformLog.h"

namespace EndlessRun {

namespace {

constexpr const char* kTag = "EndlessRun";

bool save(const USER_WUJIN_INFO& next, const char* what) {
    if (Game_Unpack::saveUserWuJin(next)) {
        userWuJinInfo = next;
        return true;
    }
    PLOG_E(kTag, "%s: the run record could not be saved", what);
    return false;
}

} // namespace

bool spendRun() {
    if (userWuJinInfo.num <= 0) return false;
    USER_WUJIN_INFO next = userWuJinInfo;
    // The fight number and phase list are left as they are; only abandonRun clears those.
    next.p_fen = 0;
    next.num -= 1;
    return save(next, "new run");
}

bool abandonRun() {
    USER_WUJIN_INFO next = userWuJinInfo;
    next.p_num = 0;
    next.p_fen = 0;
    next.plist.clear();
    return save(next, "restart");
}

Game_Unpack::GrantOutcome buyExtraSlot() {
    Game_Unpack::GrantOrder order("endless fifth hero slot");
    // Charge and setting travel in one order, so the slot cannot be paid for without being
    // unlocked.
    order.charge(Game_Unpack::GrantPremium, UNLOCK_IN_FIGHT_NPC_NUM_GOLD)
        .settings([](USER_SETTING& setting) { setting.u_in_f_n = 1; });
    return Game_Unpack::grant(order);
}

} // namespace EndlessRun
