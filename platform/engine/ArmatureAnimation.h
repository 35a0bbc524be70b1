#pragma once
// Plays the movements of one skeletal animation. Time advances only in
// update() (the animation node's per-frame update, already under the global
// time scale) times the speed scale. A movement completes on the update in
// which its elapsed time reaches its duration (within 1e-5 s, so sums of
// float frame times do not miss by a frame); a looping movement never
// completes but reports each finished loop. Events (start, complete, loop
// complete) are queued and delivered at the end of update(), after the
// time has advanced, so handlers may play other movements; events a handler
// causes are delivered on the next update. Blend frames are kept for
// reference only: the new movement's clock starts at play().
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class Armature;
class ArmatureData;

enum class MovementEventType { START, COMPLETE, LOOP_COMPLETE };

class ArmatureAnimation {
public:
    using MovementCallback = std::function<void(Armature*, MovementEventType, const std::string&)>;
    using MissingMovementHandler = std::function<void(const std::string& armature, const std::string& movement)>;

    ArmatureAnimation(Armature* owner, std::shared_ptr<const ArmatureData> data);

    // loop: -1 the movement's own setting, 0 play once, above 0 loop.
    // A name the data lacks logs an error and changes nothing.
    void play(const std::string& movement, int durationTo = -1, int loop = -1);
    // By position in data order; an index out of range logs and changes nothing.
    void playWithIndex(int index, int durationTo = -1, int loop = -1);
    void playByIndex(int index, int durationTo = -1, int loop = -1) { playWithIndex(index, durationTo, loop); }

    // Stops the movement where it is (no event); the name stays.
    void stop();
    // Holds the clock whether or not the node is paused.
    void pause();
    void resume();
    bool isPaused() const { return paused_; }
    bool isPlaying() const { return playing_ && !paused_; }
    bool isComplete() const { return complete_; }

    void setSpeedScale(float scale);
    float getSpeedScale() const { return speedScale_; }

    // The last movement played (kept after it completes); empty before any.
    const std::string& getCurrentMovementID() const { return current_; }
    int getMovementCount() const;
    std::vector<std::string> getMovementNames() const;
    // Whether the animation has a movement of that name (no list is made).
    bool hasMovement(const std::string& name) const;
    double getElapsed() const { return elapsed_; }
    int getLastBlendFrames() const { return blendFrames_; }
    bool isLooping() const { return loop_; }

    void setMovementEventCallFunc(MovementCallback callback) {
        callback_ = callback ? std::make_shared<const MovementCallback>(std::move(callback)) : nullptr;
    }

    // Called when a missing movement is asked for (after the log line);
    // tests install one that fails the test. Global; empty by default.
    // Missing data (a whole animation) has Armature::setMissingDataHandler.
    static void setMissingMovementHandler(MissingMovementHandler handler);

    // Advances by dt seconds (already time-scaled) and delivers the queue.
    // Runs for every animation every frame: the usual case, nothing to
    // deliver, costs no call.
    void update(float dt) {
        if (playing_ && !paused_ && dt > 0.0f) advance(dt);
        if (!queue_.empty()) deliver();
    }

private:
    struct Event {
        MovementEventType type;
        std::string movement;
    };
    void start(size_t index, int durationTo, int loop);
    void advance(float dt);
    void deliver();

    Armature* owner_;
    std::shared_ptr<const ArmatureData> data_;
    std::string current_;
    double duration_ = 0.0;
    double elapsed_ = 0.0;
    bool loop_ = false;
    bool playing_ = false;
    bool paused_ = false;
    bool complete_ = false;
    float speedScale_ = 1.0f;
    int blendFrames_ = -1;
    std::vector<Event> queue_;
    std::vector<Event> delivering_;  // the queue being delivered (its room kept)
    // Shared, so that a delivery holds the handler it calls (one may set
    // another) without copying it.
    std::shared_ptr<const MovementCallback> callback_;
};

} // namespace engine
