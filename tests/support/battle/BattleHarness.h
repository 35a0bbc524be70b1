#pragma once
// A campaign battle run headless the way the game runs it: the built assets,
// copies of the package databases (with fixture rows of the test's own), the
// game data loaded, the world scene with its door curtain at 1136 x 640, the
// seeded random generator and 1/60 s frames. A movement or an animation that
// is asked for and missing fails the test unless the test allows it. The
// tear-down check puts everything away and reports what was left behind:
// engine objects alive beyond the start, a time scale other than 1, tints
// still recorded, a battle instance still set.
#include <functional>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Size.h"

#include "TestSupport.h"

namespace engine {
class Node;
}
class Scene_World;
class UI_Copy;
class UI_Loading;

namespace testsupport {

class BattleHarness {
public:
    static constexpr float kFrame = 1.0f / 60.0f;

    struct Options {
        engine::Size window = engine::Size(1136, 640);
        long seed = 7;
        // Statements run on the copies of GAME.db / USER.db before the game
        // data is loaded (fixture stages, units, owned heroes).
        std::vector<std::string> gameSql;
        std::vector<std::string> userSql;
        // Build the world scene and run it.
        bool world = true;
    };

    BattleHarness();
    explicit BattleHarness(const Options& options);
    ~BattleHarness();
    BattleHarness(const BattleHarness&) = delete;
    BattleHarness& operator=(const BattleHarness&) = delete;

    // ---- frames and waits
    void frames(int n);
    // Runs frames until done() holds, at most maxFrames; the failure names
    // what was waited for and how long.
    ::testing::AssertionResult waitFor(const std::function<bool()>& done, int maxFrames, const std::string& what);
    int framesRun() const { return framesRun_; }

    // ---- the world and its battles
    Scene_World* world() const;
    UI_Loading* curtain() const;
    UI_Copy* battle() const;
    bool curtainIdle() const;
    // The host's next stage, then the curtain from the hub (tag 1) to a
    // battle; waits until the battle is added and the doors are open.
    ::testing::AssertionResult enterStage(int stageId, bool pickFirst);
    // Waits until the curtain is idle again.
    ::testing::AssertionResult waitCurtain(const std::string& what);
    // The text dump of the running scene.
    std::string dump() const;

    // ---- missing resources
    // A missing animation or movement of that name is expected.
    void allowMissing(const std::string& name) { allowed_.insert(name); }
    const std::vector<std::string>& missing() const { return missing_; }

    // ---- the end
    // Puts the scene, the caches and the game's globals away, then checks
    // that nothing of the battle is left. Safe to call more than once.
    ::testing::AssertionResult tearDown();
    long baseline() const { return baseline_; }

    const std::string& folder() const { return dir_.path(); }

private:
    void setUp(const Options& options);
    static void resetEverything();

    TempDir dir_;
    long baseline_ = 0;
    int framesRun_ = 0;
    bool tornDown_ = false;
    std::set<std::string> allowed_;
    std::vector<std::string> missing_;
};

} // namespace testsupport
