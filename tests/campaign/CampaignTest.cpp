// The whole campaign played the way a player plays it: from a new player's
// start screen through every stage the map opens, the team pick, the battle
// and the result, back to the map. It fails on a stage not won within three
// tries, a fight that runs past its frame limit (frozen), a missing
// animation or movement, engine objects left alive once the game is put
// away, a user database that, reopened, differs from what the game showed,
// and a run that differs when repeated with the same seed.
//
// The whole-campaign runs go on into the modes against the local game
// server: the endless day (runs until one is lost) and the PVP day (every
// fight of the day, one against the player's own mirrored defence team),
// each from a launch of the saved player, with the same checks; the host
// then plays the shipped scripts of both days from the same saved player,
// and is killed at points of them (ZAMO_KILL_LOOP=full: at more than a
// hundred) to see that every mode fight counts once.
#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <utility>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "AccountFiles.h"
#include "CampaignRun.h"
#include "GameServer.h"
#include "HostReport.h"
#include "PlausibleReplies.h"
#include "TestSupport.h"
#include "net/NetActTable.h"

namespace {

using testsupport::CampaignRun;
using testsupport::ModeFight;
using testsupport::StageRow;

void print(const char* title, const CampaignRun::Result& r) {
    if (!r.rows.empty()) std::printf("%s (%ld frames)\n%s", title, r.frames, testsupport::formatTable(r.rows).c_str());
    if (!r.modeRows.empty())
        std::printf("%s: the modes (%ld + %ld frames)\n%s", title, r.endless.frames, r.pvp.frames,
                    testsupport::formatModeTable(r.modeRows).c_str());
    std::fflush(stdout);
}

std::vector<ModeFight> rowsOf(const CampaignRun::Result& r, const std::string& mode) {
    std::vector<ModeFight> out;
    for (const ModeFight& row : r.modeRows)
        if (row.mode == mode) out.push_back(row);
    return out;
}

long wins(const std::vector<ModeFight>& rows) {
    return std::count_if(rows.begin(), rows.end(), [](const ModeFight& r) { return r.won; });
}

// What the endless and PVP days must hold: every fight with an outcome, a
// run lost after at least three won fights, the run continued after leaving
// it and restarted once; every PVP fight of the day spent, one against the
// mirror; nothing missing, nothing left alive.
void expectModesSound(const CampaignRun::Result& r) {
    const std::string log = r.endless.log + r.pvp.log;
    for (const ModeFight& row : r.modeRows) EXPECT_FALSE(row.frozen) << row.mode << " fight " << row.fight;
    const std::vector<ModeFight> endless = rowsOf(r, "endless");
    ASSERT_FALSE(endless.empty()) << log;
    EXPECT_GE(wins(endless), 3) << testsupport::formatModeTable(r.modeRows);
    EXPECT_FALSE(endless.back().won) << "the day ends with a lost run\n" << log;
    for (const char* step : {"continues the run", "restarts the run", "starts run 2"})
        EXPECT_NE(r.endless.log.find(step), std::string::npos) << step << "\n" << r.endless.log;
    const std::vector<ModeFight> pvp = rowsOf(r, "pvp");
    ASSERT_FALSE(pvp.empty()) << log;
    EXPECT_TRUE(std::any_of(pvp.begin(), pvp.end(), [](const ModeFight& f) { return f.against == "(mirror)"; }))
        << testsupport::formatModeTable(r.modeRows);
    EXPECT_EQ(r.pvp.log.find("stops with fights left"), std::string::npos) << r.pvp.log;
    for (const char* step : {"puts hero", "sends the defence team", "keeps the attack team"})
        EXPECT_NE(r.pvp.log.find(step), std::string::npos) << step << "\n" << r.pvp.log;
    EXPECT_EQ(r.endless.leaked, 0) << "engine objects alive after the endless day";
    EXPECT_EQ(r.pvp.leaked, 0) << "engine objects alive after the PVP day";
}

// What every run must hold, whatever it played.
void expectSound(const CampaignRun::Result& r) {
    EXPECT_TRUE(r.allWon()) << testsupport::formatTable(r.rows);
    EXPECT_TRUE(r.missing.empty()) << "missing: " << ::testing::PrintToString(r.missing);
    EXPECT_EQ(r.leaked, 0) << "engine objects alive after the game was put away";
    for (const StageRow& row : r.rows) EXPECT_FALSE(row.frozen) << "stage " << row.stage.id;
}

CampaignRun::Options withSeed(long seed, int lastStage = 0) {
    CampaignRun::Options o;
    o.seed = seed;
    o.lastStage = lastStage;
    return o;
}

// The whole campaign, then the modes.
CampaignRun::Options wholeGame(long seed, const std::string& keepPlayer = "") {
    CampaignRun::Options o = withSeed(seed);
    o.modes = true;
    o.keepPlayer = keepPlayer;
    return o;
}

// Chapter 1: stages 1 to 5, the quick check of the whole chain.
constexpr int kChapterOne = 5;
// The normal stages of the six chapters; hard mode opens with chapter 5 and
// its stages follow the normal ones.
constexpr int kNormalStages = 30;

int normalStages(const CampaignRun::Result& r) {
    int n = 0;
    for (const StageRow& row : r.rows) n += row.stage.hard ? 0 : 1;
    return n;
}

TEST(Campaign, ChapterOneIsWonFromANewPlayerAndTheSameSeedPlaysItTheSameToTheByte) {
    CampaignRun::Result first, second;
    const ::testing::AssertionResult a = CampaignRun::play(withSeed(7, kChapterOne), first);
    if (!first.missingPiece.empty()) GTEST_SKIP() << "not playable in this build: " << first.missingPiece;
    print("campaign, seed 7", first);
    ASSERT_TRUE(a) << first.log;
    expectSound(first);
    ASSERT_EQ(first.rows.size(), static_cast<size_t>(kChapterOne));

    ASSERT_TRUE(CampaignRun::play(withSeed(7, kChapterOne), second)) << second.log;
    EXPECT_EQ(testsupport::formatTable(second.rows), testsupport::formatTable(first.rows));
    EXPECT_TRUE(second.rows == first.rows);
    EXPECT_EQ(second.frames, first.frames);
    EXPECT_EQ(second.log, first.log);
    EXPECT_TRUE(second.userDatabase == first.userDatabase) << "the user databases of two runs differ";

    // Another seed: another fight, still won.
    CampaignRun::Result other;
    ASSERT_TRUE(CampaignRun::play(withSeed(11, kChapterOne), other)) << other.log;
    print("campaign, seed 11", other);
    expectSound(other);
    EXPECT_FALSE(other.rows == first.rows) << "seeds 7 and 11 played alike";
}

// After a lost try the hub may take only some touches: the map's pointer at
// the current stage lets nothing else through in its first showings, and an
// offer without the hub's popup tag covers it. The player spends only where
// the hub takes its touch and plays every try; it never stands waiting for a
// screen that a swallowed touch did not open. Seed 13 loses its first try at
// stage 2 while the pointer shows.
TEST(Campaign, AfterALostTryThePlayerTouchesOnlyWhatTheHubTakes) {
    CampaignRun::Result run;
    const ::testing::AssertionResult a = CampaignRun::play(withSeed(13, 2), run);
    if (!run.missingPiece.empty()) GTEST_SKIP() << "not playable in this build: " << run.missingPiece;
    print("campaign, seed 13", run);
    EXPECT_EQ(std::string(a.message()).find("waited"), std::string::npos) << a.message();
    ASSERT_EQ(run.rows.size(), 2u) << run.log;
    const StageRow& second = run.rows[1];
    EXPECT_TRUE(second.won || second.tries == 3) << "stage 2 stopped after " << second.tries << " tries\n" << run.log;
    EXPECT_NE(run.log.find("lost stage 2 (try 1)"), std::string::npos) << run.log;
    EXPECT_NE(run.log.find("spends nothing: the map lets only the tap on the stage through"), std::string::npos)
        << run.log;
    EXPECT_EQ(run.leaked, 0) << "engine objects alive after the game was put away";
}

// Plays the whole campaign with that seed: every normal stage, then every
// hard stage as hard mode opens them, each won within three tries. Skips the
// test in a build without the campaign road.
void playWholeCampaign(long seed, CampaignRun::Result& run, const std::string& keepPlayer = "") {
    const ::testing::AssertionResult a = CampaignRun::play(wholeGame(seed, keepPlayer), run);
    if (!run.missingPiece.empty()) GTEST_SKIP() << "not playable in this build: " << run.missingPiece;
    print(("campaign, seed " + std::to_string(seed)).c_str(), run);
    ASSERT_TRUE(a) << run.log << run.endless.log << run.pvp.log;
    expectSound(run);
    EXPECT_EQ(normalStages(run), kNormalStages);
    EXPECT_EQ(run.rows.size(), static_cast<size_t>(2 * kNormalStages)) << "every hard stage opens in turn";
    expectModesSound(run);
}

std::vector<std::string> fieldOf(const std::vector<gameserver::ServerRequest>& requests, const char* field) {
    std::vector<std::string> out;
    for (const auto& r : requests) out.push_back(r.field(field));
    return out;
}

std::vector<std::string> outcomes(const std::vector<ModeFight>& rows) {
    std::vector<std::string> out;
    for (const ModeFight& r : rows) out.push_back(r.won ? "1" : "0");
    return out;
}

std::vector<std::string> fightNumbers(const std::vector<ModeFight>& rows) {
    std::vector<std::string> out;
    for (const ModeFight& r : rows) out.push_back(std::to_string(r.fight));
    return out;
}

// A moment as zamo --start-time takes it, in local time, to the second.
std::string startTimeOf(int64_t ms) {
    const std::time_t seconds = static_cast<std::time_t>(ms / 1000);
    std::tm local{};
    localtime_r(&seconds, &local);
    char text[32];
    std::strftime(text, sizeof(text), "%Y-%m-%dT%H:%M:%S", &local);
    return text;
}

// The host plays the shipped scripts of both days from the saved player, on
// the test player's day and clock, and sends the same fights' results as the
// test player did.
void hostPlaysTheDays(const std::string& savedPlayer, const CampaignRun::Result& run,
                      const std::string& scripts = ZAMO_SCRIPTS_DIR) {
    testsupport::TempDir dir;
    const std::string phone = dir.file("phone");
    std::filesystem::copy(savedPlayer, phone, std::filesystem::copy_options::recursive);
    gameserver::GameServer server(testsupport::packageSetting("signSalt"));
    ASSERT_TRUE(gameserver::PlausibleReplies::install(server, gameserver::PlausibleReplies::defaultFolder(), nullptr,
                                                      CampaignRun::kModesDay));
    ASSERT_TRUE(server.start());
    const int64_t endlessStart = CampaignRun::modesStartMs();
    const int64_t pvpStart = endlessStart + (run.endless.frames + 1) * 1000 / 60;
    for (const auto& [script, start] : {std::pair<const char*, int64_t>{"endless_day.txt", endlessStart},
                                        std::pair<const char*, int64_t>{"pvp_day.txt", pvpStart}}) {
        const testsupport::CommandResult r = testsupport::runCommand(
            testsupport::hostProgram(), {"--writable", phone, "--seed", "7", "--start-time", startTimeOf(start),
                                         "--script", scripts + "/" + script, "--server", server.baseUrl(),
                                         "--report"});
        ASSERT_EQ(r.exitCode, 0) << script << "\n" << r.err;
        rapidjson::Document report;
        ASSERT_TRUE(testsupport::lastReport(r.out, report)) << r.out;
        EXPECT_STREQ(report["script"]["status"].GetString(), "finished") << script;
        bool onHub = false;
        for (const auto& layer : report["scene"]["topLayers"].GetArray())
            onHub = onHub || std::string(layer.GetString()) == "UI_World";
        EXPECT_TRUE(onHub) << script << " ends on the world hub\n" << r.out;
    }
    // The endless results name their fight of the run; the PVP reports their outcome.
    EXPECT_EQ(fieldOf(server.requestsOf(NetAct::kEndlessResult), "p2"), fightNumbers(rowsOf(run, "endless")));
    const auto reports = server.requestsOf(NetAct::kPvpResult);
    EXPECT_EQ(fieldOf(reports, "p2"), outcomes(rowsOf(run, "pvp")));
    const std::vector<std::string> opponents = fieldOf(reports, "p1");
    EXPECT_NE(std::find(opponents.begin(), opponents.end(), "20001"), opponents.end()) << "a fight against the mirror";
}

bool stopped() { return ::testing::Test::IsSkipped() || ::testing::Test::HasFatalFailure(); }

// ---- the host's kill loop

// The frames the test player saw each fight of a day end at ("[frame N] the
// fight ends"), from its log.
std::vector<long> fightEnds(const std::string& log) {
    std::vector<long> ends;
    for (size_t at = log.find("] the fight ends"); at != std::string::npos; at = log.find("] the fight ends", at + 1)) {
        const size_t open = log.rfind("[frame ", at);
        if (open != std::string::npos) ends.push_back(std::atol(log.c_str() + open + 7));
    }
    return ends;
}

// The mode outcomes' log lines ("<mode> outcome <serial> kept: ...", "...
// sent", "... applied: ..."), by "<mode> <serial>".
struct OutcomeLines {
    std::map<std::string, std::string> kept;  // the kept line
    std::set<std::string> sent;
    std::map<std::string, int> applied;       // times applied
    std::string last;                         // the last one kept

