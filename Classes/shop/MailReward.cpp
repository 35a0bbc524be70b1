/*
 * Resolves a mail's kind and number once, in the constructor, into a grant kind and a display
 * name. grantable(), addTo() and line() then work from that stored result, so later changes to the
 * mail record do not reach this object. An unknown reward adds nothing to an order and shows no
 * line.
 */
#include "shop/MailReward.h"

#include "data/GameGlobal.h"
#include "data/Game_Unpack.h"
#include "data/TextFormat.h"
#include "tool/Tool.h"

namespace {

constexpr int kPlayerCamp = 1;

const char* currencyWord(int kind) {
    switch (kind) {
    case MailReward::Coins: return "MONEY_STR";
    case MailReward::Premium: return "GOLD_STR";
    default: return "TLZ_STR";
    }
}

} // namespace

MailReward::MailReward(const USER_YJ_INFO& mail) : kind_(mail.btype), value_(mail.bnum) {
    switch (kind_) {
    case Coins:
    case Premium:
    case Stamina:
        known_ = true;
        grantKind_ = kind_ == Coins ? Game_Unpack::GrantCoins
                                    : kind_ == Premium ? Game_Unpack::GrantPremium : Game_Unpack::GrantStamina;
        name_ = Tool::getString(currencyWord(kind_));
        break;
    case Item: {
        auto it = npcGoodsInfoMap.find(value_);
        // Leaving here keeps known_ false, which is what makes addTo() and grantable() turn the
        // reward down.
        if (it == npcGoodsInfoMap.end()) break;
        known_ = true;
        grantKind_ = Game_Unpack::GrantItem;
        const std::string quality = Tool::getString(TextFormat::format("TS_GOODS_PZ_%i", {it->second.pz}).c_str());
        name_ = TextFormat::format("%s(%s)", {it->second.name, quality});
        break;
    }
    case Hero: {
        NPC_INFO* hero = Game_Unpack::getNPCInfo(value_);
        if (!hero || hero->camp != kPlayerCamp) break;
        known_ = true;
        grantKind_ = Game_Unpack::GrantHero;
        name_ = hero->name;
        break;
    }
    default:
        break;
    }
}

bool MailReward::grantable() const {
    if (!known_) return false;
    // A trial order built just for the check, so the shown line and the real grant follow the same
    // rules; an empty text from checkGrant() counts as acceptance.
    Game_Unpack::GrantOrder order("mail");
    addTo(order);
    return Game_Unpack::checkGrant(order).empty();
}

void MailReward::addTo(Game_Unpack::GrantOrder& order) const {
    if (known_) order.reward(grantKind_, value_);
}

std::string MailReward::line(bool firstOpening) const {
    if (!grantable()) return std::string();
    // For an item or hero value_ is an id, not an amount: coins with value 500 show "+500", an
    // item of template 500 shows "+1".
    const bool single = kind_ == Item || kind_ == Hero;
    const std::string amount = single ? std::string("+1") : TextFormat::format("+%i", {value_});
    return (firstOpening ? std::string() : Tool::getString("STR_YILINGQU")) + name_ + amount;
}
