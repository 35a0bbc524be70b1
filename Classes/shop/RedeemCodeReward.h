#pragma once
// What one act-30 answer (a checked redeem code) gives, read from the reply
// child: whether the code is valid, the price paid for it, its reward entries
// and the time stamp of its payment record; and the one grant that gives it
// all, with the lines the player is shown.
//
// Hostile answers are refused whole, logged without their content, and give
// nothing: a member of the wrong kind, a negative price or one whose record
// would not fit, an entry whose kind or value is not a whole number. Entries
// without a "," and kinds or ids the game does not know are skipped, as are
// the other entries' lines; the amounts and the entry count are bounded by
// the grant.
#include <string>
#include <utility>
#include <vector>

#include "engine/JsonDocument.h"
#include "data/Unpack_Grant.h"

class RedeemCodeReward {
public:
    enum EntryKind { Coins = 0, Premium = 1, Item = 2, Hero = 3 };

    // The child as read; refused() tells whether it may be granted at all.
    static RedeemCodeReward read(const engine::JsonValue& child);

    bool refused() const { return !refusal_.empty(); }
    const std::string& refusal() const { return refusal_; }
    // Status 1 and not refused.
    bool valid() const { return !refused() && status_ == 1; }
    int pnum() const { return pnum_; }
    int time() const { return time_; }
    // Kind and value of every entry with two parts, in order.
    const std::vector<std::pair<int, int>>& entries() const { return entries_; }

    // The grant of a valid code for the player as they are now, and the text
    // of the box that shows it (lines appended to the "STR_QOV_GXNHD" text).
    // Premium entries of a paid code get the first-purchase or new-year bonus
    // (computed in single precision) and one payment record for the code.
    Game_Unpack::GrantOrder grantOrder(std::string* message) const;

    // The bonus of a premium entry of `value`: paid code only; before any paid
    // premium purchase 30 % (50 % in the new-year period), after it 20 % in the
    // new-year period, else none.
    static int premiumBonus(int value, bool paidCode, bool paidBefore, bool newYear);
    // The id of a code's payment record: one below the smallest stored id
    // when that is below 1, else -1.
    static long long recordId();

private:
    std::string refusal_;
    int status_ = 0;
    int pnum_ = 0;
    int time_ = 0;
    std::vector<std::pair<int, int>> entries_;
};
