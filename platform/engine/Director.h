#pragma once
// The director owns the frame loop, the running scene, the view, the
// scheduler, the action manager and the event dispatcher.
//
// mainLoop(dt), in this order:
//   1. functions posted with performFunctionInGameThread (HTTP completions
//      arrive this way), in the order they were posted;
//   2. the scheduler with dt times the time scale: actions first, then
//      per-frame updates by priority (skeletal animations among them), then
//      interval timers — skipped while the director is paused;
//   3. the deferred scene change (runWithScene / replaceScene of an earlier
//      point): the old scene exits and is released, the new one enters;
//   4. the autorelease pool drain.
// While the frame loop is stopped (stopAnimation) mainLoop does nothing.
#include "engine/Size.h"
#include "engine/Vec2.h"

#include <functional>
#include <mutex>
#include <string>
#include <vector>

namespace engine {

class ActionManager;
class EventDispatcher;
class GLView;
class Node;
class Renderer;
class Scene;
class Scheduler;

class Director {
public:
    enum class Projection { _2D, _3D };

    static Director* getInstance();

    // ---- scenes
    // Both take effect at step 3 of the next mainLoop (or of the current one
    // when called from steps 1-2). The director retains the scene.
    void runWithScene(Scene* scene);
    void replaceScene(Scene* scene);
    Scene* getRunningScene() const { return runningScene_; }
    // The scene waiting for step 3, or null.
    Scene* getNextScene() const { return nextScene_; }

    // ---- view and sizes
    void setOpenGLView(GLView* view);  // retained
    GLView* getOpenGLView() const { return view_; }
    void setProjection(Projection p) { projection_ = p; }
    Projection getProjection() const { return projection_; }
    // The design size (the frame size without one; 960x640 without a view).
    Size getWinSize() const;
    Size getWinSizeInPixels() const;
    Size getVisibleSize() const;
    Vec2 getVisibleOrigin() const;

    // ---- frame loop
    void setAnimationInterval(double interval) { animationInterval_ = interval; }
    double getAnimationInterval() const { return animationInterval_; }
    void mainLoop(float dt);
    void pause();
    void resume();
    bool isPaused() const { return paused_; }
    void stopAnimation() { animating_ = false; }
    void startAnimation() { animating_ = true; }
    bool isAnimating() const { return animating_; }
    // Records the request; the host stops its loop. Never exits the process.
    void end() { endRequested_ = true; }
    bool isEndRequested() const { return endRequested_; }
    unsigned long getTotalFrames() const { return frames_; }
    // Seconds of game time (scaled) since the last reset.
    double getGameTime() const { return gameTime_; }
    float getDeltaTime() const { return deltaTime_; }

    // Thread-safe: runs fn on the game thread at step 1 of the next frame.
    void performFunctionInGameThread(const std::function<void()>& fn);

    Scheduler* getScheduler() const { return scheduler_; }
    ActionManager* getActionManager() const { return actionManager_; }
    EventDispatcher* getEventDispatcher() const { return eventDispatcher_; }
    // Collects render commands of visits (render textures, custom commands).
    Renderer* getRenderer() const { return renderer_; }

    // ---- tests
    // Back to a clean state: the scenes exit and are released, every timer,
    // action and listener is dropped, the pool is drained, the view and the
    // flags are reset, the time scale is 1.
    void reset();
    // Functions registered here run at the end of reset() (other singletons
    // of the engine clean themselves up this way); in registration order.
    void addResetHook(const std::string& name, const std::function<void()>& fn);

private:
    Director();
    ~Director() = delete;
    void runPostedFunctions();
    void applySceneChange();

    Scene* runningScene_ = nullptr;
    Scene* nextScene_ = nullptr;
    GLView* view_ = nullptr;
    Projection projection_ = Projection::_2D;
    Scheduler* scheduler_ = nullptr;
    ActionManager* actionManager_ = nullptr;
    EventDispatcher* eventDispatcher_ = nullptr;
    Renderer* renderer_ = nullptr;
    double animationInterval_ = 1.0 / 60.0;
    bool paused_ = false;
    bool animating_ = true;
    bool endRequested_ = false;
    unsigned long frames_ = 0;
    double gameTime_ = 0.0;
    float deltaTime_ = 0.0f;

    std::mutex postedMutex_;
    std::vector<std::function<void()>> posted_;
    std::vector<std::pair<std::string, std::function<void()>>> resetHooks_;
};

} // namespace engine