    void read(const std::string& text) {
        for (const char* mode : {"endless", "PVP"}) {
            const std::string head = std::string(mode) + " outcome ";
            const size_t at = text.find(head);
            if (at == std::string::npos) continue;
            const std::string serial = std::to_string(std::atol(text.c_str() + at + head.size()));
            const std::string key = std::string(mode) + " " + serial;
            const std::string what = text.substr(at + head.size() + serial.size());
            if (what.rfind(" kept: ", 0) == 0) {
                kept[key] = text.substr(at);
                last = key;
            }
            if (what.rfind(" sent", 0) == 0) sent.insert(key);
            if (what.rfind(" applied: ", 0) == 0) applied[key] += 1;
        }
    }
    void readLog(const std::string& log) {
        size_t at = 0;
        while (at < log.size()) {
            size_t end = log.find('\n', at);
            if (end == std::string::npos) end = log.size();
            const std::string line = log.substr(at, end - at);
            if (line.find("ModeOutcome: ") != std::string::npos) read(line);
            at = end + 1;
        }
    }
};

int intField(const std::string& line, const char* key) {
    const size_t at = line.find(key);
    return at == std::string::npos ? -1 : std::atoi(line.c_str() + at + std::strlen(key));
}

int storedInt(const std::string& folder, const char* sql) {
    std::vector<std::vector<std::string>> rows;
    if (!testsupport::AccountFiles::query(folder, sql, rows) || rows.empty()) return -1;
    return std::atoi(rows[0][0].c_str());
}

// The host plays each day from the saved player and is killed (SIGKILL)
// after a frame; the saved player is launched again and goes into that
// day's mode. Every fight whose outcome was kept reached the server, all of
// its copies alike, and was applied exactly once; nothing waits; the day's
// PVP fights are spent by the wins alone; the user database passes its
// integrity check.
class HostKillLoop {
public:
    HostKillLoop(const std::string& savedPlayer, const CampaignRun::Result& run)
        : savedPlayer_(savedPlayer), run_(run), server_(testsupport::packageSetting("signSalt")) {}

