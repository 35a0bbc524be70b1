// The rules behind the hub's reward marks: the current step of each
// achievement chain, an unread mail, and the state of an invitation tier.
#include "EconomyFixture.h"

#include "data/RewardMarks.h"

namespace economytest {
namespace {

// Two kinds of test share this fixture. The chain and tier rules get literal lists and numbers,
// while the achievement, mail and share marks read global lists and userSetting, which the test
// changes between its checks. Those globals carry over from one check to the next, so the order of
// the steps inside a test matters.
class RewardMarksTest : public EconomyFixture {};

// One achievement level. id and type go into the definition, id and state into the player's
// record; state 0 is open and 1 is claimed.
struct Entry {
    int id, type, state;
};

struct ChainCase {
    const char* name;
    std::vector<Entry> list;  // in list order (type, then level)
    // Expected ids in the order of the result, at most one for a type.
    std::vector<int> current;
};

class ChainRule : public RewardMarksTest, public ::testing::WithParamInterface<ChainCase> {};

TEST_P(ChainRule, TakesTheFirstOpenEntryOfEachTypeInListOrder) {
    const ChainCase& c = GetParam();
    std::vector<ACH_INFO> defs;
    for (const Entry& e : c.list) {
        ACH_INFO a;
        a.id = e.id;
        a.type = e.type;
        defs.push_back(a);
    }
    std::vector<USER_ACH_INFO> records;
    for (size_t i = 0; i < c.list.size(); ++i) {
        USER_ACH_INFO r;
        r.id = c.list[i].id;
        r.state = c.list[i].state;
        // The record points into defs, so defs must be complete before this loop: a later
        // push_back could move its elements and leave the pointers dangling.
        r.ach = &defs[i];
        records.push_back(r);
    }
    std::vector<int> ids;
    for (USER_ACH_INFO* r : RewardMarks::currentAchSteps(records)) ids.push_back(r->id);
    EXPECT_EQ(ids, c.current);
}

// In ClaimedLevelsAreSkipped, type 100 passes over the claimed id 1 and takes 2, leaving 3 for
// later; type 102 passes over 4 and takes 5, which gives {2, 5}.
const ChainCase kChains[] = {
    {"Empty", {}, {}},
    {"FirstLevelOfEachType", {{1, 100, 0}, {2, 100, 0}, {3, 102, 0}}, {1, 3}},
    {"ClaimedLevelsAreSkipped", {{1, 100, 1}, {2, 100, 0}, {3, 100, 0}, {4, 102, 1}, {5, 102, 0}}, {2, 5}},
    {"AFinishedChainHasNoStep", {{1, 100, 1}, {2, 100, 1}, {3, 102, 0}}, {3}},
    {"EverythingClaimed", {{1, 100, 1}, {2, 102, 1}}, {}},
    {"AnOpenLevelAfterAClaimedOneIsTaken", {{1, 100, 0}, {2, 100, 1}, {3, 100, 0}, {4, 101, 0}}, {1, 4}},
};

// The case name becomes part of the test name, so it has to be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(Lists, ChainRule, ::testing::ValuesIn(kChains),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(RewardMarksTest, TheAchievementMarkIsOnWhenSomeCurrentStepIsComplete) {
    ACH_INFO slot;
    slot.id = 1;
    slot.type = 101;
    slot.num = 1;
    // A second level of the same type with the same target of 1; it becomes the current step once
    // the first level is claimed.
    ACH_INFO slot2 = slot;
    slot2.id = 2;
    slot2.lvl = 2;
    ACH_INFO captives;
    captives.id = 3;
    captives.type = 140;
    captives.num = 5;
    achInfoList = {slot, slot2, captives};
    Game_Unpack::unpackUserAchInfo();
    ASSERT_EQ(userAchInfoList.size(), 3u);
    EXPECT_FALSE(RewardMarks::hasClaimableAch());
    userAchInfoList[2].num = 5;
    EXPECT_TRUE(RewardMarks::hasClaimableAch());
    userAchInfoList[2].state = 1;
    // With the third record claimed, the mark can only come from type 101. Its num is left alone
    // here, so its progress follows u_in_f_n.
    userSetting.u_in_f_n = 1;
    EXPECT_TRUE(RewardMarks::hasClaimableAch());
    userAchInfoList[0].state = 1;
    // Claiming the first level alone would make the second one current, and u_in_f_n already meets
    // its target.
    userAchInfoList[1].state = 1;
    EXPECT_FALSE(RewardMarks::hasClaimableAch());
}

TEST_F(RewardMarksTest, TheMailMarkIsOnWhileAnyMailIsUnread) {
    EXPECT_FALSE(RewardMarks::hasUnreadMail());
    // States 1 and 2 both count as read; state 0 is the unread one.
    for (auto idState : {std::pair<int64_t, int>{1, 1}, {2, 2}}) {
        userYJInfoMap[idState.first].id = idState.first;
        userYJInfoMap[idState.first].state = idState.second;
    }
    EXPECT_FALSE(RewardMarks::hasUnreadMail());
    userYJInfoMap[3].state = 0;
    EXPECT_TRUE(RewardMarks::hasUnreadMail());
}

struct TierCase {
    int id, num, count, mask;
    RewardMarks::TierState state;
};

TEST_F(RewardMarksTest, ATierIsClaimedByItsBitAndClaimableFromItsTarget) {
    using S = RewardMarks::TierState;
    // Id 5 owns bit 32: mask 32 means claimed, while mask 31 holds bits 0 to 4 and leaves 20 of 15
    // claimable. A set bit wins even at count 0. Ids 31 and -1 have no bit, so they stay below
    // target although 9 meets their num.
    const TierCase cases[] = {
        {0, 1, 0, 0, S::BelowTarget}, {0, 1, 1, 0, S::Claimable},  {0, 1, 5, 1, S::Claimed},
        {0, 1, 0, 1, S::Claimed},     {5, 15, 15, 0, S::Claimable}, {5, 15, 20, 32, S::Claimed},
        {5, 15, 20, 31, S::Claimable}, {30, 1, 1, 1 << 30, S::Claimed}, {31, 1, 9, 0, S::BelowTarget},
        {-1, 0, 9, 0, S::BelowTarget}, {3, 8, 7, 0, S::BelowTarget},
    };
    for (const TierCase& c : cases) {
        GAME_FX_INFO tier;
        tier.id = c.id;
        tier.num = c.num;
        EXPECT_EQ(RewardMarks::tierState(tier, c.count, c.mask), c.state)
            << c.id << " " << c.num << " " << c.count << " " << c.mask;
    }
    EXPECT_EQ(RewardMarks::tierBit(0), 1);
    EXPECT_EQ(RewardMarks::tierBit(5), 32);
    EXPECT_EQ(RewardMarks::tierBit(30), 1 << 30);
    // Bit 30 is the highest one a positive 32-bit int can hold, so a higher id gets 0.
    EXPECT_EQ(RewardMarks::tierBit(31), 0);
}

TEST_F(RewardMarksTest, TheShareMarkFollowsTheStoredCountAndMask) {
    Game_Unpack::unpackGameFenXiang();
    ASSERT_FALSE(gameFenXiangList.empty());
    userSetting.fx_num = 0;
    EXPECT_FALSE(RewardMarks::hasClaimableTier());
    // Reaching the target exactly is enough.
    userSetting.fx_num = gameFenXiangList.front().num;
    EXPECT_TRUE(RewardMarks::hasClaimableTier());
    userSetting.fx_state = RewardMarks::tierBit(gameFenXiangList.front().id);
    EXPECT_FALSE(RewardMarks::hasClaimableTier());
}

TEST_F(RewardMarksTest, AnInvitationCountIsANumberFromZeroToItsBound) {
    EXPECT_TRUE(RewardMarks::isInviteCount(0));
    EXPECT_TRUE(RewardMarks::isInviteCount(RewardMarks::kMaxInviteCount));
    EXPECT_FALSE(RewardMarks::isInviteCount(-1));
    // The LL suffix makes the sum in 64 bits, so it cannot overflow even if the bound were the
    // largest int.
    EXPECT_FALSE(RewardMarks::isInviteCount(RewardMarks::kMaxInviteCount + 1LL));
}

} // namespace
} // namespace economytest
