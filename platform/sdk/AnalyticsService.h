#pragma once
// The game analytics service: account, missions, virtual currency, item
// purchases and custom events. current() is the service in use; without one
// set it is the recording stand-in.
#include <map>
#include <string>

namespace sdk {

class AnalyticsService {
public:
    virtual ~AnalyticsService() = default;

    virtual void setAccount(const std::string& accountId) = 0;
    virtual void setAccountName(const std::string& name) = 0;
    virtual void setAccountType(int type) = 0;
    virtual void setGameServer(const std::string& server) = 0;
    virtual void setLevel(int level) = 0;

    virtual void missionBegin(const std::string& missionId) = 0;
    virtual void missionCompleted(const std::string& missionId) = 0;
    virtual void missionFailed(const std::string& missionId, const std::string& cause) = 0;

    virtual void chargeRequest(const std::string& orderId, const std::string& productName, double price,
                               const std::string& currency, double virtualAmount, const std::string& paymentType) = 0;
    virtual void chargeSuccess(const std::string& orderId) = 0;
    virtual void itemPurchase(const std::string& item, int number, double price) = 0;

    virtual void event(const std::string& name, const std::map<std::string, std::string>& params) = 0;

    // The service's own device id.
    virtual std::string deviceId() = 0;

    static AnalyticsService& current();
    // Null goes back to the stand-in. The service must outlive its use.
    static void setCurrent(AnalyticsService* service);
};

} // namespace sdk
