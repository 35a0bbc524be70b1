/*
 * Turns Adjust calls into entries of an in-memory record, arguments written as text, and ties the
 * emptying of that record to the global reset.
 */
#include "sdk/AdjustRecorder.h"
#include "globals/GlobalReset.h"

namespace sdk {

AdjustRecorder& AdjustRecorder::standIn() {
    static AdjustRecorder instance;
    return instance;
}

ZAMO_RESET_WITH(instance, [] { AdjustRecorder::standIn().reset(); });

void AdjustRecorder::recordEvent(const std::string& token) { record_.add("recordEvent", {token}); }

void AdjustRecorder::recordRevenue(const std::string& currency, float price, const std::string& orderId) {
    // The float overload writes 4.99f as 4.99 rather than as its longer double value.
    record_.add("recordRevenue", {currency, CallRecord::number(price), orderId});
}

} // namespace sdk
