/*
 * Carries out a grant order so that it takes effect whole or not at all. GrantOrder only collects
 * entries and functions; nothing in it is checked until grant() receives it. grant() first runs
 * the tests that write nothing (rules and bounds, earlier claims, balances, int range) and only
 * then opens a transaction in which writeRows works through the order. Later steps rely on earlier
 * ones: the per-kind arrays are indexed by kinds that checkGrant has already accepted, and the
 * balance helpers use userDB or the purse without testing them again.
 */
#include "data/Unpack_Grant.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>

#include "data/DBTool.h"
#include "data/DBTransaction.h"
#include "data/GameGlobal.h"
#include "data/GameSettings.h"
#include "data/Game_Unpack.h"
#include "log/PlatformLog.h"

namespace {

const char* const kTag = "grant";

using Kind = Game_Unpack::GrantKind;
using Outcome = Game_Unpack::GrantOutcome;

// A bound setting: a decimal text of a number 0 or more; -1 otherwise.
int boundSetting(const char* key) {
    const std::string text = GameSettings::getInstance()->getString(key);
    // Needs its own test: strtoll reads an empty text as 0 and stops at its end, so a missing
    // setting would pass as a real bound of 0.
    if (text.empty()) return -1;
    // strtoll sets errno on failure but does not clear it on success, so an old error would reject
    // a good number.
    errno = 0;
    char* end = nullptr;
    const long long value = std::strtoll(text.c_str(), &end, 10);
    // The whole text must be the number: "500" gives 500, while "500x", "-5" and "3000000000"
    // (above INT_MAX) all give -1.
    if (errno != 0 || !end || *end != '\0' || value < 0 || value > INT_MAX) return -1;
    return static_cast<int>(value);
}

const char* kindName(Kind kind) {
    switch (kind) {
    case Kind::GrantCoins: return "coins";
    case Kind::GrantPremium: return "premium";
    case Kind::GrantStamina: return "stamina";
    case Kind::GrantStaminaCap: return "stamina cap";
    case Kind::GrantItem: return "item";
    case Kind::GrantHero: return "hero";
    }
    // Reached when an int outside the enum was cast to a kind.
    return "unknown";
}

// The bound of an amount kind; 0 for the id kinds (they have none).
int boundOf(const Game_Unpack::GrantBounds& b, Kind kind) {
    switch (kind) {
    case Kind::GrantCoins: return b.coins;
    case Kind::GrantPremium: return b.premium;
    case Kind::GrantStamina: return b.stamina;
    case Kind::GrantStaminaCap: return b.staminaCap;
    default: return 0;
    }
}

// Tells whether value is a quantity or a template id. A kind added to the enum counts as an amount
// unless it is named here, and the six-element arrays indexed by kind would have to grow with it.
bool isAmountKind(Kind kind) { return kind != Kind::GrantItem && kind != Kind::GrantHero; }

// The stamina cap can be raised as a reward but not taken as a charge.
bool isChargeKind(Kind kind) {
    return kind == Kind::GrantCoins || kind == Kind::GrantPremium || kind == Kind::GrantStamina;
}

// Checks one list of entries and adds its amounts to the totals (by kind).
std::string checkEntries(const std::vector<Game_Unpack::GrantEntry>& entries, const Game_Unpack::GrantBounds& b,
                         bool charges, long long totals[6]) {
    for (const Game_Unpack::GrantEntry& e : entries) {
        // Must come first: the kind indexes totals, and a value outside the enum would write past
        // the array.
        if (e.kind < Kind::GrantCoins || e.kind > Kind::GrantHero) return "an entry of an unknown kind";
        if (charges && !isChargeKind(e.kind)) return std::string("a charge of ") + kindName(e.kind);
        if (!isAmountKind(e.kind)) {
            // For items and heroes the value is an id, so it has to name a template and is never
            // summed or compared with a bound.
            if (e.kind == Kind::GrantItem && npcGoodsInfoMap.find(e.value) == npcGoodsInfoMap.end())
                return "an item that has no template";
            if (e.kind == Kind::GrantHero && !Game_Unpack::getNPCInfo(e.value)) return "a hero that has no type";
            continue;
        }
        // A negative charge would give and a negative reward would take, so neither is let
        // through.
        if (e.value < 0) return std::string("a negative amount of ") + kindName(e.kind);
        const int bound = boundOf(b, e.kind);
        // -1 means the setting is missing, which refuses the kind; a bound of 0 is valid and
        // allows only amounts of 0.
        if (bound < 0) return std::string("no bound for ") + kindName(e.kind);
        // The running total is tested, not just the entry: with a bound of 5000, entries of 3000
        // and 2500 fail at 5500. The sum is a long long so that adding ints cannot overflow it.
        totals[e.kind] += e.value;
        if (totals[e.kind] > bound) return std::string("more ") + kindName(e.kind) + " than the bound";
    }
    return std::string();
}

// Asks the table rather than memory, so a hero inserted earlier in the same transaction counts and
// an order naming it twice adds one row.
bool ownsHero(int id) {
    char sql[64];
    std::snprintf(sql, sizeof(sql), "select count(*) from my_fight_npc where id=%i", id);
    std::vector<Game_Result_Data> rows;
    userDB->getDataInfo(sql, rows);
    return !rows.empty() && std::atoi(rows.front().value(0).c_str()) > 0;
}

// Everything but coins and premium falls through to stamina, so the stamina cap must not be asked
// for here; pastIntRange reads that one from userSetting.
int balanceOf(Kind kind) {
    const Game_Unpack::Purse p = Game_Unpack::getPurse();
    if (kind == Kind::GrantCoins) return p.money;
    if (kind == Kind::GrantPremium) return p.gold;
    return p.tlz;
}

bool isShort(const std::vector<Game_Unpack::GrantEntry>& charges) {
    // Charges are summed by kind before comparing: two charges of 60 each fit a balance of 100,
    // but together they need 120. A charge equal to the balance is allowed, and rewards of the
    // same order do not help to pay.
    long long need[6] = {0, 0, 0, 0, 0, 0};
    for (const Game_Unpack::GrantEntry& e : charges) need[e.kind] += e.value;
    for (Kind kind : {Kind::GrantCoins, Kind::GrantPremium, Kind::GrantStamina}) {
        if (need[kind] > balanceOf(kind)) return true;
    }
    return false;
}

// The kind whose balance the order would carry past the int range; empty
// when every balance stays within it.
std::string pastIntRange(const Game_Unpack::GrantOrder& order) {
    // Works with the net change. A balance of 2147483000 with a charge of 1000 and a reward of
    // 1500 ends at 2147483500 and passes, though the reward alone would go over. This relies on
    // writeRows taking charges before it gives rewards.
    long long change[6] = {0, 0, 0, 0, 0, 0};
    for (const Game_Unpack::GrantEntry& e : order.charges()) change[e.kind] -= e.value;
    for (const Game_Unpack::GrantEntry& e : order.rewards()) {
        if (isAmountKind(e.kind)) change[e.kind] += e.value;
    }
    for (Kind kind : {Kind::GrantCoins, Kind::GrantPremium, Kind::GrantStamina, Kind::GrantStaminaCap}) {
        const long long balance = kind == Kind::GrantStaminaCap ? userSetting.m_tlz : balanceOf(kind);
        if (balance + change[kind] > INT_MAX) return kindName(kind);
    }
    return std::string();
}

void takeCharge(const Game_Unpack::GrantEntry& e) {
    // updateMoney and updateGold take a signed change, useTLZ the amount to use. Negating cannot
    // overflow, as checkGrant has refused negative amounts.
    if (e.kind == Kind::GrantCoins) Game_Unpack::updateMoney(-e.value, false);
    if (e.kind == Kind::GrantPremium) Game_Unpack::updateGold(-e.value, false);
    if (e.kind == Kind::GrantStamina) Game_Unpack::useTLZ(e.value, false);
}

// Gives one reward; false when its row could not be written.
bool giveReward(const Game_Unpack::GrantEntry& e, std::vector<std::function<void(USER_SETTING&)>>& settings) {
    // The purse kinds report true at once because their row is written later, by the single
    // tbUserData call in writeRows. Items and heroes report the result of their own insert.
    switch (e.kind) {
    case Kind::GrantCoins: Game_Unpack::updateMoney(e.value, false); return true;
    case Kind::GrantPremium: Game_Unpack::updateGold(e.value, false); return true;
    case Kind::GrantStamina: Game_Unpack::addTLZ(e.value, true, false); return true;
    case Kind::GrantStaminaCap: {
        // Copied out of the entry, since the function may run after the order is gone.
        const int amount = e.value;
        settings.push_back([amount](USER_SETTING& s) { s.m_tlz += amount; });
        return true;
    }
    case Kind::GrantItem: return Game_Unpack::insertUserGoods(e.value, 0);
    // A hero already owned counts as success and the insert is skipped.
    case Kind::GrantHero: return ownsHero(e.value) || Game_Unpack::insertUserFightNPC(e.value);
    }
    return false;
}

bool claimId(const Game_Unpack::GrantClaim& c) {
    const std::string id = std::to_string(static_cast<long long>(c.id));
    return userDB->execBound("insert into user_claim(source,id) values(?,?)", {c.source, id}) == 0;
}

// Writes every row of the order; false at the first that fails.
bool writeRows(const Game_Unpack::GrantOrder& order) {
    // A copy, because giveReward appends the stamina cap changes to it while the order stays
    // const.
    std::vector<std::function<void(USER_SETTING&)>> settings = order.settingsChanges();
    for (const Game_Unpack::GrantEntry& e : order.charges()) takeCharge(e);
    for (const Game_Unpack::GrantEntry& e : order.rewards()) {
        if (!giveReward(e, settings)) return false;
    }
    // One purse write covers all charges and rewards, so it has to follow both loops. Orders
    // without entries leave the row alone.
    if ((!order.charges().empty() || !order.rewards().empty()) && !Game_Unpack::tbUserData()) return false;
    if (!settings.empty()) {
        USER_SETTING next = userSetting;
        // Each change runs twice, here on the copy and after the commit on userSetting, so it must
        // depend only on the record it is given. If the save fails, the live record has not been
        // touched.
        for (const auto& change : settings) change(next);
        if (!Game_Unpack::saveUserSetting(next)) return false;
        // Applied to the live record (not the copy) so that flags other writes
        // set after their own commit are kept.
        userDB->afterCommit([settings] {
            for (const auto& change : settings) change(userSetting);
        });
    }
    for (const USER_NET_PAY_INFO& r : order.payRecords()) {
        if (!Game_Unpack::writeUserNetPay(r)) return false;
        // The record is captured by value because a caller's commit may come after the order has
        // been destroyed.
        userDB->afterCommit([r] { userNetPayInfoMap[r.id] = r; });
    }
    for (const Game_Unpack::GrantClaim& c : order.claims()) {
        if (!claimId(c)) return false;
    }
    for (const auto& write : order.markers()) {
        // An empty marker fails the grant instead of being skipped, since calling it would throw.
        // An empty commit function below is simply ignored.
        if (!write || !write()) return false;
    }
    for (const auto& apply : order.commitFunctions()) {
        if (apply) userDB->afterCommit(apply);
    }
    return true;
}

} // namespace

