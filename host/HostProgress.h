#pragma once
// What the host tells at info level while the game runs, so a long run shows
// it is alive: each screen the running scene changes to, and each campaign
// battle's outcome as it ends ("frame 32056: battle 8: stage 5 won, 3 stars,
// 825 coins, 0 jade, 4765 frames"; a lost one has no stars).
#include <string>

class HostProgress {
public:
    // Logs what changed since the last frame.
    void afterFrame(long frame);

    // The line of a battle's outcome, as logged.
    static std::string battleLine(long battle);

private:
    std::string screen_;
    long battles_ = 0;
};
