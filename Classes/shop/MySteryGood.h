#pragma once
// One offer of the mystery merchant's shelf, as a list reply describes it.
#include "engine/JsonDocument.h"

struct MySteryGood {
    int discount = 100;      // percent of the list price; 100: not discounted
    int discountprice = 0;   // the price asked
    int price = 0;           // the list price
    int pricetype = 1;       // 1 premium currency, 0 coins
    int productid = 100;     // item template id
    int productnum = 1;      // quantity shown
    int producttype = 3;     // 0 a stack of coins, else one item
    int status = 1;          // 1 on sale, else sold out

    // The offer of a list element; a member that is missing or not a whole
    // number keeps its default.
    static MySteryGood read(const engine::JsonValue& element);

    bool onSale() const { return status == 1; }
    // The price the player pays: the discounted one when discounted.
    int askedPrice() const { return discount == 100 ? price : discountprice; }
};
