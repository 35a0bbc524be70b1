#pragma once
// A campaign battle run headless the way the game runs it (StageSession: the
// built assets, copies of the package databases with fixture rows, the game
// data loaded, the world scene with its door curtain at 1136 x 640, the
// seeded random generator and 1/60 s frames) in a test's own folder. A
// movement or an animation that is asked for and missing fails the test
// unless the test allows it. The tear-down check puts everything away and
// reports what was left behind: engine objects alive beyond the start, a
// time scale other than 1, tints still recorded, a battle instance still set.
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "StageSession.h"
#include "TestSupport.h"

namespace testsupport {

class BattleHarness {
public:
    static constexpr float kFrame = StageSession::kFrame;
    using Options = StageSession::Options;

    BattleHarness();
    explicit BattleHarness(const Options& options);
    BattleHarness(const BattleHarness&) = delete;
    BattleHarness& operator=(const BattleHarness&) = delete;

    // ---- frames and waits
    void frames(int n) { session_.frames(n); }
    // Runs frames until done() holds, at most maxFrames; the failure names
    // what was waited for and how long.
    ::testing::AssertionResult waitFor(const std::function<bool()>& done, int maxFrames, const std::string& what);
    int framesRun() const { return session_.framesRun(); }

    // ---- the world and its battles
    Scene_World* world() const { return session_.world(); }
    UI_Loading* curtain() const { return session_.curtain(); }
    UI_Copy* battle() const { return session_.battle(); }
    bool curtainIdle() const { return session_.curtainIdle(); }
    // The host's next stage, then the curtain from the hub (tag 1) to a
    // battle; waits until the battle is added and the doors are open.
    ::testing::AssertionResult enterStage(int stageId, bool pickFirst);
    // Waits until the curtain is idle again.
    ::testing::AssertionResult waitCurtain(const std::string& what);
    // The text dump of the running scene.
    std::string dump() const { return session_.dump(); }

    // ---- missing resources
    // A missing animation or movement of that name is expected.
    void allowMissing(const std::string& name) { session_.allowMissing(name); }
    const std::vector<std::string>& missing() const { return session_.missing(); }

    // ---- the end
    // Puts the scene, the caches and the game's globals away, then checks
    // that nothing of the battle is left. Safe to call more than once.
    ::testing::AssertionResult tearDown();
    long baseline() const { return session_.baseline(); }

    const std::string& folder() const { return dir_.path(); }
    StageSession& session() { return session_; }

private:
    TempDir dir_;
    StageSession session_;
};

} // namespace testsupport
