#pragma once
// The campaign played from a new player, stage after stage in the order the
// map opens them, by the test player, in this process: its own writable
// folder over the built assets, a seeded random generator and a clock that
// moves with the frames (1/60 s each). After every stage it reopens the user
// database and compares it with what the game holds; at the end it puts the
// game away and checks that every engine object went with it.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "CampaignPlayer.h"

namespace testsupport {

class CampaignRun {
public:
    struct Options {
        long seed = 7;
        // The last stage of the run (0: the whole campaign, hard stages too).
        int lastStage = 0;
        CampaignPlayer::Options player;
    };

    struct Result {
        std::vector<StageRow> rows;
        std::string log;
        std::string script;        // the player's touches as a touch script
        std::string missingPiece;  // the run met a screen without what a player needs
        std::string userDatabase;  // the bytes of USER.db once the game is put away
        std::vector<std::string> missing;  // animations or movements asked for and missing
        long frames = 0;
        long leaked = 0;           // engine objects alive after the game was put away
        bool allWon() const;
    };

    // Runs and fills result; a failure says where the run stopped (the rows
    // played so far stay in result).
    static ::testing::AssertionResult play(const Options& options, Result& result);

    // The stages of the user database, reopened: "id star state kstar kstate" each.
    static ::testing::AssertionResult savedStages(const std::string& folder, std::vector<std::string>& out);
    // The same as the game holds them.
    static std::vector<std::string> heldStages();

private:
    static void record(const Options& options, const Result& result);
};

} // namespace testsupport
