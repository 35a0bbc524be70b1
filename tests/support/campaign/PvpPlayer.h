#pragma once
// The test player in the PVP mode, after the endless one: by touch only,
// through the campaign player's finger and hub (the same touch script and
// log), with the campaign's battle tactics.
//
// Its day: from the hub into the PVP lobby; the defence team edited on the
// lobby's pick panel and sent (its OK), the attack team edited and kept;
// new opponents asked for; then the day's fights, each against an offered
// opponent (its own defence team, offered back by the server as its
// mirror, first), each through its result back to a new lobby, until the
// card shows no fight left; out to the hub.
//
// What it reads, and nothing else: the lobby's buttons (the editors, their
// OK, the refresh, each opponent row's challenge), the card's fights left,
// the opponents' names, the pick panel's hero cards (portrait frames) and
// the heroes standing on the grid, the curtain; in a fight what
// BattleTactics and ModeBattle read; on the result its tap hint, its rank
// gain and an offer's close button; the purse as the game shows it, for the
// table.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "CampaignPlayer.h"
#include "ModeFight.h"

namespace testsupport {

class PvpPlayer {
public:
    struct Options {
        long fightFrameLimit = 60L * 60 * 3;
        long waitLimit = 60L * 60;
        // The player's own name on the PVP card: the mirror opponent carries it.
        std::string mirrorName;
    };

    PvpPlayer(CampaignPlayer& hand, const Options& options);

    // The day from the hub back to the hub; one row per fight.
    ::testing::AssertionResult playDay(std::vector<ModeFight>& rows);

private:
    CampaignPlayer& hand_;
    Options options_;
};

} // namespace testsupport
