/*
 * Turns a time limit and the milliseconds already spent into a clock text and the seconds left.
 */
#include "scene/CXTimeText.h"

#include <algorithm>
#include <cstdio>

namespace {

constexpr long long kShownHoursMax = 99;
constexpr long long kEndMarginSeconds = 3;

std::string twoDigits(long long n) {
    char buf[24];
    std::snprintf(buf, sizeof(buf), n > 9 ? "%lld" : "0%lld", n);
    return buf;
}

} // namespace

CXTimeText cxTimeText(int limitSeconds, long long elapsedMs) {
    CXTimeText shown;
    const long long e = elapsedMs / 1000;
    if (e >= limitSeconds) {
        shown.text = "00:00:00";
        return shown;
    }
    // At a limit of 100 with e = 98, 100 - 98 - 3 is -1 and is raised to 0: the text reads
    // "00:00:00" while running is still true.
    const long long r = std::max(static_cast<long long>(limitSeconds) - e - kEndMarginSeconds, 0LL);
    const long long hours = std::min(r / 3600, kShownHoursMax);
    shown.text = twoDigits(hours) + ":" + twoDigits(r % 3600 / 60) + ":" + twoDigits(r % 60);
    shown.secondsLeft = static_cast<int>(std::min<long long>(r, 0x7fffffffLL));
    shown.running = true;
    return shown;
}
