/*
 * Passes item purchases on to the current analytics service unchanged.
 */
#include "tool/TDCCItem.h"

#include "sdk/AnalyticsService.h"

void TDCCItem::onPurchase(const std::string& item, int number, double price) {
    sdk::AnalyticsService::current().itemPurchase(item, number, price);
}
