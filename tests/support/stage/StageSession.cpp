/*
 * Drives one headless run of the game through the engine's and the game's process-wide singletons.
 * The constructor clears that shared state, notes the live object count, sets the folders, runs
 * the fixture SQL, loads the game data and can start the world scene. From then on time moves
 * through frames(), which the waits call too. enterStage() names the next stage and lets the
 * loading curtain carry the change; the unit helpers then work on the current UI_Copy. Because the
 * state is global, constructing a second session resets what a living one relies on. tearDown()
 * checks what is left against the starting count.
 */
#include "StageSession.h"

#include <cstdint>
#include <limits>
#include <map>
#include <sstream>

#include "engine/Armature.h"
#include "engine/ArmatureAnimation.h"
#include "engine/AudioEngine.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/GLView.h"
#include "engine/NodeDump.h"
#include "engine/Ref.h"
#include "engine/Scene.h"
#include "engine/Scheduler.h"
#include "engine/UserDefault.h"

#include "TestSupport.h"
#include "copy/CopyWorldSeam.h"
#include "copy/UI_Copy.h"
#include "data/DBTool.h"
#include "data/GameGlobal.h"
#include "data/Game_Unpack.h"
#include "fight/CampaignField.h"
#include "fight/FightNPC.h"
#include "fight/FighterRules.h"
#include "scene/Scene_World.h"
#include "scene/UI_Loading.h"
#include "tool/ColorTintMap.h"
#include "tool/Tool.h"

