#include "BattleHarness.h"

#include <cstdint>
#include <limits>
#include <sstream>

#include "Armature.h"
#include "ArmatureAnimation.h"
#include "AudioEngine.h"
#include "Director.h"
#include "GLView.h"
#include "NodeDump.h"
#include "Ref.h"
#include "Scene.h"
#include "Scheduler.h"
#include "SpriteFrameCache.h"

#include "GameDataEnv.h"
#include "copy/CopyWorldSeam.h"
#include "copy/UI_Copy.h"
#include "data/GameGlobal.h"
#include "data/Game_Unpack.h"
#include "fight/CampaignField.h"
#include "scene/Scene_World.h"
#include "scene/UI_Loading.h"
#include "tool/ColorTintMap.h"
#include "tool/Tool.h"

namespace testsupport {

BattleHarness::BattleHarness() : BattleHarness(Options()) {}

BattleHarness::BattleHarness(const Options& options) { setUp(options); }

BattleHarness::~BattleHarness() {
    if (!tornDown_) resetEverything();
}

void BattleHarness::resetEverything() {
    engine::Director::getInstance()->reset();
    engine::AudioEngine::getInstance()->reset();
    GameDataEnv::resetGlobals();
    mainPlistCache.clear();
    mainXMLCache.clear();
    mainMusicEffCache.clear();
    addColorMap.clear();
    backGroundMusic.clear();
    CopyWorldSeam::uninstall();
    engine::ArmatureAnimation::setMissingMovementHandler(nullptr);
    engine::Armature::setMissingDataHandler(nullptr);
    Tool::setClockForTest(nullptr);
}

void BattleHarness::setUp(const Options& options) {
    resetEverything();
    baseline_ = engine::Ref::liveCount();
    GameDataEnv::useFolders(dir_.path() + "/", assetsDir());
    Tool::seedRandom(options.seed);
    // A fixed wall clock: nothing the battle does depends on the day.
    Tool::setClockForTest([] { return static_cast<int64_t>(1700000000000LL); });

    engine::GLView* view = engine::GLView::create("battle");
    view->setFrameSize(options.window.width, options.window.height);
    view->setDesignResolutionSize(options.window.width, options.window.height, engine::ResolutionPolicy::SHOW_ALL);
    engine::Director::getInstance()->setOpenGLView(view);

    engine::ArmatureAnimation::setMissingMovementHandler([this](const std::string& a, const std::string& m) {
        missing_.push_back(a + "/" + m);
        if (!allowed_.count(m) && !allowed_.count(a + "/" + m))
            ADD_FAILURE() << "missing movement " << m << " of animation " << a;
    });
    engine::Armature::setMissingDataHandler([this](const std::string& name) {
        missing_.push_back(name);
        if (!allowed_.count(name)) ADD_FAILURE() << "missing animation " << name;
    });

    Game_Unpack::checkUserData();
    for (const std::string& sql : options.gameSql) EXPECT_TRUE(GameDataEnv::exec(gameDB, sql));
    for (const std::string& sql : options.userSql) EXPECT_TRUE(GameDataEnv::exec(userDB, sql));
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
        EXPECT_NE(scene, nullptr) << "the world scene was not built";
        if (scene) engine::Director::getInstance()->runWithScene(scene);
        frames(1);
    }
}

void BattleHarness::frames(int n) {
    for (int i = 0; i < n; ++i) {
        engine::Director::getInstance()->mainLoop(kFrame);
        ++framesRun_;
    }
}

::testing::AssertionResult BattleHarness::waitFor(const std::function<bool()>& done, int maxFrames,
                                                  const std::string& what) {
    for (int i = 0; i <= maxFrames; ++i) {
        if (done()) return ::testing::AssertionSuccess();
        if (i < maxFrames) frames(1);
    }
    return ::testing::AssertionFailure() << "waited " << maxFrames << " frames for " << what;
}

Scene_World* BattleHarness::world() const { return Scene_World::getInstance(); }

UI_Loading* BattleHarness::curtain() const { return world() ? world()->getLoading() : nullptr; }

UI_Copy* BattleHarness::battle() const { return UI_Copy::getInstance(); }

bool BattleHarness::curtainIdle() const {
    UI_Loading* c = curtain();
    return c && c->target == 0 && !c->isVisible();
}

::testing::AssertionResult BattleHarness::enterStage(int stageId, bool pickFirst) {
    Scene_World* w = world();
    if (!w || !w->getLoading()) return ::testing::AssertionFailure() << "no world scene with a curtain";
    CK_INFO* stage = Game_Unpack::getCKInfo(stageId);
    if (!stage) return ::testing::AssertionFailure() << "no stage " << stageId;
    w->nextCK = stage;
    w->getLoading()->loading(2, Scene_World::kWorldTag, pickFirst);
    ::testing::AssertionResult idle = waitCurtain("the curtain to open on stage " + std::to_string(stageId));
    if (!idle) return idle;
    UI_Copy* b = battle();
    if (!b || b->getParent() != w) return ::testing::AssertionFailure() << "stage " << stageId << " is not on the host";
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult BattleHarness::waitCurtain(const std::string& what) {
    frames(1);
    return waitFor([this] { return curtainIdle(); }, 600, what);
}

std::string BattleHarness::dump() const {
    engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    return scene ? engine::NodeDump::dump(scene) : std::string();
}

::testing::AssertionResult BattleHarness::tearDown() {
    std::ostringstream problems;
    if (!tornDown_) {
        // The scene goes first, as when the game leaves it: what its screens
        // leave behind is checked before the engine is reset.
        engine::Director::getInstance()->replaceScene(engine::Scene::create());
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
    if (live != baseline_) problems << " engine objects leaked: " << (live - baseline_) << ";";
    if (problems.str().empty()) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "after tear-down:" << problems.str();
}

} // namespace testsupport
