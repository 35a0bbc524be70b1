#pragma once
// What the host tells at info level while the game runs, so a long run shows
// it is alive: each screen the running scene changes to (its front-most
// child that is a screen, Scene_...; not a toast or a popup over it), each
// fight's start and each campaign battle's outcome as it ends ("frame 32056:
// battle 8: stage 5 won, 3 stars, 825 coins, 0 jade, 4765 frames"; a lost
// one has no stars), and each endless and PVP fight's end (HostFights.h).
#include "HostFights.h"

#include <string>

class HostProgress {
public:
    // Logs what changed since the last frame.
    void afterFrame(long frame);
    // Logs what a stop leaves open (a mode fight).
    void atStop(long frame);
    const HostFights& fights() const { return fights_; }

    // The line of a battle's outcome, as logged.
    static std::string battleLine(long battle);

private:
    std::string screen_;
    long battles_ = 0;
    HostFights fights_;
};
