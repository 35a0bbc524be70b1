#pragma once
// Delivery of confirmed pay records. Each undelivered record of a known
// product is delivered in one user-database transaction: its goods and its
// delivered mark are written together, so a failed write gives nothing and
// marks nothing. Memory follows the commit: what the data-layer calls changed
// is put back when the commit fails, and the record's state, the plates, the
// popups and the analytics reports happen only once it succeeded. A record
// that cannot be saved is logged once and tried again quietly on later
// frames. A record of a product this build does not know stays undelivered,
// so a paid order is never closed with nothing given. At most
// kMaxPerFrame records are tried in one frame.
#include "data/GameRecords.h"

#include <vector>

class UI_Net_Main_Thread;

class NetPayDelivery {
public:
    NetPayDelivery() = delete;

    static constexpr int kMaxPerFrame = 10;

    // A notice plate of a delivery (UI_Net_Main_Thread::addPaySend).
    struct Plate {
        int kind;
        int value;
        bool firstPurchaseBonus;
        bool newYearBonus;
    };
    // What a delivery shows and does on screen once it is stored.
    struct Shown {
        std::vector<Plate> plates;
        bool closeGiftPack = false;  // when it sells giftPackPayId
        int giftPackPayId = 0;
        bool closePromotion = false;
        bool closeMonthCard = false;
        bool offerBought = false;  // the promotion offer boughtOfferId became bought
        int64_t boughtOfferId = 0;
    };

    // Delivers the undelivered records of known products in ascending id
    // order; true when at least one was delivered.
    static bool deliverPending(UI_Net_Main_Thread& worker);
    // Writes the goods of one product for a record (inside the caller's
    // transaction) and notes what to show. firstPremium: no premium purchase
    // was delivered before this record.
    static void giveGoods(Shown& shown, const USER_NET_PAY_INFO& record, const PAY_INFO& product, bool firstPremium);

    // Shares of a premium purchase on top of its base.
    static int firstPurchaseBonus(int base, bool firstPremium);
    static int newYearBonus(int base);

private:
    static bool deliverOne(UI_Net_Main_Thread& worker, USER_NET_PAY_INFO& record, const PAY_INFO& product,
                           bool firstThisFrame);
    static void show(UI_Net_Main_Thread& worker, const Shown& shown);
    static void givePremium(Shown& shown, const USER_NET_PAY_INFO& record, const PAY_INFO& product, bool firstPremium);
    static int premiumBase(Shown& shown, const USER_NET_PAY_INFO& record, const PAY_INFO& product);
    static void giveGiftPack(Shown& shown, const USER_NET_PAY_INFO& record, const PAY_INFO& product);
    static void giveMonthCard(Shown& shown);
    static void reportPurchase(const PAY_INFO& product);
    static void reportPayEvent();
};
