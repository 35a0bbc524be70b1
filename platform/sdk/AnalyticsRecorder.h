#pragma once
// The analytics stand-in: records every call in order. Arguments are kept in
// memory for tests and never logged (account names are account codes).
#include "sdk/AnalyticsService.h"
#include "sdk/CallRecord.h"

#include <mutex>

namespace sdk {

class AnalyticsRecorder : public AnalyticsService {
public:
    static AnalyticsRecorder& standIn();

    void setAccount(const std::string& accountId) override;
    void setAccountName(const std::string& name) override;
    void setAccountType(int type) override;
    void setGameServer(const std::string& server) override;
    void setLevel(int level) override;
    void missionBegin(const std::string& missionId) override;
    void missionCompleted(const std::string& missionId) override;
    void missionFailed(const std::string& missionId, const std::string& cause) override;
    void chargeRequest(const std::string& orderId, const std::string& productName, double price,
                       const std::string& currency, double virtualAmount, const std::string& paymentType) override;
    void chargeSuccess(const std::string& orderId) override;
    void itemPurchase(const std::string& item, int number, double price) override;
    // Recorded as event(name, key=value, ...) in key order.
    void event(const std::string& name, const std::map<std::string, std::string>& params) override;
    std::string deviceId() override;

    void setDeviceId(const std::string& id);

    std::vector<SdkCall> calls() const { return record_.calls(); }
    std::vector<std::string> texts() const { return record_.texts(); }
    // Forgets the records and the device id.
    void reset();

private:
    void add(const std::string& op, const std::vector<std::string>& args);

    CallRecord record_;
    mutable std::mutex mutex_;
    std::string deviceId_;
};

} // namespace sdk
