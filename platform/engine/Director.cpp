/*
 * Runs the engine frame by frame and holds the scenes, the view and the subsystems the frame
 * needs. A scene change is only parked in nextScene_ and carried out by mainLoop after the
 * scheduler has run, so timers and actions don't lose their scene halfway through a call.
 * Functions posted from other threads wait in posted_, the one member guarded by a mutex; the rest
 * belongs to the game thread. reset() takes the same state apart and rebuilds the starting
 * conditions.
 */
#include "engine/Director.h"

#include "engine/ActionManager.h"
#include "engine/AutoreleasePool.h"
#include "engine/EventDispatcher.h"
#include "globals/GlobalReset.h"
#include "engine/GLView.h"
#include "log/PlatformLog.h"
#include "engine/Renderer.h"
#include "engine/Scene.h"
#include "engine/Scheduler.h"

#include <cmath>

namespace engine {

namespace {
const Size kDefaultWinSize(960.0f, 640.0f);

// Called by the constructor and again by reset(), whose unscheduleAll() also drops this update;
// without it no action would advance.
void scheduleActions(Scheduler* scheduler, ActionManager* actions) {
    scheduler->scheduleUpdate([actions](float dt) { actions->update(dt); }, actions, Scheduler::PRIORITY_SYSTEM,
                              false);
}
} // namespace

Director* Director::getInstance() {
    static Director* instance = new Director();
    return instance;
}

// Runs before every other reset: the scenes leave while what they touch is intact.
ZAMO_RESET_STAGE_WITH(instance, Scenes, [] { Director::getInstance()->reset(); });

Director::Director()
    : scheduler_(new Scheduler()),
      actionManager_(new ActionManager()),
      eventDispatcher_(new EventDispatcher()),
      renderer_(new Renderer()) {
    scheduleActions(scheduler_, actionManager_);
}

// ---- scenes

void Director::runWithScene(Scene* scene) {
    // Only warns: replaceScene still decides, and still refuses a scene that is already set.
    if (runningScene_ || nextScene_) PLOG_W("engine", "runWithScene with a scene already set: replacing it");
    replaceScene(scene);
}

void Director::replaceScene(Scene* scene) {
    if (!scene) {
        PLOG_E("engine", "replaceScene: null scene");
        return;
    }
    if (scene == runningScene_ || scene == nextScene_) {
        PLOG_W("engine", "replaceScene: the scene is already set");
        return;
    }
    // The scene may be held by nothing but the autorelease pool, so it needs this reference while
    // it waits. The reference later passes to runningScene_.
    scene->retain();
    if (nextScene_) nextScene_->release();  // never entered
    nextScene_ = scene;
}

void Director::applySceneChange() {
    if (!nextScene_) return;
    Scene* next = nextScene_;
    // Cleared before any callback runs, so a replaceScene called from an exit or enter handler is
    // kept for the next frame.
    nextScene_ = nullptr;
    Scene* old = runningScene_;
    if (old) {
        old->onExitTransitionDidStart();
        old->onExit();
        old->cleanup();
    }
    runningScene_ = next;
    // Released after runningScene_ has moved on, so code run by the old scene's destruction
    // doesn't find it as the running scene.
    if (old) old->release();
    next->onEnter();
    next->onEnterTransitionDidFinish();
}

// ---- view and sizes

void Director::setOpenGLView(GLView* view) { setRetained(view_, view); }

Size Director::getWinSize() const { return view_ ? view_->getDesignResolutionSize() : kDefaultWinSize; }

Size Director::getWinSizeInPixels() const { return view_ ? view_->getFrameSize() : kDefaultWinSize; }

Size Director::getVisibleSize() const { return view_ ? view_->getVisibleSize() : kDefaultWinSize; }

Vec2 Director::getVisibleOrigin() const { return view_ ? view_->getVisibleOrigin() : Vec2(); }

// ---- frame loop

void Director::pause() { paused_ = true; }
void Director::resume() { paused_ = false; }

void Director::performFunctionInGameThread(const std::function<void()>& fn) {
    if (!fn) return;
    std::lock_guard<std::mutex> lock(postedMutex_);
    posted_.push_back(fn);
}

void Director::runPostedFunctions() {
    std::vector<std::function<void()>> run;
    {
        std::lock_guard<std::mutex> lock(postedMutex_);
        // Swapping under the lock and running outside it lets a function post another without
        // deadlock; the new one waits for the next frame.
        run.swap(posted_);
    }
    for (auto& fn : run) fn();
}

void Director::mainLoop(float dt) {
    if (!animating_) return;
    // The negated test catches NaN as well as negative values, since NaN fails every comparison;
    // infinity needs its own check. Such a frame still runs, with a step of 0.
    if (!(dt >= 0.0f) || std::isinf(dt)) dt = 0.0f;
    ++frames_;
    deltaTime_ = dt;
    runPostedFunctions();
    if (!paused_) {
        // With dt 0.02 and a time scale of 0.5, game time grows by 0.01. The scale is read before
        // the update, so a timer that changes it affects the next frame's sum.
        gameTime_ += static_cast<double>(dt * scheduler_->getTimeScale());
        scheduler_->update(dt);
    }
    // Outside the pause check, so scenes can change while the director is paused.
    applySceneChange();
    AutoreleasePool::getInstance()->clear();
}

// ---- tests

void Director::addResetHook(const std::string& name, const std::function<void()>& fn) {
    for (auto& h : resetHooks_) {
        // A name registered again replaces its function and keeps its place in the order.
        if (h.first == name) {
            h.second = fn;
            return;
        }
    }
    resetHooks_.emplace_back(name, fn);
}

void Director::reset() {
    // The waiting scene was never entered, so it is released without exit calls.
    if (nextScene_) {
        Scene* s = nextScene_;
        nextScene_ = nullptr;
        s->release();
    }
    if (runningScene_) {
        Scene* s = runningScene_;
        // runningScene_ still points at the scene during its exit calls, so handlers can look it
        // up.
        s->onExitTransitionDidStart();
        s->onExit();
        s->cleanup();
        runningScene_ = nullptr;
        s->release();
    }
    {
        std::lock_guard<std::mutex> lock(postedMutex_);
        posted_.clear();
    }
    actionManager_->removeAllActions();
    eventDispatcher_->removeAllEventListeners();
    scheduler_->unscheduleAll();
    scheduler_->setTimeScale(1.0f);
    scheduleActions(scheduler_, actionManager_);
    renderer_->clear();
    // Draining can release objects that autorelease others.
    for (int pass = 0; pass < 8 && AutoreleasePool::getInstance()->size() > 0; ++pass)
        AutoreleasePool::getInstance()->clear();
    setOpenGLView(nullptr);
    projection_ = Projection::_2D;
    animationInterval_ = 1.0 / 60.0;
    paused_ = false;
    animating_ = true;
    endRequested_ = false;
    frames_ = 0;
    gameTime_ = 0.0;
    deltaTime_ = 0.0f;
    for (auto& h : resetHooks_) h.second();
    // The hooks may have autoreleased more objects. Eight passes at most, so objects that keep
    // autoreleasing others can't loop forever.
    for (int pass = 0; pass < 8 && AutoreleasePool::getInstance()->size() > 0; ++pass)
        AutoreleasePool::getInstance()->clear();
}

} // namespace engine
