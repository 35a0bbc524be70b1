#pragma once
// Coins, premium currency (jade) and stamina with the time refill, and the
// event flags set by the server: new year, month card, double coupon and the
// festival with its pay sum and the free login-bonus draws it unlocks.
class Unpack_Economy {
public:
    static int getMoney();
    // Adds a signed delta; with save the account row is written at once.
    static void updateMoney(int delta, bool save);
    static int getGold();
    static void updateGold(int delta, bool save);

    static int getTLZ();
    // Spends stamina; -1 (nothing changed) when there is not enough, else
    // the stamina left.
    static int useTLZ(int amount, bool save);
    // Adds stamina, beyond the cap with force, else at most up to the cap;
    // returns the amount actually added.
    static int addTLZ(int amount, bool force, bool save);
    // One point per whole refill interval since the settings' tlz_time, up
    // to the cap; moves tlz_time on by the intervals counted.
    static int sysTimeAddTLZ();

    static bool isInNewYear();
    static bool isHasVip();
    static bool isHasDoubleCoupon();
    static bool isHasFestivalOfMonkey();
    static int getUserFestivalPayRmb();
    static void updateFestivalPayRmb();
    // Free login-bonus draws per day: 1, or 3 once unlocked by the pay sums.
    static int getMonkeyNum();
};
