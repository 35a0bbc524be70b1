#pragma once
// The rules behind the reward marks: which achievement steps are current
// (one per chain), whether any is ready to claim, whether a mail is unread,
// and the state of an invitation tier. The world hub's marks and the reward
// screens use the same rules.
#include <vector>

#include "data/GameRecords.h"

namespace RewardMarks {

// ---- achievements
// The current step of every chain: walking the list in its order (type, then
// level), the first open record of each type that differs from the type
// taken last. One entry per type with an open step, in ascending type order.
std::vector<USER_ACH_INFO*> currentAchSteps(std::vector<USER_ACH_INFO>& list);
// Whether the record's progress reaches its goal.
bool isAchComplete(USER_ACH_INFO* step);
// Some current step of userAchInfoList is complete.
bool hasClaimableAch();

// ---- mail
// The claim source of a mail's reward (its server id is the claimed id).
constexpr const char* kMailClaim = "mail";
// Some mail of userYJInfoMap is unread (state 0).
bool hasUnreadMail();

// ---- invitation tiers
enum class TierState { BelowTarget, Claimable, Claimed };
// Tier ids are the bits of the claimed mask.
constexpr int kMaxTierId = 30;
// The most invitations a stored count may say.
constexpr int kMaxInviteCount = 1000000;

// The tier's bit in the claimed mask; 0 for an id outside 0..30.
int tierBit(int tierId);
// Claimed: its bit is set; claimable: bit clear and count >= target; below
// target otherwise. A tier whose id has no bit is never claimable.
TierState tierState(const GAME_FX_INFO& tier, int inviteCount, int claimedMask);
// Some tier of gameFenXiangList is claimable with the stored count and mask.
bool hasClaimableTier();
// Whether a count from the server may be stored: 0..kMaxInviteCount.
bool isInviteCount(long long count);

} // namespace RewardMarks