    void play() {
        const char* mode = std::getenv("ZAMO_KILL_LOOP");
        const bool full = mode && std::string(mode) == "full";
        ASSERT_TRUE(gameserver::PlausibleReplies::install(server_, gameserver::PlausibleReplies::defaultFolder(),
                                                          nullptr, CampaignRun::kModesDay));
        ASSERT_TRUE(server_.start());
        ASSERT_NO_FATAL_FAILURE(preparePvpDay());
        for (bool pvp : {false, true}) {
            const CampaignRun::Session& day = pvp ? run_.pvp : run_.endless;
            const std::vector<long> ends = fightEnds(day.log);
            for (size_t i = 0; i < ends.size() && (full || i < 2); ++i) {
                if (full || i == 0) {
                    ASSERT_NO_FATAL_FAILURE(aroundAnEnd(pvp, ends[i], full));
                } else {
                    ASSERT_NO_FATAL_FAILURE(killAt(pvp, ends[i] + 1));
                }
            }
            const long step = full ? 1500 : day.frames / 3;
            for (long frame = step; step > 0 && frame < day.frames; frame += step)
                ASSERT_NO_FATAL_FAILURE(killAt(pvp, frame));
        }
        std::printf("the host killed at %d points of the days: at %d a fight's outcome waited (at %d it had been "
                    "sent), each applied once after the new launch\n",
                    points_, waiting_, sentBefore_);
        std::fflush(stdout);
    }

private:
    // The PVP day starts where the endless day ends; played whole once, it
    // tells how many fights the day had.
    void preparePvpDay() {
        pvpStart_ = dir_.file("pvp-start");
        std::filesystem::copy(savedPlayer_, pvpStart_, std::filesystem::copy_options::recursive);
        ASSERT_EQ(playDay(pvpStart_, "/endless_day.txt", 0).exitCode, 0);
        const std::string whole = dir_.file("pvp-whole");
        std::filesystem::copy(pvpStart_, whole, std::filesystem::copy_options::recursive);
        server_.clearRecords();
        ASSERT_EQ(playDay(whole, "/pvp_day.txt", 0).exitCode, 0);
        std::set<std::string> won;
        for (const auto& r : server_.requestsOf(NetAct::kPvpResult))
            if (r.field("p2") == "1") won.insert(r.field("p4"));
        dayFights_ = storedInt(whole, "select num from pvp_setting") + static_cast<int>(won.size());
    }

