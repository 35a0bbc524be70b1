/*
 * Writes analytics calls to an in-memory record and answers deviceId() itself. The service methods
 * turn their arguments into text and go through add(), which logs the operation name and appends
 * the entry. The mutex here guards just the device id; the record locks itself.
 */
#include "sdk/AnalyticsRecorder.h"

#include "globals/GlobalReset.h"
#include "log/PlatformLog.h"

namespace sdk {

namespace {
const char* const kDefaultDeviceId = "analytics-standin-device";
}

AnalyticsRecorder& AnalyticsRecorder::standIn() {
    static AnalyticsRecorder instance;
    return instance;
}

ZAMO_RESET_WITH(instance, [] { AnalyticsRecorder::standIn().reset(); });

void AnalyticsRecorder::add(const std::string& op, const std::vector<std::string>& args) {
    // Logs op without args, so account ids, names and order ids stay out of this log line.
    PLOG_D("analytics", "%s", op.c_str());
    record_.add(op, args);
}

void AnalyticsRecorder::setAccount(const std::string& accountId) { add("setAccount", {accountId}); }

void AnalyticsRecorder::setAccountName(const std::string& name) { add("setAccountName", {name}); }

void AnalyticsRecorder::setAccountType(int type) { add("setAccountType", {CallRecord::number(type)}); }

void AnalyticsRecorder::setGameServer(const std::string& server) { add("setGameServer", {server}); }

void AnalyticsRecorder::setLevel(int level) { add("setLevel", {CallRecord::number(level)}); }

void AnalyticsRecorder::missionBegin(const std::string& missionId) { add("missionBegin", {missionId}); }

void AnalyticsRecorder::missionCompleted(const std::string& missionId) { add("missionCompleted", {missionId}); }

void AnalyticsRecorder::missionFailed(const std::string& missionId, const std::string& cause) {
    add("missionFailed", {missionId, cause});
}

void AnalyticsRecorder::chargeRequest(const std::string& orderId, const std::string& productName, double price,
                                      const std::string& currency, double virtualAmount,
                                      const std::string& paymentType) {
    // Numbers are written as the shortest text that reads back the same, so a price of 6.0 is
    // recorded as 6.
    add("chargeRequest", {orderId, productName, CallRecord::number(price), currency,
                          CallRecord::number(virtualAmount), paymentType});
}

void AnalyticsRecorder::chargeSuccess(const std::string& orderId) { add("chargeSuccess", {orderId}); }

void AnalyticsRecorder::itemPurchase(const std::string& item, int number, double price) {
    add("itemPurchase", {item, CallRecord::number(number), CallRecord::number(price)});
}

void AnalyticsRecorder::event(const std::string& name, const std::map<std::string, std::string>& params) {
    // The name comes first, then the pairs in the map's key order, whatever order they were
    // inserted in: "buy" with b=2 and a=1 is recorded as event(buy, a=1, b=2).
    std::vector<std::string> args{name};
    for (const auto& kv : params) args.push_back(kv.first + "=" + kv.second);
    add("event", args);
}

std::string AnalyticsRecorder::deviceId() {
    add("deviceId", {});
    std::lock_guard<std::mutex> lock(mutex_);
    // An empty deviceId_ means that none is set, so the caller still gets a usable id.
    return deviceId_.empty() ? kDefaultDeviceId : deviceId_;
}

void AnalyticsRecorder::setDeviceId(const std::string& id) {
    std::lock_guard<std::mutex> lock(mutex_);
    deviceId_ = id;
}

void AnalyticsRecorder::reset() {
    record_.clear();
    // setDeviceId takes mutex_ itself, so reset must not hold it here.
    setDeviceId("");
}

} // namespace sdk
