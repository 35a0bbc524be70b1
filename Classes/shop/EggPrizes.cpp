/*
 * Turns an egg answer's prize list into checked records, and those records into a grant order, a
 * picture name or an analytics name. read() is all or nothing: the first bad entry leaves a
 * refusal text and an empty list, so grantOrder() on a refused result credits nothing. Goods are
 * looked up in npcGoodsInfoMap, which has to hold the item templates before an order or a picture
 * is asked for.
 */
#include "shop/EggPrizes.h"

#include "data/GameGlobal.h"
#include "data/TextFormat.h"
#include "engine/JsonReader.h"
#include "shop/ReplyFields.h"

namespace {
namespace Grant = Game_Unpack;

bool knownTemplate(int id) { return npcGoodsInfoMap.find(id) != npcGoodsInfoMap.end(); }
}

EggPrizes EggPrizes::read(const engine::JsonValue* list) {
    EggPrizes out;
    if (!list) return out;
    if (!list->IsArray()) {
        out.refusal_ = "the prizes are not a list";
        return out;
    }
    for (const engine::JsonValue* entry : engine::JsonReader::elements(*list)) {
        Prize p;
        if (!entry->IsObject() || !ReplyFields::readInt(*entry, "type", 0, &p.type) ||
            !ReplyFields::readInt(*entry, "id", 0, &p.id) || !ReplyFields::readInt(*entry, "num", 0, &p.num)) {
            out.refusal_ = "a prize of the wrong kind";
            // Entries accepted before the bad one go too, so a refused list is not credited in
            // part.
            out.prizes_.clear();
            return out;
        }
        if (p.num < 0) {
            out.refusal_ = "a negative count";
            out.prizes_.clear();
            return out;
        }
        out.prizes_.push_back(p);
    }
    return out;
}

Game_Unpack::GrantOrder EggPrizes::grantOrder() const {
    Grant::GrantOrder order("egg prizes");
    // More items than a grant may hold refuse it: the loop ends one past the bound.
    const long long itemsMax = static_cast<long long>(Grant::grantBounds().entries) + 1;
    long long items = 0;
    for (const Prize& p : prizes_) {
        if (p.type == Coins) order.reward(Grant::GrantCoins, p.num);
        if (p.type == Premium) order.reward(Grant::GrantPremium, p.num);
        if (p.type != Goods || !knownTemplate(p.id)) continue;
        // The item count runs across the whole list, not per prize. With a bound of 50, prizes of
        // 30 and 40 goods add 30 and then 21 entries; those 51 are enough to have the order
        // refused without looping through a huge num.
        for (int i = 0; i < p.num && items < itemsMax; ++i, ++items) order.reward(Grant::GrantItem, p.id);
    }
    return order;
}

std::string EggPrizes::iconOf(const Prize& p) {
    switch (p.type) {
    case Coins: return "gItem_tb_money";
    case Premium: return "gItem_tb_gold";
    case Goods: {
        auto it = npcGoodsInfoMap.find(p.id);
        return it == npcGoodsInfoMap.end() ? std::string() : TextFormat::format("gItem_tb_%i", {it->second.pid});
    }
    case 3:
    case 5:
    case 6: return "gItem_tb_null";
    case Stamina: return "gItem_tb_tlz";
    }
    return std::string();
}

std::string EggPrizes::analyticsName(const Prize& p) {
    switch (p.type) {
    case Coins: return "Coin";
    case Premium: return "Jade";
    case Goods: return TextFormat::format("zb_id_%i", {p.id});
    }
    return std::string();
}
