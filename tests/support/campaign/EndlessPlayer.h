#pragma once
// The test player in the endless mode, after the campaign: by touch only,
// through the campaign player's finger and hub (the same touch script and
// log), with the campaign's battle tactics.
//
// Its day: from the hub into the endless mode, a new run, its first fight
// won and the run left for the hub; back into the mode, the run continued,
// its next fight won and the run left for the ready screen; the run
// restarted; a new run fought fight after fight until it is lost; through
// the result back to the ready screen and out to the hub.
//
// What it reads, and nothing else: which of the ready screen's buttons are
// shown and take a tap (new run, continue, restart, back to the hub), its
// message box's OK, the curtain over the screen; in a fight what
// BattleTactics and ModeBattle read (units, health, targets, rage, goods,
// the speed button, the screen's state and outcome); the fight number the
// top bar shows; on the result its buttons, its tap hint, the fight's score
// it shows and an offer's close button; the purse (coins and premium) as the
// game shows it, for the table.
#include <vector>

#include <gtest/gtest.h>

#include "CampaignPlayer.h"
#include "ModeFight.h"

class UI_WJ;

namespace testsupport {

class EndlessPlayer {
public:
    struct Options {
        long fightFrameLimit = 60L * 60 * 6;
        long waitLimit = 60L * 60;
        // A run longer than this stops the day (it is not lost).
        int fightLimit = 40;
    };

    EndlessPlayer(CampaignPlayer& hand, const Options& options);

    // The day from the hub back to the hub; one row per fight.
    ::testing::AssertionResult playDay(std::vector<ModeFight>& rows);

private:
    enum class Leave { ToNextFight, ToReadyScreen, ToHub };

    ::testing::AssertionResult enter();
    ::testing::AssertionResult waitForReady();
    ::testing::AssertionResult startNewRun();
    ::testing::AssertionResult continueRun();
    ::testing::AssertionResult restartRun();
    ::testing::AssertionResult leaveToHub();
    // The fight that starts now and its result, left as asked (a loss always
    // leads to the ready screen).
    ::testing::AssertionResult fight(Leave leave, ModeFight& row);
    ::testing::AssertionResult leaveResult(bool won, Leave leave, ModeFight& row);
    ::testing::AssertionResult tapBoxOk();

    CampaignPlayer& hand_;
    Options options_;
    int run_ = 0;
};

} // namespace testsupport
