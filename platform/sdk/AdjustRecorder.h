#pragma once
// The Adjust stand-in: records every call in order; tokens are never logged.
#include "sdk/AdjustService.h"
#include "sdk/CallRecord.h"

namespace sdk {

class AdjustRecorder : public AdjustService {
public:
    static AdjustRecorder& standIn();

    void recordEvent(const std::string& token) override;
    void recordRevenue(const std::string& currency, float price, const std::string& orderId) override;

    std::vector<SdkCall> calls() const { return record_.calls(); }
    std::vector<std::string> texts() const { return record_.texts(); }
    void reset() { record_.clear(); }

private:
    CallRecord record_;
};

} // namespace sdk
