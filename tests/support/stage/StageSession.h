#pragma once
// A campaign battle run headless the way the game runs it, with no test
// framework: the built assets, copies of the package databases (with fixture
// rows), the game data loaded, the world scene with its door curtain, the
// seeded random generator and 1/60 s frames. The test harness and the
// benchmarks build on it; problems are handed to the caller's report.
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "engine/Size.h"
#include "engine/Vec2.h"

#include "data/GameRecords.h"

class FightNPC;
class Scene_World;
class UI_Copy;
class UI_Loading;

namespace testsupport {

class StageSession {
public:
    static constexpr float kFrame = 1.0f / 60.0f;
    // The longest wait for the curtain to finish.
    static constexpr int kCurtainFrames = 600;

    struct Options {
        engine::Size window = engine::Size(1136, 640);
        long seed = 7;
        // Statements run on the copies of GAME.db / USER.db before the game
        // data is loaded (fixture stages, units, owned heroes).
        std::vector<std::string> gameSql;
        std::vector<std::string> userSql;
        // Build the world scene and run it.
        bool world = true;
        // Log errors only (the reset of globals logs everything).
        bool errorsOnly = false;
    };
    // Hears a failed set-up step or a missing animation or movement that was
    // not allowed.
    using Report = std::function<void(const std::string& problem)>;

    // Stage kPlainStage of the fixture rows: one rule of type 0 that never falls
    // due, so waves neither spawn nor end the battle; no bonus, boss or warning.
    static constexpr int kPlainStage = 99;
    static Options plainStage();

    // `folder` is the writable folder; it must outlive the session.
    StageSession(const std::string& folder, const Options& options, Report report);
    ~StageSession();
    StageSession(const StageSession&) = delete;
    StageSession& operator=(const StageSession&) = delete;

    // The writable folder and the package assets, with the settings read anew.
    static void useFolders(const std::string& writable, const std::string& assets);

    // ---- frames and waits
    void frames(int n);
    // Runs frames until done() holds, at most maxFrames.
    bool waitFor(const std::function<bool()>& done, int maxFrames);
    int framesRun() const { return framesRun_; }

    // ---- the world and its battles
    Scene_World* world() const;
    UI_Loading* curtain() const;
    UI_Copy* battle() const;
    bool curtainIdle() const;
    // The host's next stage, then the curtain from the hub to a battle; waits
    // until the battle is added and the doors are open. Empty when it is, else
    // what went wrong.
    std::string enterStage(int stageId, bool pickFirst);
    // Waits until the curtain is idle again (at most kCurtainFrames).
    bool waitCurtain();
    // The text dump of the running scene.
    std::string dump() const;

    // ---- units on the running battle
    // The record of a unit type with all four stats at one level; npc is null
    // when there is no such type.
    static FIGHT_NPC_INFO record(int typeId, bool boss = false, bool elite = false, int level = 1);
    // Loads the record's resources for the running battle.
    void preload(const FIGHT_NPC_INFO& info) const;
    // Makes the fighter and puts it on the battle's fight layer and in its
    // side's list; null when it cannot be made.
    FightNPC* field(const FIGHT_NPC_INFO& info, int kind, engine::Vec2 pos, int site = -1) const;
    // The tutorial's steps marked done, so no hook holds the battle.
    static void skipTutorial();
    // The team is confirmed: the start animation, then the fight (state 1).
    bool startFight(int maxFrames = 300);

    // ---- missing resources
    void allowMissing(const std::string& name) { allowed_.insert(name); }
    const std::vector<std::string>& missing() const { return missing_; }

    // ---- the end
    // Puts the scene, the caches and the game's globals away, then lists what
    // the battle left behind (empty: nothing). Safe to call more than once.
    std::string tearDown();
    long baseline() const { return baseline_; }

private:
    static void resetEverything();
    // Records a missing resource; reports it unless one of its names is allowed.
    void missingResource(const std::string& recorded, const std::vector<std::string>& names,
                         const std::string& problem);

    Report report_;
    long baseline_ = 0;
    int framesRun_ = 0;
    bool tornDown_ = false;
    std::set<std::string> allowed_;
    std::vector<std::string> missing_;
};

} // namespace testsupport
