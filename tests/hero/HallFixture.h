#pragma once
// The partner hall run the way the game runs it: the built assets, copies of
// the package databases with the test's own rows, the game data loaded, the
// shared sheets the start screen keeps for the whole process, 1136 x 640 and
// 1/60 s frames (testsupport::BattleHarness without its world scene). A
// missing animation or movement fails the test; the tear-down checks that
// the hall leaves nothing behind. Touches go through the touch driver.
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "BattleHarness.h"
#include "PlayDriver.h"
#include "engine/Vec2.h"

#include "data/GameRecords.h"
#include "data/Game_Result_Data.h"

namespace engine {
class Node;
class Scene;
}
class Scene_HuoBan;

class HallTest : public ::testing::Test {
protected:
    struct Options {
        // Statements on the copies of GAME.db and USER.db before the game
        // data is loaded.
        std::vector<std::string> gameSql;
        std::vector<std::string> userSql;
        // Chapters opened (1 is a new player's).
        int chapters = 1;
        int money = 0;
        int gold = 0;
        // Heroes owned besides hero 3 (a new player's).
        std::vector<int> owned;
        int languageType = 0;
    };

    void TearDown() override;

    // Loads the game for a player as the options describe.
    void start(const Options& options);
    void start() { start(Options()); }
    // Runs a new hall (replacing the running scene) and one frame.
    Scene_HuoBan* openHall(int heroId = 0, int adviceFlag = 0);
    // Runs a scene (replacing the running one) and one frame; false without one.
    bool runScene(engine::Scene* scene);
    void frames(int n) { harness->frames(n); }
    void seconds(float s) { harness->frames(static_cast<int>(s * 60.0f + 0.5f)); }

    // The purse in memory and in the account row.
    static void setPurse(int money, int gold);
    static void saveSettings();
    // Rows of the user database.
    static std::vector<Game_Result_Data> rows(const std::string& sql);
    static int ownedInDatabase(int heroId);
    static int savedMoney();
    static int savedGold();
    // A write of that table made to fail (a trigger that aborts it).
    static void refuseWrites(const std::string& table, const std::string& event);

    // The centre of a node in design coordinates.
    static engine::Vec2 centreOf(const engine::Node* node);
    ::testing::AssertionResult tapNode(const engine::Node* node);
    // The first node of that name under root.
    static engine::Node* named(engine::Node* root, const std::string& name);
    // The screen id the running transition scene leads to, or -1.
    static int nextSceneId(int* a = nullptr, int* b = nullptr);
    static FIGHT_NPC_INFO* heroOf(Scene_HuoBan* hall, int id);

    std::unique_ptr<testsupport::BattleHarness> harness;
    testsupport::PlayDriver play;
};