    // On the test player's day and clock, as hostPlaysTheDays plays them.
    testsupport::CommandResult playDay(const std::string& folder, const char* script, long killAt) {
        const bool pvp = std::string(script) == "/pvp_day.txt";
        const int64_t endlessStart = CampaignRun::modesStartMs();
        const int64_t start = pvp ? endlessStart + (run_.endless.frames + 1) * 1000 / 60 : endlessStart;
        std::vector<std::string> args = {"--writable", folder, "--seed", "7", "--start-time", startTimeOf(start),
                                         "--script", std::string(ZAMO_SCRIPTS_DIR) + script, "--server",
                                         server_.baseUrl()};
        if (killAt > 0) args.insert(args.end(), {"--kill-at", std::to_string(killAt)});
        return testsupport::runCommand(testsupport::hostProgram(), args);
    }

    // Killed around the end of a fight seen at frame `seen`: in its end
    // delay, then by halves up to the first frame its outcome has gone out
    // (its answer comes at the next), once its answer is in, and (full) just
    // before the end and on its result.
    void aroundAnEnd(bool pvp, long seen, bool full) {
        long unsent = seen + 1, sent = seen + 60;
        bool wentOutEarly = false, wentOutLate = false;
        ASSERT_NO_FATAL_FAILURE(wentOutEarly = killAt(pvp, unsent));
        ASSERT_NO_FATAL_FAILURE(wentOutLate = killAt(pvp, sent));
        // The halves only where the two ends fall either side of the send.
        while (!wentOutEarly && wentOutLate && sent - unsent > 1) {
            const long mid = (unsent + sent) / 2;
            bool wentOut = false;
            ASSERT_NO_FATAL_FAILURE(wentOut = killAt(pvp, mid));
            (wentOut ? sent : unsent) = mid;
        }
        if (!full) return;
        ASSERT_NO_FATAL_FAILURE(killAt(pvp, seen - 7));
        ASSERT_NO_FATAL_FAILURE(killAt(pvp, sent + 1));
        ASSERT_NO_FATAL_FAILURE(killAt(pvp, seen + 120));
    }

