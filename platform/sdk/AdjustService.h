#pragma once
// Adjust attribution: events by token and purchase revenue. On the phone it
// is reached through the activity's Java methods; this interface is what
// answers where no Java side is attached. current() is the service in use;
// without one set it is the recording stand-in.
#include <string>

namespace sdk {

class AdjustService {
public:
    virtual ~AdjustService() = default;

    virtual void recordEvent(const std::string& token) = 0;
    virtual void recordRevenue(const std::string& currency, float price, const std::string& orderId) = 0;

    static AdjustService& current();
    // Null goes back to the stand-in. The service must outlive its use.
    static void setCurrent(AdjustService* service);
};

} // namespace sdk
