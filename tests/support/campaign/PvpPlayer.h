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
        // Challenges at most (a loss spends no fight of the day).
        int tryLimit = 12;
    };

    PvpPlayer(CampaignPlayer& hand, const Options& options);

    // The day from the hub back to the hub; one row per fight.
    ::testing::AssertionResult playDay(std::vector<ModeFight>& rows);

private:
    ::testing::AssertionResult enter();
    ::testing::AssertionResult waitForLobby();
    ::testing::AssertionResult tapButton(const std::string& name, int tag = -1);
    ::testing::AssertionResult pickStrongest(const char* team);
    ::testing::AssertionResult editDefence();
    ::testing::AssertionResult editAttack();
    ::testing::AssertionResult newOpponents();
    std::vector<int> challengeRows(std::vector<std::string>& names) const;
    ::testing::AssertionResult fight(int row, const std::string& against, ModeFight& out);
    ::testing::AssertionResult leaveResult(bool won, ModeFight& row);

    CampaignPlayer& hand_;
    Options options_;
    std::string ownName_;  // the card's name: the mirror opponent carries it
    int fights_ = 0;
};

} // namespace testsupport
