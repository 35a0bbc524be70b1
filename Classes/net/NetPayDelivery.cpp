/*
 * Turns pay records in state 0 into goods, one transaction per record. deliverPending picks the
 * records and deliverOne runs each: it marks a copy, lets giveGoods write the goods, and commits.
 * While goods are given, everything for the screen is only noted in a Shown; after the commit show
 * plays it and the reports go out. If the commit fails, MemoryBefore puts the changed globals back
 * and the record keeps state 0, so a later call finds it again.
 */
#include "net/NetPayDelivery.h"

#include "globals/GlobalReset.h"
#include "log/PlatformLog.h"
#include "data/DBTool.h"
#include "data/DBTransaction.h"
#include "data/GameGlobal.h"
#include "data/Game_Unpack.h"
#include "net/OfferPopups.h"
#include "net/ToolBridge.h"
#include "net/UI_Net_Main_Thread.h"
#include "tool/Tool.h"

#include <initializer_list>
#include <set>

namespace {

const char* const kTag = "NetPayDelivery";
const char* const kFrameOk = "tb_ts_pay_ok.png";
constexpr float kOkHold = 1.2f;

enum Kind { Coins = 0, Premium = 1, PackSmall = 2, PackBig = 3, StaminaCap = 4, BattleSlot = 5, MonthCard = 7, PackNoble = 8 };
enum PlateKind { PlateCoins = 0, PlatePremium = 1, PlateGoods = 2, PlateHero = 3, PlateStaminaCap = 5, PlateSlot = 6 };

// What a gift pack gives the first time.
struct GiftPack {
    // Compared with the kind of the bought product in giftPackOf.
    int kind;
    // The setting that tells whether this pack was given before: 0 means not yet, and giveGiftPack
    // sets it to 1.
    int USER_SETTING::*flag;
    int heroId;
    std::initializer_list<int> goods;
    int coins;
    int premium;
};

// The first PackSmall, for example, gives its hero, goods 100 and 101 and 18888 coins, but no
// premium.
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
        // Being listed is not enough: the entry must also be marked owned.
        if (hero.id == id && hero.owned) return true;
    }
    return false;
}

void plate(NetPayDelivery::Shown& shown, int kind, int value, bool first = false, bool newYear = false) {
    shown.plates.push_back(NetPayDelivery::Plate{kind, value, first, newYear});
}

// The records the data-layer calls of a delivery change in memory, put back
// when its transaction does not commit.
class MemoryBefore {
public:
    MemoryBefore() : money_(game_pc.money), gold_(game_pc.gold), setting_(userSetting), goods_(userGoodsList.size()) {}
    void restore() const {
        game_pc.money = money_;
        game_pc.gold = gold_;
        userSetting = setting_;
        // Goods are undone by cutting the list to its old length, so only entries appended at the
        // end are taken back. New code in a delivery that changes other globals must save and
        // restore them here too.
        if (userGoodsList.size() > goods_) userGoodsList.resize(goods_);
    }

private:
    int money_;
    int gold_;
    USER_SETTING setting_;
    size_t goods_;
};

// Records whose failed delivery was logged: each is logged once.
std::set<int64_t>& loggedFailures() {
    static std::set<int64_t> ids;
    return ids;
}

ZAMO_RESET_WITH(ids, [] { loggedFailures().clear(); });

} // namespace

bool NetPayDelivery::deliverPending(UI_Net_Main_Thread& worker) {
    bool delivered = false;
    int tried = 0;
    for (auto& entry : userNetPayInfoMap) {
        if (tried >= kMaxPerFrame) break;  // the rest waits for the next frames
        USER_NET_PAY_INFO& record = entry.second;
        // Only state 0 is undelivered; skipping the rest keeps goods from being given twice.
        if (record.state != 0) continue;
        const PAY_INFO* product = Game_Unpack::getPayInfo(record.bidx);
        if (!product) continue;  // kept for a build that knows the product
        // Counted before the outcome is known, so failed tries use up the frame's limit as well.
        // With a limit of 10, 25 deliverable records take three calls.
        ++tried;
        if (deliverOne(worker, record, *product, !delivered)) delivered = true;
    }
    return delivered;
}