namespace testsupport {

namespace {

// Empty when the statement ran, else the statement and the database's message.
std::string runSql(DBTool* db, const std::string& sql) {
    // A database that is not there becomes an ordinary error text, so the caller reports it and
    // goes on with its next statement.
    if (!db) return sql + ": no database";
    db->insertData(sql);
    return db->resultCode() == 0 ? std::string() : sql + ": " + db->errorMessage();
}

} // namespace

// The rows are chained by id: ck_p row 991 points to stage 99 through ck_id, and ck_p_npc row 9911
// points to 991 through pid. An id changed in one row must be changed in the row that refers to
// it, and 99 must stay equal to kPlainStage.
StageSession::Options StageSession::plainStage() {
    Options o;
    o.gameSql = {"insert into ck(id,map_id,name,max_star,em_n_lvl,nl_base,door_num,max_d_money) "
                 "values(99,1,'fixture',3,1,1.0,1000,100)",
                 "insert into ck_p(id,ck_id,lvl,sp_num,type) values(991,99,1,0,0)",
                 "insert into ck_p_npc(id,pid,type,npcid,siteId,em_time,em_interval,num) "
                 "values(9911,991,0,573,2,100000000,1000,1)"};
    return o;
}

void StageSession::useFolders(const std::string& writable, const std::string& assets) {
    engine::FileUtils* files = engine::FileUtils::getInstance();
    files->setWritablePath(writable);
    files->setSearchPaths({assets});
    // Comes last, so the settings are read with the new writable path already in force.
    engine::UserDefault::getInstance()->reload();
}

void StageSession::resetEverything() {
    engine::Director::getInstance()->reset();
    engine::AudioEngine::getInstance()->reset();
    resetGlobals();
    mainPlistCache.clear();
    mainXMLCache.clear();
    mainMusicEffCache.clear();
    addColorMap.clear();
    backGroundMusic.clear();
    CopyWorldSeam::uninstall();
    // The two handlers installed by the constructor capture the session, so they must be gone
    // before it is destroyed.
    engine::ArmatureAnimation::setMissingMovementHandler(nullptr);
    engine::Armature::setMissingDataHandler(nullptr);
    Tool::setClockForTest(nullptr);
}

// A failed statement or a world scene that was not built is reported and set-up goes on; the
// report may be empty, in which case such failures pass silently.
StageSession::StageSession(const std::string& folder, const Options& options, Report report)
    : report_(std::move(report)) {
    resetEverything();
    if (options.errorsOnly) platform::PlatformLog::setMinLevel(platform::LogLevel::Error);
    // Taken after the reset, so objects that the reset frees are not counted, and before the view
    // is made, so whatever this session creates has to be gone again at teardown.
    baseline_ = engine::Ref::liveCount();
    useFolders(folder + "/", assetsDir());
    Tool::seedRandom(options.seed);
    // A fixed wall clock: nothing the battle does depends on the day.
    Tool::setClockForTest([] { return static_cast<int64_t>(1700000000000LL); });

    engine::GLView* view = engine::GLView::create("battle");
    view->setFrameSize(options.window.width, options.window.height);
    view->setDesignResolutionSize(options.window.width, options.window.height, engine::ResolutionPolicy::SHOW_ALL);
    engine::Director::getInstance()->setOpenGLView(view);

    // Either name excuses the gap: movement "run" of animation "hero" is recorded as "hero/run"
    // and is allowed by "run" or by "hero/run".
    engine::ArmatureAnimation::setMissingMovementHandler([this](const std::string& a, const std::string& m) {
        missingResource(a + "/" + m, {m, a + "/" + m}, "missing movement " + m + " of animation " + a);
    });
    engine::Armature::setMissingDataHandler(
        [this](const std::string& name) { missingResource(name, {name}, "missing animation " + name); });

    Game_Unpack::checkUserData();
    for (const std::string& sql : options.gameSql) {
        const std::string error = runSql(gameDB, sql);
        if (!error.empty() && report_) report_(error);
    }
    for (const std::string& sql : options.userSql) {
        const std::string error = runSql(userDB, sql);
        if (!error.empty() && report_) report_(error);
    }
    // Runs after the fixture statements, so that the rows they add are in the tables when the data
    // is read.
    Game_Unpack::unpackGameData();
    // The start screen loads these for the whole process before any battle.
    for (int kind = 1; kind <= 6; ++kind) {
        std::string name = "F_HS_" + std::to_string(kind);
        Tool::initXMLCache(name, 1);
    }
    // No server answers here: the worker's time check never falls due.
    netTimeConfigInfo.returnTime = std::numeric_limits<int64_t>::max() / 2;

    if (options.world) {
        engine::Scene* scene = Scene_World::createSceneWorld(0, 0);
        if (scene) engine::Director::getInstance()->runWithScene(scene);
        else if (report_) report_("the world scene was not built");
        // This frame also counts: framesRun() starts at 1 for a session with a world and at 0
        // without one.
        frames(1);
    }
}

StageSession::~StageSession() {
    // After tearDown() the reset is not repeated, which would wipe the state of a session begun
    // since. Without tearDown() the state is still cleared, but nothing is checked for leaks.
    if (!tornDown_) resetEverything();
}

FIGHT_NPC_INFO StageSession::record(int typeId, bool boss, bool elite, int level) {
    FIGHT_NPC_INFO f;
    f.npc = Game_Unpack::getNPCInfo(typeId);
    if (!f.npc) return f;
    // The order matters: this call comes before the levels are written, so it cannot overwrite
    // them, and unpackFightNPCPro comes after, so it sees them. The boss and elite flags are set
    // last and stand whatever the unpacking wrote.
    Game_Unpack::initFightNPCInfoPro(f);
    f.hp_lvl = f.atk_lvl = f.def_lvl = f.tx_lvl = level;
    Game_Unpack::unpackFightNPCPro(f, 0);
    f.isBoss = boss ? 1 : 0;
    f.isElite = elite ? 1 : 0;
    return f;
}

void StageSession::preload(const FIGHT_NPC_INFO& info) const {
    UI_Copy* screen = battle();
    if (!screen) return;
    // The loader takes a pointer to a mutable record, so it gets a copy and the caller's stays
    // untouched. What it loads is entered in the battle's own armResMap.
    FIGHT_NPC_INFO copy = info;
    Tool::initFightNPCResCache(&copy, screen->armResMap, std::map<std::string, int>(), true, 0, true, 0);
}

FightNPC* StageSession::field(const FIGHT_NPC_INFO& info, int kind, engine::Vec2 pos, int site) const {
    UI_Copy* screen = battle();
    if (!screen) return nullptr;
    preload(info);
    FightNPC* f = FightNPC::createFightNPC(info, site, pos, kind);
    if (!f) return nullptr;
    // The side is read from the finished fighter's npcType, not from the kind passed in.
    screen->fightLayer->addChild(f);
    (FighterRules::onEnemySide(f->npcType) ? screen->enNPCList : screen->myNPCList).emplace_back(f);
    return f;
}

void StageSession::skipTutorial() {
    // Marks the entries present at this moment; any added later keep their own state.
    for (USER_HELP_INFO& u : userHelpInfoList) u.state = 1;
}

bool StageSession::startFight(int maxFrames) {
    UI_Copy* screen = battle();
    if (!screen) return false;
    screen->readyFight();
    return waitFor([screen] { return screen->gameState == BattleState::kFighting; }, maxFrames);
}

void StageSession::missingResource(const std::string& recorded, const std::vector<std::string>& names,
                                   const std::string& problem) {
    // Recorded before the allowed names are looked at, so missing() also lists excused resources,
    // and one asked for twice appears twice.
    missing_.push_back(recorded);
    for (const std::string& name : names) {
        if (allowed_.count(name)) return;
    }
    if (report_) report_(problem);
}

void StageSession::frames(int n) {
    for (int i = 0; i < n; ++i) {
        // Each step is a fixed 1/60 s whatever the real time taken, so 60 frames are one second of
        // play.
        engine::Director::getInstance()->mainLoop(kFrame);
        ++framesRun_;
    }
}

bool StageSession::waitFor(const std::function<bool()>& done, int maxFrames) {
    // The condition is tested before each frame and once more after the last: with maxFrames 2
    // that is three tests and two frames, with 0 a single test and no frame.
    for (int i = 0; i <= maxFrames; ++i) {
        if (done()) return true;
        if (i < maxFrames) frames(1);
    }
    return false;
}

Scene_World* StageSession::world() const { return Scene_World::getInstance(); }

UI_Loading* StageSession::curtain() const { return world() ? world()->getLoading() : nullptr; }

UI_Copy* StageSession::battle() const { return UI_Copy::getInstance(); }

bool StageSession::curtainIdle() const {
    UI_Loading* c = curtain();
    return c && c->target == 0 && !c->isVisible();
}

std::string StageSession::enterStage(int stageId, bool pickFirst) {
    Scene_World* w = world();
    if (!w || !w->getLoading()) return "no world scene with a curtain";
    CK_INFO* stage = Game_Unpack::getCKInfo(stageId);
    if (!stage) return "no stage " + std::to_string(stageId);
    // Set before the curtain starts, since the stage is not among the arguments of loading().
    w->nextCK = stage;
    w->getLoading()->loading(2, Scene_World::kWorldTag, pickFirst);
    if (!waitCurtain()) return "the curtain did not open on stage " + std::to_string(stageId);
    UI_Copy* b = battle();
    // An instance alone is not enough: the battle must also hang directly under this world.
    if (!b || b->getParent() != w) return "stage " + std::to_string(stageId) + " is not on the host";
    return std::string();
}

bool StageSession::waitCurtain() {
    // One frame is run before the first test, because a curtain that was only just asked to close
    // can still look idle. The whole wait is thus at most 601 frames.
    frames(1);
    return waitFor([this] { return curtainIdle(); }, kCurtainFrames);
}

std::string StageSession::dump() const {
    engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    return scene ? engine::NodeDump::dump(scene) : std::string();
}

// A second call skips the scene change and the state checks and only compares the object count
// again, so a leak is listed each time but a leftover tint only once.
std::string StageSession::tearDown() {
    std::ostringstream problems;
    if (!tornDown_) {
        // The scene goes first, as when the game leaves it: what its screens
        // leave behind is checked before the engine is reset.
        engine::Director::getInstance()->replaceScene(engine::Scene::create());
        // Gives the director a frame to swap the scenes, so the old one is gone when the checks
        // below look for its traces.
        frames(1);
        const float scale = engine::Director::getInstance()->getScheduler()->getTimeScale();
        if (scale != 1.0f) problems << " time scale " << scale << ";";
        if (!addColorMap.empty()) problems << " tints left on " << addColorMap.size() << " nodes;";
        if (UI_Copy::getInstance()) problems << " the battle instance is still set;";
        if (CampaignField::current()) problems << " the campaign field is still set;";
        resetEverything();
        tornDown_ = true;
    }
    const long live = engine::Ref::liveCount();
    // Any difference is listed, so a count below the baseline shows up as a negative number.
    if (live != baseline_) problems << " engine objects leaked: " << (live - baseline_) << ";";
    return problems.str();
}

} // namespace testsupport
