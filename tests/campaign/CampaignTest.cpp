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
// then plays the shipped scripts of both days from the same saved player.
#include <algorithm>
#include <cstdio>
#include <ctime>
#include <utility>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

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