bool NetPayDelivery::deliverOne(UI_Net_Main_Thread& worker, USER_NET_PAY_INFO& record, const PAY_INFO& product,
                                bool firstThisFrame) {
    if (!userDB) return false;
    // Read before the record itself counts as a delivered purchase.
    const bool firstPremium = Game_Unpack::getUserPayRmb(Premium) <= 0;
    const MemoryBefore before;
    // The mark goes on a copy, so the live record stays undelivered until the commit has
    // succeeded.
    USER_NET_PAY_INFO marked = record;
    Shown shown;
    bool stored = false;
    {
        // The inner block destroys the transaction before the memory is restored or anything is
        // shown.
        DBTransaction tx(*userDB);
        // The mark is written first: if that fails, no goods are given and stored stays false.
        if (tx.active() && Game_Unpack::setUserNetPayDelivered(marked)) {
            giveGoods(shown, record, product, firstPremium);
            stored = tx.commit();
        }
    }
    if (!stored) {
        before.restore();
        // insert reports true only for an id not yet in the set, which limits the log to one line
        // per record.
        if (loggedFailures().insert(record.id).second)
            PLOG_E(kTag, "a pay record of product %i cannot be saved as delivered; it is tried again quietly",
                   record.bidx);
        return false;
    }
    // Keeps the set down to records that are still failing.
    loggedFailures().erase(record.id);
    record = marked;
    if (firstThisFrame) worker.addSend(kFrameOk, nullptr, kOkHold);
    reportPurchase(product);
    show(worker, shown);
    reportPayEvent();
    return true;
}

void NetPayDelivery::show(UI_Net_Main_Thread& worker, const Shown& shown) {
    if (shown.offerBought) {
        // Looked up again by id, as only the id was kept. This brings memory in line with the row
        // premiumBase wrote inside the transaction.
        if (USER_CX_P_INFO* offer = Game_Unpack::getUserCXPInfoById(shown.boughtOfferId)) offer->state = 3;
        netTimeConfigInfo.promotionElapsed = netTimeConfigInfo.promotionInterval;
    }
    if (shown.closePromotion) OfferPopups::closePromotionWithOffer();
    if (shown.closeGiftPack) OfferPopups::closeGiftPack(shown.giftPackPayId);
    if (shown.closeMonthCard) OfferPopups::closeMonthCard();
    for (const Plate& p : shown.plates) worker.addPaySend(p.kind, p.value, p.firstPurchaseBonus, p.newYearBonus);
}

void NetPayDelivery::giveGoods(Shown& shown, const USER_NET_PAY_INFO& record, const PAY_INFO& product,
                               bool firstPremium) {
    const int total = product.amount + product.bonus;
    switch (product.kind) {
    case Coins:
        Game_Unpack::updateMoney(total, true);
        plate(shown, PlateCoins, total);
        break;
    case Premium:
        givePremium(shown, record, product, firstPremium);
        break;
    case StaminaCap:
        userSetting.m_tlz += total;
        Game_Unpack::tbUserSetting();
        plate(shown, PlateStaminaCap, total);
        break;
    case BattleSlot:
        userSetting.u_in_f_n = 1;
        Game_Unpack::tbUserSetting();
        plate(shown, PlateSlot, 1);
        break;
    case PackSmall:
    case PackBig:
    case PackNoble:
        giveGiftPack(shown, record, product);
        break;
    case MonthCard:
        giveMonthCard(shown);
        break;
    default:
        break;
    }
}

int NetPayDelivery::firstPurchaseBonus(int base, bool firstPremium) {
    // The cast drops the fraction: a base of 68 gives 20, not 20.4.
    return firstPremium ? static_cast<int>(base * 0.3) : 0;
}

int NetPayDelivery::newYearBonus(int base) { return Game_Unpack::isInNewYear() ? static_cast<int>(base * 0.2) : 0; }

void NetPayDelivery::givePremium(Shown& shown, const USER_NET_PAY_INFO& record, const PAY_INFO& product,
                                 bool firstPremium) {
    // Both shares are taken from the same base and do not build on each other. A base of 68 with
    // both gives 68 + 20 + 13 = 101 in one update, shown as three plates.
    const int base = premiumBase(shown, record, product);
    const int first = firstPurchaseBonus(base, firstPremium);
    const int festive = newYearBonus(base);
    Game_Unpack::updateGold(base + first + festive, true);
    plate(shown, PlatePremium, base);
    if (first > 0) plate(shown, PlatePremium, first, true, false);
    if (festive > 0) plate(shown, PlatePremium, festive, false, true);
}