    // One point: true when the last outcome kept before the kill had gone out.
    bool killAt(bool pvp, long frame) {
        SCOPED_TRACE(std::string(pvp ? "PVP" : "endless") + " day, killed after frame " + std::to_string(frame));
        const std::string folder = dir_.file("p" + std::to_string(points_++));
        std::filesystem::copy(pvp ? pvpStart_ : savedPlayer_, folder, std::filesystem::copy_options::recursive);
        server_.clearRecords();
        const testsupport::CommandResult killed = playDay(folder, pvp ? "/pvp_day.txt" : "/endless_day.txt", frame);
        EXPECT_TRUE(killed.exitCode == 128 + SIGKILL || killed.exitCode == 0) << killed.exitCode << "\n" << killed.err;
        OutcomeLines lines;
        lines.readLog(killed.err);
        const std::string last = lines.last;
        const bool lastWaited = !last.empty() && !lines.applied.count(last);
        const bool lastSent = !last.empty() && lines.sent.count(last);
        waiting_ += lastWaited ? 1 : 0;
        sentBefore_ += lastWaited && lastSent ? 1 : 0;
        std::vector<platform::LogLine> launch;
        const ::testing::AssertionResult back = CampaignRun::recoverMode(
            CampaignRun::Options(), folder, server_, pvp ? "name=menu_pvp" : "name=menu_wujin", launch);
        EXPECT_TRUE(back);
        for (const platform::LogLine& l : launch)
            if (l.tag == "ModeOutcome") lines.read(l.text);
        expectCountedOnce(folder, pvp, lines);
        return lastSent;
    }