// The builder methods store what they get and return the order, so calls can be chained. Entries
// keep the order in which they were added.
Game_Unpack::GrantOrder::GrantOrder(std::string source) : source_(std::move(source)) {}

Game_Unpack::GrantOrder& Game_Unpack::GrantOrder::charge(GrantKind kind, int amount) {
    charges_.push_back({kind, amount});
    return *this;
}

Game_Unpack::GrantOrder& Game_Unpack::GrantOrder::reward(GrantKind kind, int value) {
    rewards_.push_back({kind, value});
    return *this;
}

Game_Unpack::GrantOrder& Game_Unpack::GrantOrder::payRecord(const USER_NET_PAY_INFO& record) {
    payRecords_.push_back(record);
    return *this;
}

Game_Unpack::GrantOrder& Game_Unpack::GrantOrder::claim(std::string source, int64_t id) {
    claims_.push_back({std::move(source), id});
    return *this;
}

Game_Unpack::GrantOrder& Game_Unpack::GrantOrder::settings(std::function<void(USER_SETTING&)> change) {
    settings_.push_back(std::move(change));
    return *this;
}

Game_Unpack::GrantOrder& Game_Unpack::GrantOrder::marker(std::function<bool()> write) {
    markers_.push_back(std::move(write));
    return *this;
}

