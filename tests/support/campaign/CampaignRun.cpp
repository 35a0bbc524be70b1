/*
 * Plays the game with a scripted player inside the test process and checks, after each stage won
 * and each mode day, that the reopened database agrees with the game's memory. play() runs the
 * campaign in a temporary folder and, with modes on, hands that folder to playModes(), which
 * launches the saved player through playSession() once per mode against one local server.
 * recoverMode() uses playSession() too, with a server its caller owns. Engine, log level, clock
 * and game globals are shared by the whole process, so each launch ends in putAway() while the
 * objects its callbacks refer to still exist.
 */
#include "CampaignRun.h"

#include <algorithm>
#include <ctime>
#include <filesystem>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <functional>
#include <memory>

#include "engine/Armature.h"
#include "engine/ArmatureAnimation.h"
#include "engine/AudioEngine.h"
#include "engine/Director.h"
#include "engine/HttpClient.h"
#include "engine/Ref.h"
#include "log/PlatformLog.h"
#include "engine/Scene.h"

#include "AccountFiles.h"
#include "GameDataEnv.h"
#include "GameServer.h"
#include "HostReport.h"
#include "PlausibleReplies.h"
#include "PlayDriver.h"
#include "TestSupport.h"
#include "data/GameGlobal.h"
#include "data/Game_App.h"
#include "data/DBTool.h"
#include "data/Game_Unpack.h"
#include "net/CurlHttp.h"
#include "tool/Tool.h"

