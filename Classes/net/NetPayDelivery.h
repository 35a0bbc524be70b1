#pragma once
// Delivery of confirmed pay records: each undelivered record gives its
// product's goods by kind, shows its plates on the worker, is reported to
// analytics and is saved as delivered.
#include "GameRecords.h"

class UI_Net_Main_Thread;

class NetPayDelivery {
public:
    NetPayDelivery() = delete;

    // Delivers every undelivered record in ascending id order; true when at
    // least one of them had a product.
    static bool deliverPending(UI_Net_Main_Thread& worker);
    // Gives the goods of one product for a record (not yet marked delivered).
    static void giveGoods(UI_Net_Main_Thread& worker, const USER_NET_PAY_INFO& record, const PAY_INFO& product);

    // Shares of a premium purchase on top of its base.
    static int firstPurchaseBonus(int base);
    static int newYearBonus(int base);

private:
    static void givePremium(UI_Net_Main_Thread& worker, const USER_NET_PAY_INFO& record, const PAY_INFO& product);
    static int premiumBase(const USER_NET_PAY_INFO& record, const PAY_INFO& product);
    static void giveGiftPack(UI_Net_Main_Thread& worker, const USER_NET_PAY_INFO& record, const PAY_INFO& product);
    static void giveMonthCard(UI_Net_Main_Thread& worker);
    static void reportPurchase(const PAY_INFO& product);
    static void reportPayEvent();
};