Game_Unpack::GrantOrder& Game_Unpack::GrantOrder::onCommit(std::function<void()> apply) {
    onCommit_.push_back(std::move(apply));
    return *this;
}

// Reads the settings anew on each call and keeps no copy, so one grant works with one consistent
// set of bounds.
Game_Unpack::GrantBounds Game_Unpack::grantBounds() {
    GrantBounds b;
    b.coins = boundSetting("grantMaxCoins");
    b.premium = boundSetting("grantMaxPremium");
    b.stamina = boundSetting("grantMaxStamina");
    b.staminaCap = boundSetting("grantMaxStaminaCap");
    b.payRmb = boundSetting("grantMaxPayRmb");
    b.entries = boundSetting("grantMaxEntries");
    return b;
}

std::string Game_Unpack::checkGrant(const GrantOrder& order) {
    const GrantBounds b = grantBounds();
    const size_t entries = order.charges().size() + order.rewards().size();
    // Must stand before the cast in the next test: -1 turned into a size_t is the largest value
    // there is and would let any number of entries through.
    if (b.entries < 0) return "no bound for entries";
    if (entries > static_cast<size_t>(b.entries)) return "more entries than the bound";
    long long charged[6] = {0, 0, 0, 0, 0, 0};
    long long given[6] = {0, 0, 0, 0, 0, 0};
    // Charges and rewards have separate totals, so an order may take and give up to the bound of
    // the same kind. Rewards are checked only when the charges pass, and the first broken rule is
    // the one returned.
    std::string broken = checkEntries(order.charges(), b, true, charged);
    if (broken.empty()) broken = checkEntries(order.rewards(), b, false, given);
    if (!broken.empty()) return broken;
    for (const USER_NET_PAY_INFO& r : order.payRecords()) {
        // Tested inside the loop, so an order without payment records does not need this bound.
        if (b.payRmb < 0) return "no bound for payment records";
        if (r.rmb < 0 || r.rmb > b.payRmb) return "a payment record outside the bound";
    }
    return std::string();
}

