#include "data/Unpack_Economy.h"

#include <climits>
#include <cstdint>
#include <cstdio>

#include "data/DBTool.h"
#include "data/GameGlobal.h"
#include "data/Game_Unpack.h"
#include "data/ToolSeam.h"

namespace {

// Signed 64-bit sum narrowed to int without overflow.
int clampedSum(int a, int64_t b) {
    int64_t sum = static_cast<int64_t>(a) + b;
    if (sum > INT_MAX) return INT_MAX;
    if (sum < INT_MIN) return INT_MIN;
    return static_cast<int>(sum);
}

constexpr int kMonkeyNumUnlocked = 3;
constexpr int kMonkeyPaySum = 3000;

} // namespace

int Unpack_Economy::getMoney() { return game_pc.money; }

void Unpack_Economy::updateMoney(int delta, bool save) {
    game_pc.money = clampedSum(game_pc.money, delta);
    if (save) Game_Unpack::tbUserData();
}

int Unpack_Economy::getGold() { return game_pc.gold; }

void Unpack_Economy::updateGold(int delta, bool save) {
    game_pc.gold = clampedSum(game_pc.gold, delta);
    if (save) Game_Unpack::tbUserData();
}

int Unpack_Economy::getTLZ() { return game_pc.tlz; }

int Unpack_Economy::useTLZ(int amount, bool save) {
    if (game_pc.tlz < amount) return -1;
    game_pc.tlz = clampedSum(game_pc.tlz, -static_cast<int64_t>(amount));
    if (save) Game_Unpack::tbUserData();
    return game_pc.tlz;
}

int Unpack_Economy::addTLZ(int amount, bool force, bool save) {
    const int before = game_pc.tlz;
    if (force) {
        game_pc.tlz = clampedSum(game_pc.tlz, amount);
    } else {
        if (game_pc.tlz >= userSetting.m_tlz) return 0;
        if (static_cast<int64_t>(game_pc.tlz) + amount < userSetting.m_tlz) {
            game_pc.tlz += amount;
        } else {
            game_pc.tlz = userSetting.m_tlz;
        }
    }
    if (save) Game_Unpack::tbUserData();
    return game_pc.tlz - before;
}

int Unpack_Economy::sysTimeAddTLZ() {
    if (HF_TLZ_NED_TIME <= 0) return 0;  // tuning constants not set yet
    const int64_t interval = static_cast<int64_t>(HF_TLZ_NED_TIME) * 1000;
    const int64_t elapsed = Tool::getSystemTimeS() - userSetting.tlz_time;
    const int64_t n = elapsed / interval;
    if (n <= 0) return 0;
    const int points = n > INT_MAX ? INT_MAX : static_cast<int>(n);
    int added = addTLZ(points, false, true);
    userSetting.tlz_time += n * interval;
    Game_Unpack::tbUserSetting();
    return added < 0 ? 0 : added;
}

bool Unpack_Economy::isInNewYear() { return userSetting.new_year != 0; }

bool Unpack_Economy::isHasVip() { return userSetting.vip_buymore != 0; }

bool Unpack_Economy::isHasDoubleCoupon() { return userSetting.double_coupon == 1; }

bool Unpack_Economy::isHasFestivalOfMonkey() { return userSetting.festival_state == 1; }

int Unpack_Economy::getUserFestivalPayRmb() { return userSetting.festival_paynum; }

void Unpack_Economy::updateFestivalPayRmb() {
    if (!userDB) return;
    char sql[96];
    std::snprintf(sql, sizeof(sql), "update user_setting set festival_paynum = %i",
                  userSetting.festival_paynum);
    userDB->updateData(sql);
}

int Unpack_Economy::getMonkeyNum() {
    if (userSetting.monkey_num > 2) return kMonkeyNumUnlocked;
    const bool festivalGoal = isHasFestivalOfMonkey() &&
                              userSetting.festival_paynum >= userSetting.festival_goal;
    if (festivalGoal || Game_Unpack::getUserPayRmb(-1) >= kMonkeyPaySum) {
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
