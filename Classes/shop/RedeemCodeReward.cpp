/*
 * Parses a redeem code's reply into a list of kind and value pairs, then turns that list into one
 * grant order with the text shown for it. read() stops at the first malformed part and records a
 * refusal; grantOrder() assumes an answer that passed, because its price arithmetic relies on the
 * bound checked there. The grant depends on the player's state when it is built: earlier payments,
 * the new-year period and the stored payment ids.
 */
#include "shop/RedeemCodeReward.h"

#include "data/GameGlobal.h"
#include "data/Game_Unpack.h"
#include "tool/Tool.h"

#include <cerrno>
#include <climits>
#include <cstdlib>

namespace {

namespace Grant = Game_Unpack;

constexpr int kPremiumPayType = 1;

// A whole number of int range, nothing else ("12", "-3"); false otherwise.
bool strictInt(const std::string& text, int* out) {
    if (text.empty()) return false;
    // strtoll reports overflow through errno and never resets it, so an older error would
    // otherwise refuse a good number.
    errno = 0;
    char* end = nullptr;
    const long long v = std::strtoll(text.c_str(), &end, 10);
    if (errno != 0 || !end || *end != '\0' || v < INT_MIN || v > INT_MAX) return false;
    // strtoll itself skips leading blanks and accepts a plus sign, so " 12" and "+12" get this far
    // and are turned down here.
    if (text.find_first_of(" \t\n\r+") != std::string::npos) return false;
    *out = static_cast<int>(v);
    return true;
}

// The member's kind when present: "int" or "text".
bool memberIs(const engine::JsonValue& child, const char* key, bool wantText) {
    // A missing member passes, since read() puts a default in its place.
    if (!child.HasMember(key)) return true;
    const engine::JsonValue& v = child[key];
    return wantText ? v.IsString() : v.IsInt();
}

std::string appendLine(const std::string& message, const std::string& word, int value) {
    return TextFormat::format("%s\n%s+%i", {message, word, value});
}

std::string appendName(const std::string& message, const std::string& name) {
    return TextFormat::format("%s\n%s", {message, name});
}

} // namespace

RedeemCodeReward RedeemCodeReward::read(const engine::JsonValue& child) {
    RedeemCodeReward r;
    if (!child.IsObject()) {
        r.refusal_ = "the answer is not an object";
        return r;
    }
    if (!memberIs(child, "status", false) || !memberIs(child, "pnum", false) || !memberIs(child, "msg", true) ||
        !memberIs(child, "time", true)) {
        r.refusal_ = "a member of the wrong kind";
        return r;
    }
    r.status_ = child.HasMember("status") ? child["status"].GetInt() : 0;
    r.pnum_ = child.HasMember("pnum") ? child["pnum"].GetInt() : 0;
    // Widened before multiplying so the check itself cannot overflow: 21474836 passes as
    // 2147483600, 21474837 is refused. grantOrder() multiplies by 100 in plain int and depends on
    // this.
    if (r.pnum_ < 0 || static_cast<long long>(r.pnum_) * 100 > INT_MAX) {
        r.refusal_ = "a price outside the bounds";
        return r;
    }
    const std::string time = child.HasMember("time") ? child["time"].GetString() : "0";
    if (!strictInt(time, &r.time_)) {
        r.refusal_ = "a time that is not a whole number";
        return r;
    }
    const std::string msg = child.HasMember("msg") ? child["msg"].GetString() : "0";
    std::vector<std::string> pieces;
    Tool::split(msg, "|", &pieces);
    // The bound counts raw pieces before parsing, so pieces that are skipped below count too.
    const int bound = Game_Unpack::grantBounds().entries;
    if (bound < 0 || pieces.size() > static_cast<size_t>(bound)) {
        r.refusal_ = "more entries than a grant may carry";
        return r;
    }
    for (const std::string& piece : pieces) {
        std::vector<std::string> parts;
        Tool::split(piece, ",", &parts);
        // The default text "0" has no comma and so yields no entry.
        if (parts.size() < 2) continue;
        int kind = 0;
        int value = 0;
        if (!strictInt(parts[0], &kind) || !strictInt(parts[1], &value)) {
            r.refusal_ = "an entry that is not two whole numbers";
            // Pairs read from earlier pieces go as well, so a refused answer holds none.
            r.entries_.clear();
            return r;
        }
        r.entries_.emplace_back(kind, value);
    }
    return r;
}

int RedeemCodeReward::premiumBonus(int value, bool paidCode, bool paidBefore, bool newYear) {
    if (!paidCode) return 0;
    float share = 0.0f;
    if (!paidBefore)
        share = newYear ? 0.5f : 0.3f;
    else if (newYear)
        share = 0.2f;
    // The cast drops the fraction: 7 at a share of 0.5 gives 3.
    return static_cast<int>(static_cast<float>(value) * share);
}

long long RedeemCodeReward::recordId() {
    const long long smallest = Game_Unpack::getUserNetPaySmallId();
    // A smallest id of -4 gives -5, while 0 or 12 gives -1, so these records count downwards below
    // zero.
    return (smallest < 1 ? smallest : 0) - 1;
}

Game_Unpack::GrantOrder RedeemCodeReward::grantOrder(std::string* message) const {
    Grant::GrantOrder order("redeem code");
    std::string text = Tool::getString("STR_QOV_GXNHD");
    const bool paidCode = pnum_ > 0;
    const bool newYear = Game_Unpack::isInNewYear();
    bool paidBefore = Game_Unpack::getUserPayRmb(kPremiumPayType) > 0;
    bool recorded = false;
    for (const auto& entry : entries_) {
        const int kind = entry.first;
        const int value = entry.second;
        if (kind == Coins) {
            order.reward(Grant::GrantCoins, value);
            text = appendLine(text, Tool::getString("MONEY_STR"), value);
        } else if (kind == Premium) {
            const int bonus = premiumBonus(value, paidCode, paidBefore, newYear);
            if (paidCode && !recorded) {
                // One record per paid code, however many premium entries it has.
                USER_NET_PAY_INFO record;
                record.id = recordId();
                record.state = 1;
                record.bidx = 0;
                record.rmb = pnum_ * 100;
                record.pt = kPremiumPayType;
                record.time = time_;
                order.payRecord(record);
                recorded = true;
            }
            // The first premium entry counts as a purchase for those after it. Two entries of 100
            // in a first paid code get 30 and 0, or 50 and 20 in the new-year period.
            if (paidCode) paidBefore = true;
            // An over-bound sum stays over the bound, and the grant refuses it.
            const long long total = static_cast<long long>(value) + bonus;
            order.reward(Grant::GrantPremium, total > INT_MAX ? INT_MAX : static_cast<int>(total));
            text = appendLine(text, Tool::getString("GOLD_STR"), value);
            if (bonus > 0) text = appendLine(text, Tool::getString("FRIST_GOLD_STR"), bonus);
        } else if (kind == Item) {
            auto goods = npcGoodsInfoMap.find(value);
            // An id without a template adds neither goods nor a line, so the text names just what
            // the order holds.
            if (goods == npcGoodsInfoMap.end()) continue;
            order.reward(Grant::GrantItem, value);
            text = appendName(text, goods->second.name);
        } else if (kind == Hero) {
            const NPC_INFO* hero = Game_Unpack::getNPCInfo(value);
            if (!hero) continue;
            order.reward(Grant::GrantHero, value);
            text = appendName(text, hero->name);
        }
    }
    if (message) *message = text;
    return order;
}
