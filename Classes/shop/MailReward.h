#pragma once
// The reward a mail carries, by the mail's own numbering (0 coins, 1 premium
// currency, 2 an item of template bnum, 3 the hero bnum, 4 stamina beyond the
// cap): whether the game knows it, the grant entry that gives it and the line
// the mailbox shows under the body.
#include <string>

#include "data/GameRecords.h"
#include "data/Unpack_Grant.h"

class MailReward {
public:
    enum Kind { Coins = 0, Premium = 1, Item = 2, Hero = 3, Stamina = 4 };

    explicit MailReward(const USER_YJ_INFO& mail);

    // A kind 0 to 4 whose item template exists or whose hero is of the
    // player's side (camp 1).
    bool known() const { return known_; }
    // Known and within the grant's rules (no negative amount, none beyond
    // its bound): a reward the mailbox gives and shows.
    bool grantable() const;
    // Adds the reward to the order; nothing when it is not known.
    void addTo(Game_Unpack::GrantOrder& order) const;
    // The line under the body: the first-opening form, or the later form
    // that starts with the "STR_YILINGQU" text. Empty when not grantable.
    std::string line(bool firstOpening) const;

private:
    int kind_;
    int value_;
    bool known_ = false;
    Game_Unpack::GrantKind grantKind_ = Game_Unpack::GrantCoins;
    std::string name_;  // currency word, item name with quality, or hero name
};
