/*
 * Turns a duration and the elapsed milliseconds into the countdown text and a flag that says
 * whether time is left.
 */
#include "scene/PromoCountdown.h"

#include <algorithm>
#include <cstdio>

namespace {

constexpr int64_t kShownShort = 3;
constexpr int64_t kMaxHours = 99;

std::string twoDigits(int64_t v) {
    char text[24];
    std::snprintf(text, sizeof(text), v > 9 ? "%lld" : "0%lld", static_cast<long long>(v));
    return text;
}

} // namespace

PromoCountdown promoCountdown(int durationSeconds, int64_t elapsedMs) {
    PromoCountdown out;
    const int64_t elapsed = elapsedMs / 1000;
    if (elapsed >= durationSeconds) {
        out.text = "00:00:00";
        return out;
    }
    // With 3600 s and 1000 ms elapsed, r is 3596: "00:59:56". The last 3 s read "00:00:00" with
    // timeLeft still true.
    const int64_t r = std::max<int64_t>(durationSeconds - elapsed - kShownShort, 0);
    const int64_t hours = std::min(r / 3600, kMaxHours);
    out.text = twoDigits(hours) + ":" + twoDigits((r % 3600) / 60) + ":" + twoDigits(r % 60);
    out.timeLeft = true;
    return out;
}
