// The whole campaign played the way a player plays it: from a new player's
// start screen through every stage the map opens, the team pick, the battle
// and the result, back to the map. It fails on a stage not won within three
// tries, a fight that runs past its frame limit (frozen), a missing
// animation or movement, engine objects left alive once the game is put
// away, a user database that, reopened, differs from what the game showed,
// and a run that differs when repeated with the same seed.
#include <cstdio>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "CampaignRun.h"

namespace {

using testsupport::CampaignRun;
using testsupport::StageRow;

void print(const char* title, const CampaignRun::Result& r) {
    std::printf("%s (%ld frames)\n%s", title, r.frames, testsupport::formatTable(r.rows).c_str());
    std::fflush(stdout);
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
void playWholeCampaign(long seed, CampaignRun::Result& run) {
    const ::testing::AssertionResult a = CampaignRun::play(withSeed(seed), run);
    if (!run.missingPiece.empty()) GTEST_SKIP() << "not playable in this build: " << run.missingPiece;
    print(("campaign, seed " + std::to_string(seed)).c_str(), run);
    ASSERT_TRUE(a) << run.log;
    expectSound(run);
    EXPECT_EQ(normalStages(run), kNormalStages);
    EXPECT_EQ(run.rows.size(), static_cast<size_t>(2 * kNormalStages)) << "every hard stage opens in turn";
}

bool stopped() { return ::testing::Test::IsSkipped() || ::testing::Test::HasFatalFailure(); }

// The same seed twice plays the same table into the same bytes.
TEST(Campaign, EveryStageIsWonAndTheSameSeedPlaysTheWholeCampaignTheSameToTheByte) {
    CampaignRun::Result first, second;
    playWholeCampaign(7, first);
    if (stopped()) return;
    ASSERT_TRUE(CampaignRun::play(withSeed(7), second)) << second.log;
    EXPECT_EQ(testsupport::formatTable(second.rows), testsupport::formatTable(first.rows));
    EXPECT_EQ(second.frames, first.frames);
    EXPECT_EQ(second.log, first.log);
    EXPECT_TRUE(second.userDatabase == first.userDatabase) << "the user databases of two runs differ";
}

// Another seed plays another campaign, and wins it too.
TEST(Campaign, AnotherSeedPlaysADifferentCampaignAndWinsIt) {
    CampaignRun::Result run;
    playWholeCampaign(11, run);
    if (stopped()) return;
    CampaignRun::Result seven;
    ASSERT_TRUE(CampaignRun::play(withSeed(7, kChapterOne), seven)) << seven.log;
    const std::vector<StageRow> firstChapter(run.rows.begin(), run.rows.begin() + kChapterOne);
    EXPECT_FALSE(firstChapter == seven.rows) << "seeds 7 and 11 played chapter 1 alike";
}

} // namespace
