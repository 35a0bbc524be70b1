#include "net/NetPayDelivery.h"

#include "data/GameGlobal.h"
#include "data/Game_Unpack.h"
#include "tool/Tool.h"
#include "net/ToolBridge.h"
#include "net/OfferPopups.h"
#include "net/UI_Net_Main_Thread.h"

#include <initializer_list>

namespace {

const char* const kFrameOk = "tb_ts_pay_ok.png";
constexpr float kOkHold = 1.2f;

enum Kind { Coins = 0, Premium = 1, PackSmall = 2, PackBig = 3, StaminaCap = 4, BattleSlot = 5, MonthCard = 7, PackNoble = 8 };
enum Plate { PlateCoins = 0, PlatePremium = 1, PlateGoods = 2, PlateHero = 3, PlateStaminaCap = 5, PlateSlot = 6 };

// What a gift pack gives the first time.
struct GiftPack {
    int kind;
    int USER_SETTING::*flag;
    int heroId;
    std::initializer_list<int> goods;
    int coins;
    int premium;
};

const GiftPack kGiftPacks[] = {
    {PackSmall, &USER_SETTING::pay_s_lb, CZLB_SEND_NPC_ID, {100, 101}, 18888, 0},
    {PackBig, &USER_SETTING::pay_b_lb, HHLB_SEND_NPC_ID, {98, 99}, 0, 200},
    {PackNoble, &USER_SETTING::pay_zg_lb, ZGDLB_SEND_NPC_ID, {81, 96, 123}, 0, 366},
};

const GiftPack* giftPackOf(int kind) {
    for (const GiftPack& pack : kGiftPacks) {
        if (pack.kind == kind) return &pack;
    }
    return nullptr;
}

bool ownsHero(int id) {
    for (const FIGHT_NPC_INFO& hero : Game_Unpack::unpackFightNPCInfoList(1, 0)) {
        if (hero.id == id && hero.owned) return true;
    }
    return false;
}

} // namespace

bool NetPayDelivery::deliverPending(UI_Net_Main_Thread& worker) {
    bool delivered = false;
    for (auto& entry : userNetPayInfoMap) {
        USER_NET_PAY_INFO& record = entry.second;
        if (record.state != 0) continue;
        const PAY_INFO* product = Game_Unpack::getPayInfo(record.bidx);
        if (!product) continue;  // kept for a build that knows the product
        // Read before the record itself counts as a delivered purchase.
        const bool firstPremium = Game_Unpack::getUserPayRmb(Premium) <= 0;
        if (!Game_Unpack::setUserNetPayDelivered(record)) continue;
        if (!delivered) worker.addSend(kFrameOk, nullptr, kOkHold);
        delivered = true;
        reportPurchase(*product);
        giveGoods(worker, record, *product, firstPremium);
        reportPayEvent();
    }
    return delivered;
}

void NetPayDelivery::giveGoods(UI_Net_Main_Thread& worker, const USER_NET_PAY_INFO& record, const PAY_INFO& product,
                               bool firstPremium) {
    const int total = product.amount + product.bonus;
    switch (product.kind) {
    case Coins:
        Game_Unpack::updateMoney(total, true);
        worker.addPaySend(PlateCoins, total, false, false);
        break;
    case Premium:
        givePremium(worker, record, product, firstPremium);
        break;
    case StaminaCap:
        userSetting.m_tlz += total;
        Game_Unpack::tbUserSetting();
        worker.addPaySend(PlateStaminaCap, total, false, false);
        break;
    case BattleSlot:
        userSetting.u_in_f_n = 1;
        Game_Unpack::tbUserSetting();
        worker.addPaySend(PlateSlot, 1, false, false);
        break;
    case PackSmall:
    case PackBig:
    case PackNoble:
        giveGiftPack(worker, record, product);
        break;
    case MonthCard:
        giveMonthCard(worker);
        break;
    default:
        break;
    }
}