    void expectCountedOnce(const std::string& folder, bool pvp, const OutcomeLines& lines) {
        std::vector<std::vector<std::string>> check;
        ASSERT_TRUE(testsupport::AccountFiles::query(folder, "pragma integrity_check", check));
        ASSERT_FALSE(check.empty());
        EXPECT_EQ(check[0][0], "ok");
        EXPECT_EQ(storedInt(folder, "select count(*) from mode_outcome where serial<>0"), 0) << "nothing waits";
        int wins = 0;
        for (const auto& [key, line] : lines.kept) {
            const auto applied = lines.applied.find(key);
            EXPECT_TRUE(applied != lines.applied.end() && applied->second == 1)
                << key << " applied " << (applied == lines.applied.end() ? 0 : applied->second) << " times: " << line;
            const bool pvpFight = key.rfind("PVP", 0) == 0;
            std::vector<gameserver::ServerRequest> copies;
            for (const auto& r : server_.requestsOf(pvpFight ? NetAct::kPvpResult : NetAct::kEndlessResult)) {
                const bool same = pvpFight ? r.field("p4") == std::to_string(intField(line, "p4 "))
                                           : r.field("p1") == std::to_string(intField(line, "(p1 ")) &&
                                                 r.field("p2") == std::to_string(intField(line, "p2 "));
                if (same) copies.push_back(r);
            }
            EXPECT_FALSE(copies.empty()) << key << " never reached the server: " << line;
            for (const auto& c : copies) EXPECT_EQ(c.field("p_str1"), copies.front().field("p_str1")) << key;
            if (pvpFight && line.find("kept: won") != std::string::npos) ++wins;
        }
        for (const auto& [key, times] : lines.applied) EXPECT_TRUE(lines.kept.count(key)) << key << " applied unkept";
        if (pvp) {
            EXPECT_EQ(storedInt(folder, "select num from pvp_setting"), dayFights_ - wins) << "the wins alone spend fights";
        }
    }

    std::string savedPlayer_;
    const CampaignRun::Result& run_;
    gameserver::GameServer server_;
    testsupport::TempDir dir_;
    std::string pvpStart_;
    int dayFights_ = 0;
    int points_ = 0;
    int waiting_ = 0;
    int sentBefore_ = 0;
};

// The same seed twice plays the same table into the same bytes.
TEST(Campaign, EveryStageIsWonAndTheSameSeedPlaysTheWholeCampaignTheSameToTheByte) {
    testsupport::TempDir kept;
    const std::string savedPlayer = kept.file("player");
    CampaignRun::Result first, second;
    playWholeCampaign(7, first, savedPlayer);
    if (stopped()) return;
    ASSERT_TRUE(CampaignRun::play(wholeGame(7), second)) << second.log << second.endless.log << second.pvp.log;
    EXPECT_EQ(testsupport::formatTable(second.rows), testsupport::formatTable(first.rows));
    EXPECT_EQ(second.frames, first.frames);
    EXPECT_EQ(second.log, first.log);
    EXPECT_TRUE(second.userDatabase == first.userDatabase) << "the user databases of two runs differ";
    // The modes alike to the byte.
    EXPECT_EQ(testsupport::formatModeTable(second.modeRows), testsupport::formatModeTable(first.modeRows));
    EXPECT_TRUE(second.modeRows == first.modeRows);
    EXPECT_EQ(second.endless.log, first.endless.log);
    EXPECT_EQ(second.pvp.log, first.pvp.log);
    EXPECT_EQ(second.endless.script, first.endless.script);
    EXPECT_EQ(second.pvp.script, first.pvp.script);
    EXPECT_TRUE(second.modeDatabase == first.modeDatabase) << "the user databases after the modes differ";
    hostPlaysTheDays(savedPlayer, first);
    if (stopped()) return;
    HostKillLoop(savedPlayer, first).play();
}

// Another seed plays another campaign, and wins it too.
TEST(Campaign, AnotherSeedPlaysADifferentCampaignAndWinsIt) {
    testsupport::TempDir kept;
    const std::string savedPlayer = kept.file("player");
    CampaignRun::Result run;
    playWholeCampaign(11, run, savedPlayer);
    if (stopped()) return;
    // The same saved player with seed 7: other mode days.
    CampaignRun::Result other;
    CampaignRun::Options withSevenSeed = wholeGame(7);
    ASSERT_TRUE(CampaignRun::playModes(withSevenSeed, savedPlayer, other)) << other.endless.log << other.pvp.log;
    print("seed 11's saved player with seed 7", other);
    expectModesSound(other);
    EXPECT_FALSE(other.modeRows == run.modeRows) << "seeds 7 and 11 played the modes alike";
    CampaignRun::Result seven;
    ASSERT_TRUE(CampaignRun::play(withSeed(7, kChapterOne), seven)) << seven.log;
    const std::vector<StageRow> firstChapter(run.rows.begin(), run.rows.begin() + kChapterOne);
    EXPECT_FALSE(firstChapter == seven.rows) << "seeds 7 and 11 played chapter 1 alike";
}

} // namespace
