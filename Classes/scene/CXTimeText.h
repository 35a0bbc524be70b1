#pragma once
// The countdown text of a time-limited promotion, shared by the promotion
// popup and the world hub's promotion button (UI_World::updateCXTimeFont
// writes it into its label).
#include <string>

struct CXTimeText {
    std::string text;  // "hh:mm:ss"; "00:00:00" once the time is up
    int secondsLeft = 0;
    bool running = false;  // the elapsed whole seconds are below the limit
};

// With e = elapsedMs / 1000 whole seconds: while e < limitSeconds the time
// left r = max(limitSeconds - e - 3, 0) as hours (at most 99), minutes and
// seconds, two digits each; afterwards "00:00:00".
CXTimeText cxTimeText(int limitSeconds, long long elapsedMs);