namespace testsupport {

namespace {

using ::testing::AssertionFailure;
using ::testing::AssertionResult;
using ::testing::AssertionSuccess;

constexpr int64_t kStartClock = kSeededStartMs;

// Saved and held stages both go through this formatter, so comparing the lists as text compares
// the numbers. Id 3, star 2, state 1 and two zeros give "3 2 1 0 0".
std::string stageLine(int id, int star, int state, int kstar, int kstate) {
    return std::to_string(id) + " " + std::to_string(star) + " " + std::to_string(state) + " " +
           std::to_string(kstar) + " " + std::to_string(kstate);
}

// The purse as the reopened database holds it and as the game holds it.
AssertionResult samePurse(const std::string& folder) {
    std::vector<std::vector<std::string>> rows;
    AssertionResult r = AccountFiles::query(folder, "select money, gold, tlz from user", rows);
    if (!r) return r;
    // Exactly one row is required: with none, rows[0] below would be out of range, and with
    // several it would be unclear which one counts.
    if (rows.size() != 1) return AssertionFailure() << rows.size() << " user rows";
    const std::string saved = rows[0][0] + " " + rows[0][1] + " " + rows[0][2];
    // The fields follow the column order of the query, since the two strings are compared as they
    // stand.
    const std::string held = std::to_string(Game_Unpack::getMoney()) + " " + std::to_string(Game_Unpack::getGold()) +
                             " " + std::to_string(Game_Unpack::getTLZ());
    if (saved != held)
        return AssertionFailure() << "coins, premium, stamina saved " << saved << " but the game shows " << held;
    return AssertionSuccess();
}

// The purse is compared only when the stages agree, so a failure shows one kind of difference at a
// time.
AssertionResult sameProgress(const std::string& folder) {
    std::vector<std::string> saved;
    AssertionResult r = CampaignRun::savedStages(folder, saved);
    if (!r) return r;
    const std::vector<std::string> held = CampaignRun::heldStages();
    if (saved == held) return samePurse(folder);
    AssertionResult f = AssertionFailure();
    f << "the stages saved differ from the stages the game shows (id star state kstar kstate):";
    // Lines are paired by position, not by id, and the shorter list is padded with "-". With
    // stages 1, 2, 3 saved and 1, 3 held, 2 is paired with 3 and 3 with "-", so one missing stage
    // makes the later lines differ as well.
    for (size_t i = 0; i < std::max(saved.size(), held.size()); ++i) {
        const std::string a = i < saved.size() ? saved[i] : "-";
        const std::string b = i < held.size() ? held[i] : "-";
        if (a != b) f << "\n  saved " << a << " | shown " << b;
    }
    return f;
}

// The run record, the PVP settings and the items as the reopened database
// holds them and as the game holds them.
std::string joined(const std::vector<std::vector<std::string>>& rows) {
    // Each field ends in a space and each row in a newline, the same shape line() builds. No rows
    // give an empty string.
    std::string out;
    for (const auto& row : rows) {
        for (const std::string& field : row) out += field + " ";
        out += "\n";
    }
    return out;
}

// Passes only if the joined rows equal held character for character, so the selected columns must
// stand in the order of the fields in held. An empty held demands that the query finds no rows.
AssertionResult sameRecord(const std::string& folder, const char* what, const char* sql, const std::string& held) {
    std::vector<std::vector<std::string>> rows;
    AssertionResult r = AccountFiles::query(folder, sql, rows);
    if (!r) return r;
    const std::string saved = joined(rows);
    if (saved == held) return AssertionSuccess();
    return AssertionFailure() << what << " saved\n" << saved << "but the game holds\n" << held;
}

// Builds one row the way joined() does: "a" and "7" become "a 7 " and a newline. Callers turn
// numbers into strings first.
template <typename... T>
std::string line(const T&... fields) {
    std::string out;
    ((out += fields + std::string(" ")), ...);
    return out + "\n";
}

// The checks are chained, so the first difference is reported and the later queries are skipped.
// The run record and the PVP settings are each held as one line, so each of their tables must have
// exactly one row.
AssertionResult sameModeRecords(const std::string& folder) {
    using std::to_string;
    const USER_WUJIN_INFO& w = userWuJinInfo;
    AssertionResult r = sameRecord(
        folder, "the endless run record",
        "select time, f_n_list, num, max_fen, dmax_fen, p_fen, p_num, plist from user_wujin",
        line(to_string(w.time), w.f_n_list, to_string(w.num), to_string(w.max_fen), to_string(w.dmax_fen),
             to_string(w.p_fen), to_string(w.p_num), w.plist));
    const USER_PVP_SETTING& p = pvpSetting;
    if (r)
        r = sameRecord(folder, "the PVP settings",
                       "select pvp_atk_f_n_list, pvp_def_f_n_list, time, num, exc from pvp_setting",
                       line(p.pvp_atk_f_n_list, p.pvp_def_f_n_list, to_string(p.time), to_string(p.num),
                            to_string(p.exc)));
    // Every fight of the day reached the server and was applied.
    if (r) r = sameRecord(folder, "the mode fights waiting", "select mode, serial from mode_outcome where serial <> 0", "");
    if (r) {
        std::vector<const USER_GOODS_INFO*> held;
        // Items with state -1 are left out here, while the query below takes every row, so a row
        // still saved for such an item counts as a difference.
        for (const USER_GOODS_INFO& g : userGoodsList)
            if (g.state != -1) held.push_back(&g);
        // Sorting pointers gives the query's order by id and leaves the game's own list untouched.
        std::sort(held.begin(), held.end(), [](const USER_GOODS_INFO* a, const USER_GOODS_INFO* b) { return a->id < b->id; });
        std::string text;
        for (const USER_GOODS_INFO* g : held)
            text += line(to_string(g->id), to_string(g->gid), to_string(g->state), to_string(g->lvl));
        r = sameRecord(folder, "the items", "select id, gid, state, lvl from user_goods order by id", text);
    }
    return r ? samePurse(folder) : r;
}


// Ends a launch, and at the start of play() clears what came before. The handlers and the clock
// refer to locals of the launching methods, so this must run before those go out of scope; a clock
// read after that would use a dead object.
void putAway() {
    // The director gets one frame with the empty scene before it is reset.
    engine::Director::getInstance()->replaceScene(engine::Scene::create());
    engine::Director::getInstance()->mainLoop(1.0f / 60.0f);
    engine::Director::getInstance()->reset();
    engine::AudioEngine::getInstance()->reset();
    engine::HttpClient::destroyInstance();
    GameDataEnv::resetGlobals();
    engine::ArmatureAnimation::setMissingMovementHandler(nullptr);
    engine::Armature::setMissingDataHandler(nullptr);
    Tool::setClockForTest(nullptr);
}

} // namespace

bool CampaignRun::Result::allWon() const {
    // all_of() is true for an empty list, so the first test keeps a run without any stage from
    // counting as won.
    return !rows.empty() && std::all_of(rows.begin(), rows.end(), [](const StageRow& r) { return r.won; });
}

int64_t CampaignRun::modesStartMs() {
    std::tm local{};
    // 20231201 gives 2023 - 1900 = 123 for the year, 12 - 1 = 11 for December counted from 0, and
    // day 1. The hours stay zero from the initialiser, which makes it midnight.
    local.tm_year = kModesDay / 10000 - 1900;
    local.tm_mon = kModesDay / 100 % 100 - 1;
    local.tm_mday = kModesDay % 100;
    // Lets mktime() find out whether daylight saving holds on that date; a fixed value could put
    // the start an hour off.
    local.tm_isdst = -1;
    return static_cast<int64_t>(std::mktime(&local)) * 1000;
}

AssertionResult CampaignRun::savedStages(const std::string& folder, std::vector<std::string>& out) {
    std::vector<std::vector<std::string>> rows;
    AssertionResult r = AccountFiles::query(folder, "select id, star, state, kstar, kstate from user_ck order by id", rows);
    if (!r) return r;
    // Cleared only once the query has succeeded, so a failure leaves out as it was.
    out.clear();
    for (const auto& row : rows)
        out.push_back(stageLine(std::stoi(row[0]), std::stoi(row[1]), std::stoi(row[2]), std::stoi(row[3]),
                                std::stoi(row[4])));
    return AssertionSuccess();
}

// Takes the ids from the game's stage list and looks up the player's record of each. A stage
// without a record is skipped, so it must have no row in user_ck either. The ids are sorted
// because savedStages() reads in id order and the lists are compared by position.
std::vector<std::string> CampaignRun::heldStages() {
    std::vector<std::string> out;
    std::vector<int> ids;
    for (const CK_INFO& stage : ckInfoList) ids.push_back(stage.id);
    std::sort(ids.begin(), ids.end());
    for (int id : ids)
        if (const USER_CK_INFO* r = Game_Unpack::getUserCKInfo(id))
            out.push_back(stageLine(r->id, r->star, r->state, r->kstar, r->kstate));
    return out;
}

// With ZAMO_CAMPAIGN_RECORD set to a folder, each run leaves its table, log,
// touch script and USER.db there (seed<S>-<last stage>.*), so that runs of two
// builds can be compared byte for byte (scripts/campaign-fingerprint.sh).
void CampaignRun::record(const Options& options, const Result& result) {
    const char* folder = std::getenv("ZAMO_CAMPAIGN_RECORD");
    if (!folder || !*folder) return;
    std::error_code made;
    std::filesystem::create_directories(folder, made);
    // Seed 7 with lastStage 0 gives seed7-0.table and its companions. The other options are not in
    // the name, so runs that differ only in those share their files.
    const std::string base = std::string(folder) + "/seed" + std::to_string(options.seed) + "-" +
                             std::to_string(options.lastStage);
    writeFile(base + ".table", formatTable(result.rows));
    writeFile(base + ".log", result.log);
    writeFile(base + ".script", result.script);
    writeFile(base + ".db", result.userDatabase);
    // The mode files have a prefix of their own, so the seed files can be compared between runs
    // with and without modes.
    if (!options.modes) return;
    const std::string modes = std::string(folder) + "/modes" + std::to_string(options.seed) + "-" +
                              std::to_string(options.lastStage);
    writeFile(modes + ".table", formatModeTable(result.modeRows));
    writeFile(modes + ".log", result.endless.log + result.pvp.log);
    writeFile(modes + ".endless", result.endless.script);
    writeFile(modes + ".pvp", result.pvp.script);
    writeFile(modes + ".db", result.modeDatabase);
}

// One launch of the saved player against the server: from the start screen
// to the hub, then what the mode's player does, the records compared, the
// game put away. The clock goes on from where the last launch left it.
AssertionResult CampaignRun::playSession(const Options& options, const std::string& folder,
                                         gameserver::GameServer& server, int64_t& clock,
                                         const std::function<AssertionResult(CampaignPlayer&)>& day, Session& out,
                                         Result& result, platform::LogLevel level) {
    // Counted before this launch creates anything, so the difference at the end is what the launch
    // itself left alive.
    const long baseline = engine::Ref::liveCount();
    GameDataEnv::useFolders(folder + "/", assetsDir());
    platform::PlatformLog::setMinLevel(level);
    CurlHttp::setServerBaseURL(server.baseUrl());
    Tool::seedRandom(options.seed);
    engine::ArmatureAnimation::setMissingMovementHandler([&result](const std::string& a, const std::string& m) {
        result.missing.push_back(a + "/" + m);
    });
    engine::Armature::setMissingDataHandler([&result](const std::string& name) { result.missing.push_back(name); });
    AssertionResult outcome = AssertionSuccess();
    {
        PlayDriver play(1.0f / 60.0f, true);
        CampaignPlayer hand(play, options.player);
        const int64_t start = clock;
        // Time follows the frames run, so a launch can be repeated: after 90 frames the game reads
        // start + 90 * 1000 / 60 = start + 1500 ms. start is a copy, so the update of clock below
        // does not move it.
        Tool::setClockForTest([start, &play] { return start + static_cast<int64_t>(play.framesRun()) * 1000 / 60; });
        auto app = std::make_unique<Game_App>();
        if (!app->launch()) outcome = AssertionFailure() << "the game did not launch again";
        if (outcome) outcome = hand.startReturningPlayer();
        if (outcome) outcome = day(hand);
        hand.endScript();
        // Compared before putAway(), because the check reads the game's globals and those are
        // reset there.
        if (outcome) outcome = sameModeRecords(folder);
        if (!outcome) {
            outcome << "\nacts the server received:";
            for (const auto& request : server.requests()) outcome << " " << request.act;
        }
        // Frames, log and script are copied out here, after a failure too, because play and hand
        // end with this block.
        out.frames = play.framesRun();
        out.log = hand.log();
        out.script = hand.script();
        // One frame past the last, so the next launch starts later than this one ended: after 90
        // frames the offset is 91 * 1000 / 60 = 1516 ms, not 1500.
        clock = start + static_cast<int64_t>(play.framesRun() + 1) * 1000 / 60;
        putAway();
        app.reset();
    }
    // Counted outside the block, when the app, the player and the driver are gone too.
    out.leaked = engine::Ref::liveCount() - baseline;
    return outcome;
}

// The saved player of the campaign's end, where asked and beside the
// records (player<S>-<last stage>/, a folder for zamo --writable).
AssertionResult CampaignRun::keepPlayer(const Options& options, const std::string& folder) {
    // There can be two targets, one from the options and one beside the records. With neither set
    // there is nothing to copy, and that is a success.
    std::vector<std::string> to;
    if (!options.keepPlayer.empty()) to.push_back(options.keepPlayer);
    const char* records = std::getenv("ZAMO_CAMPAIGN_RECORD");
    if (records && *records)
        to.push_back(std::string(records) + "/player" + std::to_string(options.seed) + "-" +
                     std::to_string(options.lastStage));
    for (const std::string& target : to) {
        std::error_code error;
        // Whatever stands at the target is deleted first, so files of an earlier player cannot mix
        // with this one. The folder named in keepPlayer must hold nothing else worth keeping.
        std::filesystem::remove_all(target, error);
        std::filesystem::create_directories(std::filesystem::path(target).parent_path(), error);
        std::filesystem::copy(folder, target, std::filesystem::copy_options::recursive, error);
        // Each call sets error anew, so this tests the copy alone.
        if (error) return AssertionFailure() << "the saved player was not kept in " << target << ": " << error.message();
    }
    return AssertionSuccess();
}

// Both days share one server and one clock, so the PVP launch goes on from the server and the time
// the endless launch left. If the endless day fails, the PVP day is not played.
AssertionResult CampaignRun::playModes(const Options& options, const std::string& folder, Result& result) {
    gameserver::GameServer server(packageSetting("signSalt"));
    // The replies are installed before the server starts, so no request can come in ahead of them.
    if (!gameserver::PlausibleReplies::install(server, gameserver::PlausibleReplies::defaultFolder(), nullptr,
                                               kModesDay) ||
        !server.start())
        return AssertionFailure() << "the local game server did not start";
    int64_t clock = modesStartMs();
    AssertionResult outcome = playSession(
        options, folder, server, clock,
        [&](CampaignPlayer& hand) { return EndlessPlayer(hand, options.endless).playDay(result.modeRows); },
        result.endless, result);
    if (outcome)
        outcome = playSession(
            options, folder, server, clock,
            [&](CampaignPlayer& hand) { return PvpPlayer(hand, options.pvp).playDay(result.modeRows); }, result.pvp,
            result);
    server.stop();
    // Read after a failed day as well, so the record shows the database as the run left it.
    result.modeDatabase = readFile(folder + "/USER.db");
    return outcome;
}

AssertionResult CampaignRun::recoverMode(const Options& options, const std::string& folder,
                                         gameserver::GameServer& server, const std::string& hubButton,
                                         std::vector<platform::LogLine>& lines) {
    const platform::LogLevel level = platform::PlatformLog::minLevel();
    // This launch logs from Info up; the lines are meant for the capture, not for the test's
    // output.
    platform::PlatformLog::setStderr(false);
    platform::LogCapture capture;
    int64_t clock = modesStartMs();
    // Only here because playSession() needs somewhere to put missing animations; nothing of it
    // reaches the caller.
    Result result;
    Session session;
    AssertionResult outcome = playSession(
        options, folder, server, clock,
        [&hubButton](CampaignPlayer& hand) {
            hand.note("comes back after a kill");
            AssertionResult r = hand.tapHubButton(hubButton);
            if (r)
                r = hand.waitUntil(
                    [] {
                        std::vector<Game_Result_Data> rows;
                        // A closed database or a query without rows counts as still waiting, so
                        // only a count of 0 that was really read ends the wait.
                        if (userDB) userDB->getDataInfo("select count(*) from mode_outcome where serial<>0", rows);
                        return !rows.empty() && rows.front().value(0) == "0";
                    },
                    60L * 60, "every mode fight's outcome applied");
            return r ? hand.step(30) : r;
        },
        session, result, platform::LogLevel::Info);
    lines = capture.lines();
    platform::PlatformLog::setStderr(true);
    platform::PlatformLog::setMinLevel(level);
    if (!outcome) outcome << "\n" << session.log;
    // Leaks are reported only for a launch that otherwise went well, so they never replace the
    // first failure.
    if (outcome && session.leaked != 0) outcome = AssertionFailure() << session.leaked << " engine objects left alive";
    return outcome;
}

AssertionResult CampaignRun::play(const Options& options, Result& result) {
    result = Result();
    // Put away before the baseline below is counted, so objects of an earlier game do not distort
    // the leak count.
    putAway();
    // A campaign logs a great deal: only what went wrong is kept.
    const platform::LogLevel level = platform::PlatformLog::minLevel();
    platform::PlatformLog::setMinLevel(platform::LogLevel::Error);
    const long baseline = engine::Ref::liveCount();
    TempDir dir;
    const std::string folder = dir.path();
    // One phone for every run: the same device id keys the user database the same way.
    writeFile(folder + "/DeviceId.txt", kDeviceId);
    GameDataEnv::useFolders(folder + "/", assetsDir());
    CurlHttp::setServerBaseURL(kNoServer);
    Tool::seedRandom(options.seed);
    engine::ArmatureAnimation::setMissingMovementHandler([&result](const std::string& a, const std::string& m) {
        result.missing.push_back(a + "/" + m);
    });
    engine::Armature::setMissingDataHandler([&result](const std::string& name) { result.missing.push_back(name); });

    AssertionResult outcome = AssertionSuccess();
    {
        PlayDriver play;
        CampaignPlayer player(play, options.player);
        // The wall clock moves with the frames, and on by what the player waits.
        Tool::setClockForTest([&player] {
            return kStartClock + static_cast<int64_t>(engine::Director::getInstance()->getTotalFrames()) * 1000 / 60 +
                   player.waitedMs();
        });
        auto app = std::make_unique<Game_App>();
        if (!app->launch()) outcome = AssertionFailure() << "the game did not launch";
        if (outcome) outcome = player.startNewPlayer();
        while (outcome) {
            const StageRef next = CampaignPlayer::nextStage();
            // With lastStage 3 the loop stops at stage 4 or at the first hard stage, whichever
            // comes up. With 0 it goes on through the hard stages until nextStage() gives id 0.
            if (next.id == 0 || (options.lastStage > 0 && (next.hard || next.id > options.lastStage))) break;
            StageRow row;
            outcome = player.playStage(next, row);
            // Kept even if playStage() failed, so the table shows the stage where the run broke
            // off; a stage never tried leaves no row.
            if (row.tries > 0) result.rows.push_back(row);
            if (!outcome) break;
            if (!row.won) {
                outcome = AssertionFailure() << "stage " << (next.hard ? "hard " : "") << next.id << " was not won in "
                                             << row.tries << " tries";
                break;
            }
            // Compared after each stage, so a failure names the stage at which the database and
            // the game parted.
            outcome = sameProgress(folder);
            if (!outcome) outcome << "\nafter stage " << (next.hard ? "hard " : "") << next.id;
        }
        result.frames = play.framesRun();
        result.log = player.log();
        result.script = player.script();
        result.missingPiece = player.missingPiece();
        putAway();
        app.reset();
    }
    result.leaked = engine::Ref::liveCount() - baseline;
    // Read before the modes, which play on in the same folder.
    result.userDatabase = readFile(folder + "/USER.db");
    if (outcome && result.userDatabase.empty()) outcome = AssertionFailure() << "no USER.db in " << folder;
    // Copied before playModes() changes the folder, so the kept player stands where the campaign
    // ended.
    if (outcome && options.modes) outcome = keepPlayer(options, folder);
    if (outcome && options.modes) {
        outcome = playModes(options, folder, result);
        if (!outcome) outcome << "\nafter the campaign";
    }
    platform::PlatformLog::setMinLevel(level);
    // Failed runs are recorded too, with the rows and logs they got to.
    record(options, result);
    return outcome;
}

} // namespace testsupport
