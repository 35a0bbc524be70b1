// The host replays the touches the campaign test's player wrote down: the
// same phone, seed and clock (2023-11-14T22:13:20Z, on with the frames), no
// server, the recorded script; the stages come out as the player's table
// has them and the user database is the same to the byte.
#include <algorithm>
#include <filesystem>
#include <map>
#include <regex>
#include <sstream>
#include <string>

#include <rapidjson/document.h>

#include <gtest/gtest.h>

#include "CampaignRun.h"
#include "HostReport.h"
#include "TestSupport.h"
#include "data/DeviceIdStore.h"

namespace {

using testsupport::CampaignRun;
using testsupport::StageRow;

// The host's battle lines of a stage, as the table counts them.
struct HostStage {
    int tries = 0;
    bool won = false;
    int stars = 0;
    long coins = 0;
    long premium = 0;
    long frames = 0;  // the last try's
};

std::map<int, HostStage> hostStages(const std::string& log) {
    std::map<int, HostStage> stages;
    const std::regex battle("I/host: frame [0-9]+: battle [0-9]+: stage ([0-9]+) (won|lost)(, ([0-9]+) stars?)?, "
                            "([0-9]+) coins, ([0-9]+) jade(, [0-9]+ items?)?, ([0-9]+) frames");
    std::istringstream lines(log);
    for (std::string line; std::getline(lines, line);) {
        std::smatch m;
        if (!std::regex_search(line, m, battle)) continue;
        HostStage& s = stages[std::stoi(m[1])];
        ++s.tries;
        s.won = m[2] == "won";
        if (s.won) s.stars = std::max(s.stars, std::stoi(m[4]));
        s.coins += std::stol(m[5]);
        s.premium += std::stol(m[6]);
        s.frames = std::stol(m[8]);
    }
    return stages;
}

// Stage 4 is where the host, on the wall clock, once played a fight of its
// own; stages 1 to 4 are replayed.
TEST(CampaignReplay, TheTestPlayersTouchesReplayInTheHostToTheSameStagesAndBytes) {
    constexpr int kLastStage = 4;
    CampaignRun::Options options;
    options.seed = 7;
    options.lastStage = kLastStage;
    CampaignRun::Result run;
    const ::testing::AssertionResult played = CampaignRun::play(options, run);
    if (!run.missingPiece.empty()) GTEST_SKIP() << "not playable in this build: " << run.missingPiece;
    ASSERT_TRUE(played) << run.log;
    ASSERT_EQ(run.rows.size(), static_cast<size_t>(kLastStage));

    testsupport::TempDir dir;
    const std::string phone = dir.file("phone");
    const std::string script = dir.file("campaign.txt");
    ASSERT_TRUE(testsupport::writeFile(script, run.script));
    std::filesystem::create_directories(phone);
    ASSERT_TRUE(testsupport::writeFile(phone + "/" + DeviceIdStore::kFileName, CampaignRun::kDeviceId));
    const testsupport::CommandResult r = testsupport::runCommand(
        testsupport::hostProgram(),
        {"--writable", phone, "--seed", "7", "--script", script, "--server", CampaignRun::kNoServer, "--report"});
    ASSERT_EQ(r.exitCode, 0) << r.err;

    // The table's stages: outcome, tries, stars, what they granted, the
    // stamina left; the player counts a fight's frames from where it looks
    // (every few frames), the host from its first and last frame.
    const std::map<int, HostStage> host = hostStages(r.err);
    ASSERT_EQ(host.size(), run.rows.size()) << r.err;
    for (const StageRow& row : run.rows) {
        ASSERT_EQ(host.count(row.stage.id), 1u) << "stage " << row.stage.id;
        const HostStage& h = host.at(row.stage.id);
        EXPECT_EQ(h.won, row.won) << "stage " << row.stage.id;
        EXPECT_EQ(h.tries, row.tries) << "stage " << row.stage.id;
        EXPECT_EQ(h.stars, row.stars) << "stage " << row.stage.id;
        EXPECT_EQ(h.coins, row.coins) << "stage " << row.stage.id;
        EXPECT_EQ(h.premium, row.premium) << "stage " << row.stage.id;
        EXPECT_NEAR(h.frames, row.frames, 12) << "stage " << row.stage.id;
    }
    rapidjson::Document report;
    ASSERT_TRUE(testsupport::lastReport(r.out, report)) << r.out;
    EXPECT_EQ(report["account"]["tlz"].GetInt(), run.rows.back().stamina);
    EXPECT_TRUE(testsupport::readFile(phone + "/USER.db") == run.userDatabase)
        << "the host's user database differs from the test player's";
}

} // namespace
