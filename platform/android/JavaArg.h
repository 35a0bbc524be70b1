#pragma once
// One argument of a Java call: an int, a float or a text. Other number types
// do not convert implicitly, so a double never passes silently as a float.
#include "android/JavaSignature.h"

#include <string>
#include <variant>

namespace android {

class JavaArg {
public:
    JavaArg(int value) : value_(value) {}
    JavaArg(float value) : value_(value) {}
    JavaArg(const std::string& value) : value_(value) {}
    JavaArg(const char* value) : value_(std::string(value ? value : "")) {}

    JavaType type() const;
    int asInt() const { return std::get<int>(value_); }
    float asFloat() const { return std::get<float>(value_); }
    const std::string& asString() const { return std::get<std::string>(value_); }

private:
    std::variant<int, float, std::string> value_;
};

} // namespace android
