/*
 * Keeps calls in arrival order behind a mutex and turns them, and the numbers in them, into text.
 * Readers get copies, so a later add or clear does not change what they hold.
 */
#include "sdk/CallRecord.h"

#include <charconv>

namespace sdk {

std::string SdkCall::text() const {
    std::string out = op + "(";
    for (size_t i = 0; i < args.size(); ++i) {
        if (i) out += ", ";
        out += args[i];
    }
    return out + ")";
}

void CallRecord::add(const std::string& op, const std::vector<std::string>& args) {
    std::lock_guard<std::mutex> lock(mutex_);
    calls_.push_back(SdkCall{op, args});
}

std::vector<SdkCall> CallRecord::calls() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return calls_;
}

std::vector<std::string> CallRecord::texts() const {
    std::vector<std::string> out;
    // calls() copies under the lock, so the text is built without holding it.
    for (const SdkCall& call : calls()) out.push_back(call.text());
    return out;
}

void CallRecord::clear() {
    std::lock_guard<std::mutex> lock(mutex_);
    calls_.clear();
}

std::string CallRecord::number(double value) {
    char buf[64];
    // to_chars writes no terminating zero; res.ptr marks the end of the text.
    auto res = std::to_chars(buf, buf + sizeof buf, value);
    return std::string(buf, res.ptr);
}

// Kept apart from the double overload because 4.99f widened to double would be written as
// 4.98999977 and more digits.
std::string CallRecord::number(float value) {
    char buf[64];
    auto res = std::to_chars(buf, buf + sizeof buf, value);
    return std::string(buf, res.ptr);
}

std::string CallRecord::number(int value) { return std::to_string(value); }

} // namespace sdk
