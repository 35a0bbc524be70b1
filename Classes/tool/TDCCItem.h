#pragma once
// Item purchases reported to the game analytics: what was bought, how many
// and at which price (in the game's currency; 0 for a prize).
#include <string>

class TDCCItem {
public:
    TDCCItem() = delete;

    static void onPurchase(const std::string& item, int number, double price);
};