int NetPayDelivery::firstPurchaseBonus(int base, bool firstPremium) {
    return firstPremium ? static_cast<int>(base * 0.3) : 0;
}

int NetPayDelivery::newYearBonus(int base) { return Game_Unpack::isInNewYear() ? static_cast<int>(base * 0.2) : 0; }

void NetPayDelivery::givePremium(UI_Net_Main_Thread& worker, const USER_NET_PAY_INFO& record, const PAY_INFO& product,
                                 bool firstPremium) {
    const int base = premiumBase(record, product);
    const int first = firstPurchaseBonus(base, firstPremium);
    const int festive = newYearBonus(base);
    Game_Unpack::updateGold(base + first + festive, true);
    worker.addPaySend(PlatePremium, base, false, false);
    if (first > 0) worker.addPaySend(PlatePremium, first, true, false);
    if (festive > 0) worker.addPaySend(PlatePremium, festive, false, true);
}

int NetPayDelivery::premiumBase(const USER_NET_PAY_INFO& record, const PAY_INFO& product) {
    // Only an offer that runs now and names this product doubles it.
    USER_CX_P_INFO* offer = Game_Unpack::getUserCXPInfoForPay(record.bidx);
    if (!offer) return product.amount + product.bonus;
    offer->state = 3;
    Game_Unpack::tbUserCXPInfo(offer);
    netTimeConfigInfo.promotionElapsed = netTimeConfigInfo.promotionInterval;
    OfferPopups::closePromotionWithOffer();
    return product.amount * 2;
}

void NetPayDelivery::giveGiftPack(UI_Net_Main_Thread& worker, const USER_NET_PAY_INFO& record, const PAY_INFO& product) {
    OfferPopups::closeGiftPack(record.bidx);
    const GiftPack* pack = giftPackOf(product.kind);
    if (!pack) return;
    if (userSetting.*pack->flag != 0) {
        const int total = product.amount + product.bonus;
        Game_Unpack::updateGold(total, true);
        worker.addPaySend(PlatePremium, total, false, false);
        return;
    }
    Game_Unpack::insertUserFightNPC(pack->heroId);
    worker.addPaySend(PlateHero, pack->heroId, false, false);
    for (int gid : pack->goods) {
        Game_Unpack::insertUserGoods(gid, 0);
        worker.addPaySend(PlateGoods, gid, false, false);
    }
    if (pack->coins > 0) {
        Game_Unpack::updateMoney(pack->coins, true);
        worker.addPaySend(PlateCoins, pack->coins, false, false);
    }
    if (pack->premium > 0) {
        Game_Unpack::updateGold(pack->premium, true);
        worker.addPaySend(PlatePremium, pack->premium, false, false);
    }
    userSetting.*pack->flag = 1;
    Game_Unpack::tbUserSetting();
}

void NetPayDelivery::giveMonthCard(UI_Net_Main_Thread& worker) {
    OfferPopups::closeMonthCard();
    if (ownsHero(MONTHLY_CARD_SEND_NPC_ID)) return;
    Game_Unpack::insertUserFightNPC(MONTHLY_CARD_SEND_NPC_ID);
    worker.addPaySend(PlateHero, MONTHLY_CARD_SEND_NPC_ID, false, false);
}

void NetPayDelivery::reportPurchase(const PAY_INFO& product) {
    const double price = product.store_price != 0.0 ? product.store_price : static_cast<double>(product.price);
    const std::string currency = product.currency.empty() ? std::string("CNY") : product.currency;
    Tool::tbPayToTalkingData(product.name, price, currency, product.amount + product.bonus);
}

void NetPayDelivery::reportPayEvent() {
    int stageId = game_pc.userCKList.empty() ? 0 : game_pc.userCKList.back().id;
    for (const USER_CK_INFO& stage : game_pc.userCKList) {
        if (stage.kstate == 1) {
            stageId = stage.id;
            break;
        }
    }
    Tool::tbEventToTalkingData(Game_Unpack::getUserPayCount() <= 1 ? 4 : 5, stageId);
}
