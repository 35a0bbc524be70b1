/*
 * Works out from the global player records whether a reward can be claimed or a mail is unread.
 * For achievements, currentAchSteps picks the candidates and isAchComplete tests each one. For
 * invitations, tierState combines a tier's bit with the stored count.
 */
#include "data/RewardMarks.h"

#include "data/GameGlobal.h"
#include "data/Game_Unpack.h"

namespace RewardMarks {

std::vector<USER_ACH_INFO*> currentAchSteps(std::vector<USER_ACH_INFO>& list) {
    std::vector<USER_ACH_INFO*> steps;
    int lastType = -1;
    for (USER_ACH_INFO& r : list) {
        // A step with a non-zero state is passed over without setting lastType, so the next level
        // of its type gets a turn: states 1, 0, 0 within a type give the second step only. This
        // needs records of one type to stand together.
        if (!r.ach || r.ach->type == lastType || r.state != 0) continue;
        steps.push_back(&r);
        lastType = r.ach->type;
    }
    return steps;
}

bool isAchComplete(USER_ACH_INFO* step) {
    return step && Game_Unpack::checkUserAch(step, Game_Unpack::getUserAchNum(step));
}

bool hasClaimableAch() {
    for (USER_ACH_INFO* step : currentAchSteps(userAchInfoList)) {
        if (isAchComplete(step)) return true;
    }
    return false;
}

bool hasUnreadMail() {
    for (const auto& entry : userYJInfoMap) {
        if (entry.second.state == 0) return true;
    }
    return false;
}

int tierBit(int tierId) {
    if (tierId < 0 || tierId > kMaxTierId) return 0;
    return 1 << tierId;
}

TierState tierState(const GAME_FX_INFO& tier, int inviteCount, int claimedMask) {
    const int bit = tierBit(tier.id);
    // Tested first because a zero bit never shows as claimed in the mask, so such a tier would
    // stay claimable after every claim.
    if (bit == 0) return TierState::BelowTarget;
    if ((claimedMask & bit) != 0) return TierState::Claimed;
    return inviteCount >= tier.num ? TierState::Claimable : TierState::BelowTarget;
}

bool hasClaimableTier() {
    for (const GAME_FX_INFO& tier : gameFenXiangList) {
        if (tierState(tier, userSetting.fx_num, userSetting.fx_state) == TierState::Claimable) return true;
    }
    return false;
}

bool isInviteCount(long long count) { return count >= 0 && count <= kMaxInviteCount; }

} // namespace RewardMarks
