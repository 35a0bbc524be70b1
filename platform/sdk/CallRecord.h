#pragma once
// The ordered, thread-safe record of the calls a stand-in service received.
#include <mutex>
#include <string>
#include <vector>

namespace sdk {

struct SdkCall {
    std::string op;
    std::vector<std::string> args;

    // "op(a, b, c)"
    std::string text() const;
};

class CallRecord {
public:
    void add(const std::string& op, const std::vector<std::string>& args = {});
    std::vector<SdkCall> calls() const;
    // Each call as text, in order.
    std::vector<std::string> texts() const;
    void clear();

    // Numbers as the record writes them: shortest text that reads back the
    // same value, in the "C" locale.
    static std::string number(double value);
    static std::string number(float value);
    static std::string number(int value);

private:
    mutable std::mutex mutex_;
    std::vector<SdkCall> calls_;
};

} // namespace sdk
