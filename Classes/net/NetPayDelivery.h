#pragma once
// Delivery of confirmed pay records: each undelivered record is first saved
// as delivered, and only then gives its product's goods by kind, shows its
// plates on the worker and is reported to analytics. A record whose delivered
// state cannot be stored gives nothing (it is tried again on a later frame),
// so goods are never given twice; a record of a product this build does not
// know stays undelivered, so a paid order is never closed with nothing given.
#include "data/GameRecords.h"

class UI_Net_Main_Thread;

class NetPayDelivery {
public:
    NetPayDelivery() = delete;

    // Delivers every undelivered record of a known product in ascending id
    // order; true when at least one was delivered.
    static bool deliverPending(UI_Net_Main_Thread& worker);
    // Gives the goods of one product for a record. firstPremium: no premium
    // purchase was delivered before this record.
    static void giveGoods(UI_Net_Main_Thread& worker, const USER_NET_PAY_INFO& record, const PAY_INFO& product,
                          bool firstPremium);

    // Shares of a premium purchase on top of its base.
    static int firstPurchaseBonus(int base, bool firstPremium);
    static int newYearBonus(int base);

private:
    static void givePremium(UI_Net_Main_Thread& worker, const USER_NET_PAY_INFO& record, const PAY_INFO& product,
                            bool firstPremium);
    static int premiumBase(const USER_NET_PAY_INFO& record, const PAY_INFO& product);
    static void giveGiftPack(UI_Net_Main_Thread& worker, const USER_NET_PAY_INFO& record, const PAY_INFO& product);
    static void giveMonthCard(UI_Net_Main_Thread& worker);
    static void reportPurchase(const PAY_INFO& product);
    static void reportPayEvent();
};
