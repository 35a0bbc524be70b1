/*
 * Decides the login bonus: how many shots are free, what a further shot costs, how many prizes a
 * result brings and which rows are won. It also tells whether the seven-day reward or a free shot
 * is waiting. The rules read the user's settings and change none of them.
 */
#include "data/LoginBonusRules.h"

#include <climits>
#include <set>

#include "data/GameGlobal.h"
#include "data/Game_Unpack.h"

namespace {

constexpr float kOnePrizeTop = 7.0f;
constexpr float kTwoPrizesTop = 24.0f;
constexpr int kVariantOnePaySum = 1000;

int weightOf(const LOGIN_BONUS_INFO& row) { return row.rand > 0 ? row.rand : 0; }

// The free shots of a day for a monkey number.
int freeShotsOf(int shots) {
    // The result never exceeds kFreeShotsUnlocked; a larger monkey number is cut to it.
    if (shots >= LoginBonusRules::kFreeShotsUnlocked) return LoginBonusRules::kFreeShotsUnlocked;
    if (gameClnPayShowType == 1 && Game_Unpack::getUserPayRmb(-1) >= kVariantOnePaySum)
        return LoginBonusRules::kFreeShotsUnlocked;
    return shots;
}

} // namespace

int LoginBonusRules::freeShotsPerDay() { return freeShotsOf(Game_Unpack::getMonkeyNum()); }

int LoginBonusRules::shotPrice(int freeShots) {
    return userSetting.lb_num < freeShots ? 0 : UserLoginBonusNedGold;
}

int LoginBonusRules::prizeCount(float percentage) {
    // Upper bounds are inclusive: 7 gives one prize, 7.5 and 24 give two, 24.5 gives three.
    if (percentage <= kOnePrizeTop) return 1;
    if (percentage <= kTwoPrizesTop) return 2;
    return 3;
}

std::vector<LOGIN_BONUS_INFO> LoginBonusRules::drawPrizes(const std::vector<LOGIN_BONUS_INFO>& table, int count,
                                                          const std::function<int(int)>& random) {
    std::vector<LOGIN_BONUS_INFO> won;
    std::set<size_t> taken;
    // Stops early when the table runs out, so fewer than count prizes may come back.
    for (int prize = 0; prize < count && taken.size() < table.size(); ++prize) {
        long long total = 0;
        for (size_t i = 0; i < table.size(); ++i) {
            if (!taken.count(i)) total += weightOf(table[i]);
        }
        // Without a random function r is 0, which picks the first row left.
        const int r = random ? random(static_cast<int>(total > INT_MAX ? INT_MAX : total)) : 0;
        long long acc = 0;
        for (size_t i = 0; i < table.size(); ++i) {
            if (taken.count(i)) continue;
            const int weight = weightOf(table[i]);
            // Weights 5 and 3 total 8; r = 6 passes the first row and falls in the second, which
            // spans 5 to 8. The row is then taken by index and its weight leaves the next total.
            if (acc <= r && r <= acc + weight) {
                won.push_back(table[i]);
                taken.insert(i);
                break;
            }
            acc += weight;
        }
    }
    return won;
}

bool LoginBonusRules::isSevenDayDue() {
    const int day = netTimeConfigInfo.serverDay;
    // A server day of 0 or less never makes the reward due, and a day already stored in d7_time
    // does not count again.
    return userSetting.d7_num < kSevenDayRewards && day > 0 && day > userSetting.d7_time;
}

// A check on every refresh of the hub: it reads only.
bool LoginBonusRules::showsHint() {
    return userSetting.lb_num < freeShotsOf(Game_Unpack::peekMonkeyNum()) || isSevenDayDue();
}
