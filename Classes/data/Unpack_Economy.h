#pragma once
// Coins, premium currency (jade) and stamina with the time refill, and the
// event flags set by the server: new year, month card, double coupon and the
// festival with its pay sum and the free login-bonus draws it unlocks.
//
// Inside a transaction of the user database the purse (coins, premium
// currency, stamina) changes in a staged copy: the getters and the account
// row's save see it, game_pc gets it only after the outermost commit, and a
// rollback drops it. Outside a transaction game_pc changes at once.
namespace Game_Unpack {
    struct Purse {
        int money = 0;
        int gold = 0;
        int tlz = 0;
    };
    // The purse as the current call sees it (staged inside a transaction).
    Purse getPurse();

    int getMoney();
    // Adds a signed delta; with save the account row is written at once.
    // True when the change is kept: not saved, or saved. A failed save
    // outside a transaction leaves the value changed in memory.
    bool updateMoney(int delta, bool save);
    int getGold();
    bool updateGold(int delta, bool save);

    int getTLZ();
    // Spends stamina; -1 (nothing changed) when there is not enough, else
    // the stamina left.
    int useTLZ(int amount, bool save);
    // Adds stamina, beyond the cap with force, else at most up to the cap;
    // returns the amount actually added.
    int addTLZ(int amount, bool force, bool save);
    // One point per whole refill interval since the settings' tlz_time, up
    // to the cap; moves tlz_time on by the intervals counted. Both rows are
    // written in one transaction; when it fails nothing changes and 0 comes
    // back.
    int sysTimeAddTLZ();

    bool isInNewYear();
    bool isHasVip();
    bool isHasDoubleCoupon();
    bool isHasFestivalOfMonkey();
    int getUserFestivalPayRmb();
    // Saves festival_paynum; true when written.
    bool updateFestivalPayRmb();
    // Saves `sum` as the festival pay sum (the caller sets memory).
    bool saveFestivalPayRmb(int sum);
    // Free login-bonus draws per day: 1, or 3 once unlocked by the pay sums
    // (stored then).
    int getMonkeyNum();
    // The same number, read only: what getMonkeyNum would return.
    int peekMonkeyNum();
} // namespace Game_Unpack