Game_Unpack::GrantOutcome Game_Unpack::grant(const GrantOrder& order) {
    const std::string broken = checkGrant(order);
    if (!broken.empty()) {
        PLOG_W(kTag, "%s refused: %s", order.source().c_str(), broken.c_str());
        return Outcome::Refused;
    }
    // Stands after the rule check and before the claim and balance reads, which need the database.
    if (!userDB) return Outcome::Failed;
    // Read before the transaction: a refusal must not doom a caller's one.
    for (const GrantClaim& c : order.claims()) {
        if (isClaimed(c.source, c.id)) {
            PLOG_I(kTag, "%s: %s id claimed before", order.source().c_str(), c.source.c_str());
            return Outcome::Claimed;
        }
    }
    // Compared while nothing has been charged yet; inside writeRows the balances would already be
    // moving.
    if (isShort(order.charges())) return Outcome::Short;
    const std::string past = pastIntRange(order);
    if (!past.empty()) {
        PLOG_W(kTag, "%s refused: more %s than a balance holds", order.source().c_str(), past.c_str());
        return Outcome::Refused;
    }
    // insertUserGoods appends at the end, so the size alone is enough to find and drop what a
    // failed grant added.
    const size_t goodsBefore = userGoodsList.size();
    DBTransaction tx(*userDB);
    if (!tx.active()) return Outcome::Failed;
    const bool written = writeRows(order);
    if (!written) tx.rollback();
    // commit() is not called once a write has failed. Both kinds of failure share this branch, so
    // a commit that does not go through is also reported as Failed.
    if (!written || !tx.commit()) {
        // The goods list reloads rows as they are inserted.
        while (userGoodsList.size() > goodsBefore) userGoodsList.pop_back();
        PLOG_E(kTag, "%s failed: nothing given, nothing taken", order.source().c_str());
        return Outcome::Failed;
    }
    return Outcome::Granted;
}

bool Game_Unpack::isClaimed(const std::string& source, int64_t id) {
    if (!userDB) return false;
    std::vector<Game_Result_Data> rows;
    // The id is turned into text exactly as in claimId, so the stored and the searched form agree.
    // Source and id count together: id 7 from "mail" does not block id 7 from "prize".
    const std::string idText = std::to_string(static_cast<long long>(id));
    userDB->getDataInfoBound("select count(*) from user_claim where source=? and id=?", {source, idText}, rows);
    return !rows.empty() && std::atoi(rows.front().value(0).c_str()) > 0;
}
