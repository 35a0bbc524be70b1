/*
 * Reads a merchant shop reply, either a paid refresh or a purchase, and turns it into one grant
 * order. Both forms share readCharge() for the price; a purchase goes on to its product only when
 * that succeeded. Reading stops at the first problem and leaves its text in refusal_, which
 * grantOrder() does not look at, so the caller has to test for a refusal first.
 */
#include "shop/MerchantAnswer.h"

#include "data/Game_Unpack.h"
#include "shop/ReplyFields.h"

namespace {
namespace Grant = Game_Unpack;
}

bool MerchantAnswer::readCharge(const engine::JsonValue& child) {
    if (!child.IsObject()) {
        refusal_ = "the answer is not an object";
        return false;
    }
    if (!ReplyFields::readInt(child, "price", 0, &price_) || !ReplyFields::readInt(child, "pricetype", 1, &pricetype_)) {
        refusal_ = "a member of the wrong kind";
        return false;
    }
    if (pricetype_ != 0 && pricetype_ != 1) {
        refusal_ = "an unknown price type";
        return false;
    }
    if (price_ < 0) {
        refusal_ = "a negative price";
        return false;
    }
    return true;
}

MerchantAnswer MerchantAnswer::refresh(const engine::JsonValue& child) {
    MerchantAnswer a;
    a.readCharge(child);
    return a;
}

MerchantAnswer MerchantAnswer::purchase(const engine::JsonValue& child) {
    MerchantAnswer a;
    a.isPurchase_ = true;
    if (!a.readCharge(child)) return a;
    if (!ReplyFields::readInt(child, "idx", 0, &a.idx_) ||
        !ReplyFields::readInt(child, "producttype", 3, &a.producttype_) ||
        !ReplyFields::readInt(child, "productid", 100, &a.productid_) ||
        !ReplyFields::readInt(child, "num", 0, &a.num_)) {
        a.refusal_ = "a member of the wrong kind";
        return a;
    }
    // Coins are bounded by the grant; an item is one item, its count a
    // whole number of grant entries at most.
    const int entries = Game_Unpack::grantBounds().entries;
    // A count of 0 is refused for both kinds. A coin count above the entry bound passes here and
    // is left to the grant's own limit.
    if (a.num_ < 1 || (!a.givesCoins() && a.num_ > entries)) a.refusal_ = "a count outside its bounds";
    return a;
}

Game_Unpack::GrantOrder MerchantAnswer::grantOrder(const std::string& source) const {
    Grant::GrantOrder order(source);
    // The reward's number means an amount for coins but a template id for an item. Reward and
    // price go into the same order, while a refresh carries the price alone.
    if (isPurchase_) order.reward(givesCoins() ? Grant::GrantCoins : Grant::GrantItem, givesCoins() ? num_ : productid_);
    order.charge(pricetype_ == 1 ? Grant::GrantPremium : Grant::GrantCoins, price_);
    return order;
}
