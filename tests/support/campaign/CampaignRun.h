#pragma once
// The campaign played from a new player, stage after stage in the order the
// map opens them, by the test player, in this process: its own writable
// folder over the built assets, a seeded random generator and a clock that
// moves with the frames (1/60 s each). After every stage it reopens the user
// database and compares it with what the game holds; at the end it puts the
// game away and checks that every engine object went with it.
//
// With modes, the player then comes back to the saved game: a new launch
// over the same folder, the local game server up from its start (on its own
// thread) and each of its replies posted at the frame after its request. It
// plays the endless mode's day (EndlessPlayer) and the PVP mode's day
// (PvpPlayer) by touch, then the game is put away again. The campaign's
// part (its table, log, touches and USER.db) is the same as without modes.
#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "CampaignPlayer.h"
#include "EndlessPlayer.h"
#include "ModeFight.h"
#include "PvpPlayer.h"

namespace testsupport {

class CampaignRun {
public:
    struct Options {
        long seed = 7;
        // The last stage of the run (0: the whole campaign, hard stages too).
        int lastStage = 0;
        CampaignPlayer::Options player;
        // After the campaign, the endless and PVP days.
        bool modes = false;
        EndlessPlayer::Options endless;
        PvpPlayer::Options pvp;
        // When set, the saved player of the campaign's end is copied there
        // (a writable folder for zamo --writable).
        std::string keepPlayer;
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
        // ---- the modes, after the campaign
        std::vector<ModeFight> modeRows;
        std::string modeLog;
        std::string modeScript;    // from the returning player's launch
        std::string modeDatabase;  // USER.db once the game is put away again
        long modeFrames = 0;
        long modeLeaked = 0;
    };

    // Runs and fills result; a failure says where the run stopped (the rows
    // played so far stay in result).
    static ::testing::AssertionResult play(const Options& options, Result& result);

    // The modes only, from the saved player in folder (changed in place).
    static ::testing::AssertionResult playModes(const Options& options, const std::string& folder,
                                                int64_t startClock, Result& result);

    // The stages of the user database, reopened: "id star state kstar kstate" each.
    static ::testing::AssertionResult savedStages(const std::string& folder, std::vector<std::string>& out);
    // The same as the game holds them.
    static std::vector<std::string> heldStages();

private:
    static void record(const Options& options, const Result& result);
};

} // namespace testsupport
