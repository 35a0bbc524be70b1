#pragma once
// The Tool functions the data layer calls: numbers, texts, times and the
// localized text table of the tools, the device id and store-price reading of
// the platform bridge. Their owners install them when the game library
// starts (ToolStart, NetStart); every caller writes Tool::name(...). Until
// one is installed it logs an error once and answers 0 or an empty text.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "data/TextFormat.h"

namespace Tool {
// 0 when n is 0, else a value in 0 .. |n|-1; seeds from the clock on first use.
int random(int n);
// Decimal text to 64-bit; a leading '-' gives a negative value (ids made on
// the device are negative); parsing stops at the first non-digit.
long long a2ll(const char* text);
// Appends the pieces of text between one-character delimiters to out.
void split(const std::string& text, const std::string& delimiter, std::vector<std::string>* out);
inline void split(const std::string& text, char delimiter, std::vector<std::string>* out) {
    split(text, std::string(1, delimiter), out);
}
// The wall clock in milliseconds since the epoch.
int64_t getSystemTimeS();
// Today's local date as yyyymmdd.
int getcurrTime();
// Days from the date yyyymmdd to today.
int getDaysIntervalofDate(int yyyymmdd);
// The text of an upper-case key of the text table; empty when missing.
std::string getString(const char* key);
// The text of key used as a printf format; the raw text when its
// placeholders do not fit the arguments in number and kind.
std::string getStringFormat(const char* key, const std::vector<TextFormat::Arg>& args);
// The activity's device id; without one, a random 128-bit id (32 hex
// digits) made once and kept in the stored setting "udid".
std::string getUDID();
// A store's price text as a number ("C" form); 0 when it is not a finite number.
double parseStorePrice(const std::string& text);
} // namespace Tool

class ToolSeam {
public:
    struct Calls {
        std::function<int(int)> random;
        std::function<long long(const char*)> a2ll;
        std::function<void(const std::string&, const std::string&, std::vector<std::string>*)> split;
        std::function<int64_t()> getSystemTimeS;
        std::function<int()> getcurrTime;
        std::function<int(int)> getDaysIntervalofDate;
        std::function<std::string(const char*)> getString;
        std::function<std::string(const char*, const std::vector<TextFormat::Arg>&)> getStringFormat;
        std::function<std::string()> getUDID;
        std::function<double(const std::string&)> parseStorePrice;
    };

    // What the owners installed.
    static Calls& installed();
};
