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
// thread) and each of its replies posted at the frame after its request; the
// clock starts at the local midnight of kModesDay, the server's day. It plays the
// endless mode's day (EndlessPlayer) and the game is put away; it comes back
// once more for the PVP mode's day (PvpPlayer). After each the reopened user
// database is compared with the game's run record, PVP settings, items and
// purse, and the engine objects are counted once the game is put away. The campaign's
// part (its table, log, touches and USER.db) is the same as without modes.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "CampaignPlayer.h"
#include "EndlessPlayer.h"
#include "ModeFight.h"
#include "PvpPlayer.h"
#include "log/PlatformLog.h"

namespace gameserver {
class GameServer;
}

namespace testsupport {

class CampaignRun {
public:
    // The day of the modes after the campaign (yyyymmdd), well after the
    // campaign's own days: the local game server's day and the date of the
    // returning player's clock.
    static constexpr int kModesDay = 20231201;
    // The campaign's server address: nothing listens there, so a request
    // fails at once, the same way every run.
    static constexpr const char* kNoServer = "http://127.0.0.1:9/none";
    // The phone of every run: the same device id keys the user database the same way.
    static constexpr const char* kDeviceId = "campaign-phone-1";
    // Local midnight of kModesDay (ms since the epoch): where the endless
    // day's clock starts; the PVP day's goes on from where it left off.
    static int64_t modesStartMs();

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

    // One launch of the saved player.
    struct Session {
        std::string log;
        std::string script;  // from the launch, for zamo --script
        long frames = 0;
        long leaked = 0;     // engine objects alive after the game was put away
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
        // ---- the modes, after the campaign: a launch for each
        std::vector<ModeFight> modeRows;
        Session endless;
        Session pvp;
        std::string modeDatabase;  // USER.db once the game is put away the last time
    };

    // Runs and fills result; a failure says where the run stopped (the rows
    // played so far stay in result).
    static ::testing::AssertionResult play(const Options& options, Result& result);

    // The modes only, from the saved player in folder (changed in place);
    // the clock starts at the local midnight of kModesDay.
    static ::testing::AssertionResult playModes(const Options& options, const std::string& folder, Result& result);

    // A new launch of the saved player in folder (after the last one was
    // killed) against the server, the clock from today's local midnight: from
    // the start screen through the hub's button (hubButton, a node query)
    // into a mode, there until no mode fight's outcome waits, then the
    // records compared with the reopened database as after a day. The
    // launch's log lines of info and above go to lines.
    static ::testing::AssertionResult recoverMode(const Options& options, const std::string& folder,
                                                  gameserver::GameServer& server, const std::string& hubButton,
                                                  std::vector<platform::LogLine>& lines);

    // The stages of the user database, reopened: "id star state kstar kstate" each.
    static ::testing::AssertionResult savedStages(const std::string& folder, std::vector<std::string>& out);
    // The same as the game holds them.
    static std::vector<std::string> heldStages();

private:
    static void record(const Options& options, const Result& result);
    static ::testing::AssertionResult keepPlayer(const Options& options, const std::string& folder);
    static ::testing::AssertionResult playSession(const Options& options, const std::string& folder,
                                                  gameserver::GameServer& server, int64_t& clock,
                                                  const std::function<::testing::AssertionResult(CampaignPlayer&)>& day,
                                                  Session& out, Result& result,
                                                  platform::LogLevel level = platform::LogLevel::Error);
};

} // namespace testsupport
