#pragma once
// What one answer of the mystery merchant gives or takes, read strictly from
// its reply child: a purchase (child 133: the goods of one slot and their
// price) or a refresh (child 132: its price). A member of the wrong kind, a
// price type other than 0 (coins) or 1 (premium currency), a negative price
// or a purchase count outside 1 and its bound refuse the whole answer; the
// grant then bounds the amounts and checks the item template.
#include <string>

#include "engine/JsonDocument.h"
#include "data/Unpack_Grant.h"

class MerchantAnswer {
public:
    static constexpr int kCoins = 0;  // producttype and pricetype 0

    static MerchantAnswer purchase(const engine::JsonValue& child);
    static MerchantAnswer refresh(const engine::JsonValue& child);

    bool refused() const { return !refusal_.empty(); }
    const std::string& refusal() const { return refusal_; }
    int idx() const { return idx_; }
    int producttype() const { return producttype_; }
    int productid() const { return productid_; }
    int num() const { return num_; }
    int price() const { return price_; }
    int pricetype() const { return pricetype_; }
    bool givesCoins() const { return producttype_ == kCoins; }

    // The goods (purchase) and the charge as one grant.
    Game_Unpack::GrantOrder grantOrder(const std::string& source) const;

private:
    bool readCharge(const engine::JsonValue& child);

    std::string refusal_;
    bool isPurchase_ = false;
    int idx_ = 0;
    int producttype_ = 3;
    int productid_ = 100;
    int num_ = 0;
    int price_ = 0;
    int pricetype_ = 1;
};
