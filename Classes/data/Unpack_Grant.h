#pragma once
// The grant path: one operation that takes a charge, gives rewards and writes
// the markers that make a grant happen once (state rows, payment records,
// claimed server ids), all in one user-database transaction. Every flow that
// charges or rewards the player goes through it.
//
//   Game_Unpack::GrantOrder order("shop exchange");
//   order.charge(Game_Unpack::GrantPremium, 60).reward(Game_Unpack::GrantCoins, 5000);
//   if (Game_Unpack::grant(order) == Game_Unpack::GrantOutcome::Granted) ...
//
// Rules:
// - Checked before anything is written: every amount is 0 or more and within
//   its kind's bound, each kind's total is within the bound, the order has no
//   more entries than the entry bound, an item or hero id names a template.
//   Otherwise the whole grant is refused; the log line names the order's
//   source and the rule, never the input it came from. The bounds are the
//   settings "grantMaxCoins", "grantMaxPremium", "grantMaxStamina",
//   "grantMaxStaminaCap", "grantMaxPayRmb" and "grantMaxEntries" (decimal
//   texts); a missing bound refuses every grant that needs it.
// - A grant that would carry a balance (coins, premium currency, stamina or
//   the stamina cap) past the int range is refused whole as well.
// - A charge larger than the balance gives Short; a claim of a server id
//   claimed before gives Claimed. Nothing is written then, and a caller's
//   transaction is not doomed by it.
// - All rows are written in one transaction: the purse, the settings row once
//   (with every settings change of the order), items, heroes, payment records,
//   claims, then the order's markers. Any failed write gives Failed and
//   nothing is kept, in the file or in memory.
// - Memory changes only after the commit: the purse, the settings changes,
//   the pay-record map, the hero flag, then the order's own onCommit
//   functions in the order given.
// - A hero the player owns already is left unchanged (no second row).
// - Inside a transaction of the caller the grant joins it; "Granted" then
//   means "not doomed yet" and memory waits for the caller's commit.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "data/GameRecords.h"

namespace Game_Unpack {
    enum GrantKind {
        GrantCoins = 0,
        GrantPremium = 1,
        GrantStamina = 2,     // added beyond the cap
        GrantStaminaCap = 3,  // raises m_tlz
        GrantItem = 4,        // value: item template id, given at level 0
        GrantHero = 5,        // value: hero id
    };

    enum class GrantOutcome {
        Granted,
        Refused,  // an amount, an id or the entry count broke a rule
        Short,    // a charge is larger than the balance
        Claimed,  // a server id of the order was claimed before
        Failed,   // no user database, or a write failed
    };

    struct GrantEntry {
        GrantKind kind;
        int value;
    };

    struct GrantClaim {
        std::string source;  // where the id comes from ("mail", "prize", ...)
        int64_t id;
    };

    // The bounds of one grant, from the settings file; -1 where a setting is
    // missing or not a number.
    struct GrantBounds {
        int coins = -1;
        int premium = -1;
        int stamina = -1;
        int staminaCap = -1;
        int payRmb = -1;   // the rmb of one payment record
        int entries = -1;  // charges plus rewards
    };

    class GrantOrder {
    public:
        // source names the flow in log lines ("redeem code", "mail").
        explicit GrantOrder(std::string source);

        // Takes coins, premium currency or stamina.
        GrantOrder& charge(GrantKind kind, int amount);
        GrantOrder& reward(GrantKind kind, int value);
        // A payment record inserted with the grant (its id must be new).
        GrantOrder& payRecord(const USER_NET_PAY_INFO& record);
        // A server id the grant claims; a second grant claiming it gives Claimed.
        GrantOrder& claim(std::string source, int64_t id);
        // A change of the settings row, applied to a copy, saved with the
        // grant's one settings write, and applied to userSetting after the commit.
        GrantOrder& settings(std::function<void(USER_SETTING&)> change);
        // A state row written inside the transaction; false dooms the grant.
        GrantOrder& marker(std::function<bool()> write);
        // A memory change run after the commit.
        GrantOrder& onCommit(std::function<void()> apply);

        const std::string& source() const { return source_; }
        const std::vector<GrantEntry>& charges() const { return charges_; }
        const std::vector<GrantEntry>& rewards() const { return rewards_; }
        const std::vector<USER_NET_PAY_INFO>& payRecords() const { return payRecords_; }
        const std::vector<GrantClaim>& claims() const { return claims_; }
        const std::vector<std::function<void(USER_SETTING&)>>& settingsChanges() const { return settings_; }
        const std::vector<std::function<bool()>>& markers() const { return markers_; }
        const std::vector<std::function<void()>>& commitFunctions() const { return onCommit_; }

    private:
        std::string source_;
        std::vector<GrantEntry> charges_;
        std::vector<GrantEntry> rewards_;
        std::vector<USER_NET_PAY_INFO> payRecords_;
        std::vector<GrantClaim> claims_;
        std::vector<std::function<void(USER_SETTING&)>> settings_;
        std::vector<std::function<bool()>> markers_;
        std::vector<std::function<void()>> onCommit_;
    };

    GrantOutcome grant(const GrantOrder& order);
    // Whether the server id has been claimed (false without a user database).
    bool isClaimed(const std::string& source, int64_t id);
    GrantBounds grantBounds();
    // The rule the order breaks, or empty when it keeps every rule.
    std::string checkGrant(const GrantOrder& order);
} // namespace Game_Unpack
