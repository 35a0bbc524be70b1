#pragma once
// The shop's products (built in code) and the pay records the server has
// confirmed for this player (table user_net_pay).
#include <cstdint>
#include <functional>
#include <string>

#include "data/GameRecords.h"

namespace Game_Unpack {
    // The store's answer for a product: method is "getItemPriceStringbyIdx",
    // "getItemCurrencybyIdx" or "getItemShowPricebyIdx"; the empty text means
    // no answer (then the built-in fallbacks apply).
    using StoreQuery = std::function<std::string(const char* method, int payId)>;

    // The shop variant is fixed in this build: nothing to load.
    void unpackGamePayInfoType();
    // Builds the 21 products of gamePayList.
    void unpackPayInfo();
    PAY_INFO* getPayInfo(int payId);
    // Fills the store price, currency and price text of a product from the
    // store, or from the product's own built-in price when the store has none.
    void refreshPayStoreInfo(PAY_INFO& product);
    // Puts the platform store in front of the fallbacks; an empty function
    // leaves only the fallbacks.
    void setStoreQuery(StoreQuery query);

    // Stores the record (in memory also when the row could not be written);
    // true when the row was written.
    bool insertUserNetPay(USER_NET_PAY_INFO r);
    // Writes the record's row only (the caller puts it into the map); true
    // when written.
    bool writeUserNetPay(const USER_NET_PAY_INFO& r);
    // Saves state, rmb and pt; a record that becomes delivered while the
    // festival is on adds its rmb to the festival pay sum once, in the same
    // transaction. True when the record's row took the change.
    bool updateUserNetPay(USER_NET_PAY_INFO r);
    // Marks an undelivered record delivered for its product (state 1, rmb the
    // price x 100, pt the kind) and saves it. True only when the change is
    // stored, so its goods are given once; after a failed save the record
    // stays undelivered. A record whose product is unknown stays undelivered,
    // and false comes back for it and for a record delivered already.
    bool setUserNetPayDelivered(USER_NET_PAY_INFO& r);
    int64_t getUserNetPaySmallId();
    // Sum of rmb over delivered records of a pay type (negative: every type).
    int getUserPayRmb(int kind);
    int getUserPayCount();
    int getUserTodayPayNum();
} // namespace Game_Unpack
