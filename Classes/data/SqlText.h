#pragma once
// SQL statements built from a printf format with numbers only; texts go in
// as bound parameters.
#include <string>

class SqlText {
public:
    SqlText() = delete;

    static std::string format(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
};
