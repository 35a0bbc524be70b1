#pragma once
// The promotion's countdown as the hub's entry and the promotion popup show
// it: "hh:mm:ss" of the time left, shown 3 s short (never below zero), hours
// capped at 99; "00:00:00" once the time is up.
#include <cstdint>
#include <string>

struct PromoCountdown {
    std::string text;
    bool timeLeft = false;  // the promotion still runs
};

// durationSeconds: the promotion's length; elapsedMs: the time since its
// start. Whole seconds count: 2999 ms elapsed is 2 s.
PromoCountdown promoCountdown(int durationSeconds, int64_t elapsedMs);
