#pragma once
// The daily login bonus's rules that need no screen: the free shots of a
// server day, the price of the next shot, the prizes a gauge reading wins,
// the weighted draw, and when a seven-day reward is due. The login-bonus
// screen, its seven-day popup and the hub's hint share them.
#include <functional>
#include <vector>

#include "data/GameRecords.h"

namespace LoginBonusRules {

constexpr int kFreeShotsUnlocked = 3;
constexpr int kSevenDayRewards = 7;
// The gauge swings between 0 and this reading (a 100 degree arc).
constexpr float kGaugeTop = 27.777779f;

// The free shots of a server day: Game_Unpack::getMonkeyNum() (3 once
// payments or the monkey festival unlocked them, else the stored count), and
// 3 in the shop variant 1 once the payments reach 1000.
int freeShotsPerDay();
// 0 while lb_num is below freeShots, else UserLoginBonusNedGold.
int shotPrice(int freeShots);
// 1 prize up to 7 %, 2 up to 24 %, 3 above.
int prizeCount(float percentage);
// Draws up to count rows, by weight and without repetition: r = random(total
// of the untaken weights), and the first untaken row in table order with
// acc <= r <= acc + weight wins (both bounds inclusive). A negative weight
// counts as 0. Fewer untaken rows than prizes give fewer prizes.
std::vector<LOGIN_BONUS_INFO> drawPrizes(const std::vector<LOGIN_BONUS_INFO>& table, int count,
                                         const std::function<int(int)>& random);
// A seven-day reward is due while fewer than seven were claimed and the
// server day is known (above 0) and later than the day of the last claim.
bool isSevenDayDue();
// The hub's login-bonus hint: a free shot is left today or a seven-day
// reward is due. It writes nothing (the free shots unlocked are stored by
// freeShotsPerDay, the screen's read).
bool showsHint();

} // namespace LoginBonusRules
