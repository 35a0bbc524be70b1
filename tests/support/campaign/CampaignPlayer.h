#pragma once
// A player for tests: it plays the campaign the way a person does, only
// through touches (the in-process touch driver), and decides from what the
// screens show (the node tree and what it names). It never calls a game
// function that changes state.
//
//   testsupport::PlayDriver play;
//   testsupport::CampaignPlayer player(play);
//   ASSERT_TRUE(player.startNewPlayer());
//   testsupport::StageRow row;
//   ASSERT_TRUE(player.playStage({1, false}, row));
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/Vec2.h"

#include "PlayDriver.h"
#include "TouchPlayer.h"

namespace engine {
class Node;
}
class FightNPC;
class Scene_HuoBan;
class UI_Copy;
class UI_Help;

namespace testsupport {

struct StageRef {
    int id = 0;
    bool hard = false;
    bool operator==(const StageRef& o) const { return id == o.id && hard == o.hard; }
};

// One stage as the campaign run played it (the last try).
struct StageRow {
    StageRef stage;
    bool won = false;
    bool frozen = false;  // ran past the frame limit without an outcome
    int tries = 0;
    long frames = 0;      // of the last try, from the fight's start to its end
    int stars = 0;        // the stage's best after the run
    long coins = 0;       // granted by the stage (all tries)
    long premium = 0;
    int stamina = 0;      // left after the stage
    bool operator==(const StageRow& o) const;
};

class CampaignPlayer : public TouchPlayer {
public:
    struct Options {
        // Frames of one fight (from its start) before it counts as frozen.
        long fightFrameLimit = 60L * 60 * 6;
        // Frames of anything else (a screen change, a result) before the run gives up.
        long waitLimit = 60L * 60;
        int triesPerStage = 3;
        // After a lost try the player spends what it earned on the hero
        // pages (summons, property tiers of the heroes it fields).
        bool strengthenAfterLoss = true;
        // Called after every stretch of frames the player runs (benchmarks sample there).
        std::function<void()> watch;
    };

    explicit CampaignPlayer(PlayDriver& play);
    CampaignPlayer(PlayDriver& play, const Options& options);

    // From the start screen of a new player to the world hub: sign in,
    // enter, skip the film.
    ::testing::AssertionResult startNewPlayer();
    // From the start screen of a player who has played before to the world
    // hub: enter, the offers closed.
    ::testing::AssertionResult startReturningPlayer();
    // Waits until the hub takes touches (nothing moving, nothing covering it).
    ::testing::AssertionResult waitForHub();
    // Taps a button of the hub (query), from its drawer when the button sits
    // there; the hub is waited for first.
    ::testing::AssertionResult tapHubButton(const std::string& query);
    // Plays a stage until it is won or its tries are spent, and fills the row.
    ::testing::AssertionResult playStage(const StageRef& stage, StageRow& row);

    // The stage the map offers next: the first open normal stage, else the
    // first open hard stage once hard mode is open; id 0 when none.
    static StageRef nextStage();
    static bool hardModeOpen();

    // The player waits for stamina when the stage needs more than it has
    // (the clock moves on by that much); the clock the test gives the game
    // adds it.
    long long waitedMs() const { return waitedMs_; }
    // Set when the run stopped because a screen lacks what a player needs
    // (a build without the campaign road): what is missing.
    const std::string& missingPiece() const { return missingPiece_; }

private:
    enum class Outcome { Won, Lost, Frozen };

    ::testing::AssertionResult switchMode(bool hard);
    bool hubShowsHard() const;
    ::testing::AssertionResult waitForStamina();
    ::testing::AssertionResult enterStage(const StageRef& stage);
    ::testing::AssertionResult bringIntoView(const std::string& query);
    ::testing::AssertionResult fight(Outcome& outcome, long& frames);
    ::testing::AssertionResult pickTeam(UI_Copy* battle);
    // again: the nearest hero goes for the danger even when a hero is after it.
    ::testing::AssertionResult orderHeroes(UI_Copy* battle, bool again);
    ::testing::AssertionResult tutorialOrder(UI_Copy* battle, UI_Help* help, int kind);
    ::testing::AssertionResult fireReadySkill(UI_Copy* battle, bool& fired);
    ::testing::AssertionResult takeGoods(UI_Copy* battle);
    // ---- the hero pages, after a lost try
    // A property tier the player can pay now, in the order it buys them.
    struct Purchase {
        int hero = 0;
        int property = 0;  // 0 hp, 1 attack, 2 defence, 3 special
        int tier = 0;
        int currency = 0;  // 0 coins, 1 premium
        int price = 0;
    };
    static std::vector<int> fieldedHeroes();
    static std::vector<Purchase> planPurchases();
    bool canSummon() const;
    ::testing::AssertionResult strengthen();
    ::testing::AssertionResult claimAchievements();
    ::testing::AssertionResult openHall(Scene_HuoBan*& hall);
    ::testing::AssertionResult summon(Scene_HuoBan* hall);
    ::testing::AssertionResult openHeroPage(Scene_HuoBan* hall, int heroId);
    ::testing::AssertionResult buyTier(Scene_HuoBan* hall, const Purchase& p, bool& bought);
    // Follows tutorial steps until none shows.
    ::testing::AssertionResult settleTutorials();
    ::testing::AssertionResult closeHeroPage(Scene_HuoBan* hall);
    ::testing::AssertionResult leaveHall(Scene_HuoBan* hall);
    // A tutorial step is showing: the touch it asks for. False when none shows.
    bool followTutorial(::testing::AssertionResult& result, bool onHub = false);
    static engine::Node* closeButton();

    Options options_;
    std::string missingPiece_;
    long long waitedMs_ = 0;
    int tutorialStep_ = 0;
    bool summonsLeft_ = true;  // until the summon dialog says none is left
    long tutorialSince_ = 0;
};

// The table the run prints: one line per stage.
std::string formatTable(const std::vector<StageRow>& rows);

} // namespace testsupport
