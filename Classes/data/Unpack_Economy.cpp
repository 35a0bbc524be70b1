/*
 * Holds the coin, jade and stamina balances as one purse and reads the event flags kept in
 * userSetting. Balance reads go through getPurse and changes through setPurse; both ask
 * openTransaction whether to use game_pc or the staged copy. A change is put in the purse before
 * the account row is saved. sysTimeAddTLZ builds on addTLZ to turn elapsed time into stamina, and
 * the monkey number is derived from pay sums and then stored.
 */
#include "data/Unpack_Economy.h"

#include <climits>
#include <cstdint>
#include <cstdio>

#include "data/DBTool.h"
#include "data/DBTransaction.h"
#include "data/GameGlobal.h"
#include "data/Game_Unpack.h"
#include "data/ToolSeam.h"

#include "globals/GlobalReset.h"

namespace {

// Signed 64-bit sum narrowed to int without overflow.
int clampedSum(int a, int64_t b) {
    // Widening first keeps the addition exact: 2147483000 + 1000 passes INT_MAX and comes back as
    // INT_MAX instead of wrapping negative.
    int64_t sum = static_cast<int64_t>(a) + b;
    if (sum > INT_MAX) return INT_MAX;
    if (sum < INT_MIN) return INT_MIN;
    return static_cast<int>(sum);
}

constexpr int kMonkeyNumUnlocked = 3;
constexpr int kMonkeyPaySum = 3000;

// The purse of the user-database transaction named by `transaction`.
struct StagedPurse {
    // 0 means nothing is staged, matching the 0 that openTransaction returns outside a
    // transaction.
    unsigned long long transaction = 0;
    Game_Unpack::Purse purse;
};

StagedPurse& staged() {
    static StagedPurse s;
    return s;
}

ZAMO_RESET_WITH(s, [] { staged() = StagedPurse(); });

unsigned long long openTransaction() { return userDB ? userDB->transactionSerial() : 0; }

void applyToAccount(const Game_Unpack::Purse& p) {
    game_pc.money = p.money;
    game_pc.gold = p.gold;
    game_pc.tlz = p.tlz;
}

// Outside a transaction game_pc; inside one the staged copy, which reaches
// game_pc after the commit. The staged values of a transaction that was
// rolled back are never read again: serials are not reused.
void setPurse(const Game_Unpack::Purse& next) {
    const unsigned long long tx = openTransaction();
    if (tx == 0) {
        applyToAccount(next);
        return;
    }
    StagedPurse& s = staged();
    // The first change under a new serial registers one callback; later changes in the same
    // transaction just overwrite s.purse. The callback captures the serial, not the values, so the
    // last purse set is what reaches game_pc.
    if (s.transaction != tx) {
        s.transaction = tx;
        userDB->afterCommit([tx] {
            // Leaves game_pc alone when the staging has since been reset or taken over by another
            // serial.
            if (staged().transaction != tx) return;
            applyToAccount(staged().purse);
            staged().transaction = 0;
        });
    }
    s.purse = next;
}

bool saveIfAsked(bool save) { return !save || Game_Unpack::tbUserData(); }

// The member pointer picks the balance to change. The whole purse is read and written back, so the
// other two balances, staged or not, carry over unchanged.
bool addToPurse(int Game_Unpack::Purse::*field, int delta, bool save) {
    Game_Unpack::Purse p = Game_Unpack::getPurse();
    p.*field = clampedSum(p.*field, delta);
    setPurse(p);
    return saveIfAsked(save);
}

} // namespace

Game_Unpack::Purse Game_Unpack::getPurse() {
    const unsigned long long tx = openTransaction();
    // Until the first change in a transaction nothing is staged under its serial, and game_pc
    // still holds the right values.
    if (tx != 0 && staged().transaction == tx) return staged().purse;
    Purse p;
    p.money = game_pc.money;
    p.gold = game_pc.gold;
    p.tlz = game_pc.tlz;
    return p;
}

int Game_Unpack::getMoney() { return getPurse().money; }

bool Game_Unpack::updateMoney(int delta, bool save) { return addToPurse(&Purse::money, delta, save); }

int Game_Unpack::getGold() { return getPurse().gold; }

bool Game_Unpack::updateGold(int delta, bool save) { return addToPurse(&Purse::gold, delta, save); }

int Game_Unpack::getTLZ() { return getPurse().tlz; }

int Game_Unpack::useTLZ(int amount, bool save) {
    Purse p = getPurse();
    if (p.tlz < amount) return -1;
    // The amount is negated in 64 bits because -INT_MIN does not fit an int.
    p.tlz = clampedSum(p.tlz, -static_cast<int64_t>(amount));
    setPurse(p);
    saveIfAsked(save);
    return p.tlz;
}