int NetPayDelivery::premiumBase(Shown& shown, const USER_NET_PAY_INFO& record, const PAY_INFO& product) {
    // Only an offer that runs now and names this product doubles it.
    USER_CX_P_INFO* offer = Game_Unpack::getUserCXPInfoForPay(record.bidx);
    // For an amount of 60 with a bonus of 8, the base is 68 without an offer and 120 with one: the
    // offer doubles the amount and replaces the bonus.
    if (!offer) return product.amount + product.bonus;
    // The offer's row takes the bought state now, its record after the commit.
    USER_CX_P_INFO bought = *offer;
    // Changed on a copy, so a failed commit leaves the offer in memory as it was.
    bought.state = 3;
    Game_Unpack::tbUserCXPInfo(&bought);
    shown.offerBought = true;
    shown.boughtOfferId = bought.id;
    shown.closePromotion = true;
    return product.amount * 2;
}

void NetPayDelivery::giveGiftPack(Shown& shown, const USER_NET_PAY_INFO& record, const PAY_INFO& product) {
    // Noted before any branch, so the popup is closed for a repeated purchase too.
    shown.closeGiftPack = true;
    shown.giftPackPayId = record.bidx;
    const GiftPack* pack = giftPackOf(product.kind);
    if (!pack) return;
    // A pack given before is paid out as premium from the product's own amount and bonus, not from
    // the table.
    if (userSetting.*pack->flag != 0) {
        const int total = product.amount + product.bonus;
        Game_Unpack::updateGold(total, true);
        plate(shown, PlatePremium, total);
        return;
    }
    // A hero the player already owns (from a mail or a code) stays as it is.
    if (!ownsHero(pack->heroId)) {
        Game_Unpack::insertUserFightNPC(pack->heroId);
        plate(shown, PlateHero, pack->heroId);
    }
    for (int gid : pack->goods) {
        Game_Unpack::insertUserGoods(gid, 0);
        plate(shown, PlateGoods, gid);
    }
    if (pack->coins > 0) {
        Game_Unpack::updateMoney(pack->coins, true);
        plate(shown, PlateCoins, pack->coins);
    }
    if (pack->premium > 0) {
        Game_Unpack::updateGold(pack->premium, true);
        plate(shown, PlatePremium, pack->premium);
    }
    // Saved in the same transaction as the goods. On failure MemoryBefore restores the whole
    // userSetting, this flag included, so the next try still counts as the first.
    userSetting.*pack->flag = 1;
    Game_Unpack::tbUserSetting();
}

void NetPayDelivery::giveMonthCard(Shown& shown) {
    shown.closeMonthCard = true;
    if (ownsHero(MONTHLY_CARD_SEND_NPC_ID)) return;
    Game_Unpack::insertUserFightNPC(MONTHLY_CARD_SEND_NPC_ID);
    plate(shown, PlateHero, MONTHLY_CARD_SEND_NPC_ID);
}

void NetPayDelivery::reportPurchase(const PAY_INFO& product) {
    // A store price of exactly 0 counts as not set and falls back to the product's own price.
    const double price = product.store_price != 0.0 ? product.store_price : static_cast<double>(product.price);
    const std::string currency = product.currency.empty() ? std::string("CNY") : product.currency;
    Tool::tbPayToTalkingData(product.name, price, currency, product.amount + product.bonus);
}

void NetPayDelivery::reportPayEvent() {
    // The last stage in the list is the fallback; the first one with kstate 1 takes its place, and
    // an empty list gives 0.
    int stageId = game_pc.userCKList.empty() ? 0 : game_pc.userCKList.back().id;
    for (const USER_CK_INFO& stage : game_pc.userCKList) {
        if (stage.kstate == 1) {
            stageId = stage.id;
            break;
        }
    }
    // Runs after the commit. A purchase count of up to 1 sends event 4, a higher one event 5.
    Tool::tbEventToTalkingData(Game_Unpack::getUserPayCount() <= 1 ? 4 : 5, stageId);
}