int Game_Unpack::addTLZ(int amount, bool force, bool save) {
    Purse p = getPurse();
    const int before = p.tlz;
    if (force) {
        p.tlz = clampedSum(p.tlz, amount);
    } else {
        // Forced additions can leave stamina above the cap; such a surplus is kept, not cut back,
        // and nothing is written.
        if (p.tlz >= userSetting.m_tlz) return 0;
        // With a cap of 100, 95 + 3 gives 98 and returns 3, while 95 + 10 stops at 100 and returns
        // 5. The sum is 64-bit because sysTimeAddTLZ may pass INT_MAX.
        if (static_cast<int64_t>(p.tlz) + amount < userSetting.m_tlz) {
            p.tlz += amount;
        } else {
            p.tlz = userSetting.m_tlz;
        }
    }
    setPurse(p);
    saveIfAsked(save);
    return p.tlz - before;
}

int Game_Unpack::sysTimeAddTLZ() {
    if (HF_TLZ_NED_TIME <= 0) return 0;  // tuning constants not set yet
    const int64_t interval = static_cast<int64_t>(HF_TLZ_NED_TIME) * 1000;
    const int64_t elapsed = Tool::getSystemTimeS() - userSetting.tlz_time;
    const int64_t n = elapsed / interval;
    // Also ends here when the clock was set back and elapsed is negative.
    if (n <= 0) return 0;
    const int points = n > INT_MAX ? INT_MAX : static_cast<int>(n);
    // Moves on by whole intervals, not to the present, so the remainder still counts: with an
    // interval of 300000 and 750000 elapsed, n is 2 and 150000 is left over. The time advances
    // even when stamina is at the cap, so a full bar stores up no intervals.
    const int64_t nextTime = userSetting.tlz_time + n * interval;
    if (!userDB) {
        const int added = addTLZ(points, false, true);
        userSetting.tlz_time = nextTime;
        return added < 0 ? 0 : added;
    }
    // The stamina and the time it was counted up to are saved together: a
    // refill cut in half would be counted again at the next start.
    DBTransaction tx(*userDB);
    if (!tx.active()) return 0;
    const int added = addTLZ(points, false, true);
    // The new time goes into a copy for saving; userSetting itself changes after the commit, so a
    // failed write leaves the old time in memory.
    USER_SETTING next = userSetting;
    next.tlz_time = nextTime;
    Game_Unpack::saveUserSetting(next);
    tx.afterCommit([nextTime] { userSetting.tlz_time = nextTime; });
    if (!tx.commit()) return 0;
    return added < 0 ? 0 : added;
}

bool Game_Unpack::isInNewYear() { return userSetting.new_year != 0; }

bool Game_Unpack::isHasVip() { return userSetting.vip_buymore != 0; }

// Just the value 1 counts here, whereas new_year and vip_buymore count with any nonzero value.
bool Game_Unpack::isHasDoubleCoupon() { return userSetting.double_coupon == 1; }

bool Game_Unpack::isHasFestivalOfMonkey() { return userSetting.festival_state == 1; }

int Game_Unpack::getUserFestivalPayRmb() { return userSetting.festival_paynum; }

bool Game_Unpack::updateFestivalPayRmb() { return saveFestivalPayRmb(userSetting.festival_paynum); }

bool Game_Unpack::saveFestivalPayRmb(int sum) {
    if (!userDB) return false;
    char sql[96];
    std::snprintf(sql, sizeof(sql), "update user_setting set festival_paynum = %i", sum);
    return userDB->updateData(sql);
}

int Game_Unpack::peekMonkeyNum() {
    if (userSetting.monkey_num > 2) return kMonkeyNumUnlocked;
    // The festival sum counts only while the festival flag is 1; the sum from getUserPayRmb is
    // asked for when the festival goal is not met.
    const bool festivalGoal = isHasFestivalOfMonkey() &&
                              userSetting.festival_paynum >= userSetting.festival_goal;
    if (festivalGoal || Game_Unpack::getUserPayRmb(-1) >= kMonkeyPaySum) return kMonkeyNumUnlocked;
    return userSetting.monkey_num;
}

int Game_Unpack::getMonkeyNum() {
    if (userSetting.monkey_num > 2) return kMonkeyNumUnlocked;
    if (peekMonkeyNum() == kMonkeyNumUnlocked) {
        // Storing the 3 makes the unlock last: later calls return at the first test, even after
        // the festival flag is cleared.
        userSetting.monkey_num = kMonkeyNumUnlocked;
        if (userDB) {
            char sql[96];
            std::snprintf(sql, sizeof(sql), "update user_setting set monkey_num = %i",
                          userSetting.monkey_num);
            userDB->updateData(sql);
        }
    }
    return userSetting.monkey_num;
}
