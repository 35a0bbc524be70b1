#pragma once
// Timers and per-frame updates. update(dt) scales dt by the time scale and
// runs, in order: per-frame updates by priority (lower first, then by the
// order they were scheduled), then interval timers in the order they were
// scheduled. Entries added during update() (also timers added by actions
// or updates of the same frame) start on the next frame; entries
// removed during a pass (their own or another target's) never run again.
#include <climits>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine {

class Node;

class Scheduler {
public:
    using Callback = std::function<void(float)>;
    static constexpr unsigned REPEAT_FOREVER = UINT_MAX;
    // The action manager runs at this priority, before everything else.
    static constexpr int PRIORITY_SYSTEM = INT_MIN;

    Scheduler();
    ~Scheduler();
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    // A timer: fires first when `delay` has passed (or `interval` when
    // delay is 0), then every `interval`, `repeat` more times (REPEAT_FOREVER:
    // forever). It fires at most once per frame and gets the time since it
    // last fired (interval 0: the frame's scaled time). Waits are summed in
    // double and count as reached within a tiny tolerance (FrameTime.h), so
    // an interval of a whole number of frames fires on exactly that frame.
    // Scheduling a key the target already has replaces its callback and
    // interval, keeping its clock.
    void schedule(const Callback& callback, const void* target, float interval, unsigned repeat,
                  float delay, bool paused, const std::string& key);
    void schedule(const Callback& callback, const void* target, float interval, bool paused,
                  const std::string& key);
    void unschedule(const std::string& key, const void* target);
    bool isScheduled(const std::string& key, const void* target) const;

    // One per-frame update per target; scheduling again changes the priority.
    void scheduleUpdate(const Callback& callback, const void* target, int priority, bool paused);
    // The node's own update() as its per-frame update, called without a
    // callback in between (it runs for every animation every frame).
    void scheduleNodeUpdate(Node* node, int priority);
    void unscheduleUpdate(const void* target);

    void unscheduleAllForTarget(const void* target);
    void unscheduleAll();

    // Targets that are nodes follow their node's active state; any target
    // can also be paused here.
    void pauseTarget(const void* target);
    void resumeTarget(const void* target);
    bool isTargetPaused(const void* target) const;
    // Tells the scheduler which node a target is (for its active state).
    void bindNode(const void* target, const Node* node);

    void setTimeScale(float scale) { timeScale_ = scale; }
    float getTimeScale() const { return timeScale_; }

    // One frame of `dt` unscaled seconds.
    void update(float dt);

    size_t timerCount() const;
    size_t updateCount() const;

private:
    struct Entry;
    // What decides whether a target's entries run, and its live entries in
    // the order they were made; entries point at their target's record
    // (records of an unordered_map keep their address).
    struct Target {
        bool paused = false;
        const Node* node = nullptr;
        std::vector<Entry*> entries;
    };
    static bool paused(const Target& t);
    static void hold(Target& t, bool paused);
    bool entryPaused(const Entry& e) const;
    void runUpdates(float dt);
    void runTimers(float dt, size_t count);
    void fireTimer(Entry& e, float elapsed);
    void replaceCallback(Entry& e, const Callback& callback);
    Entry* addEntry(Target& state, const void* target, const Callback& callback);
    void placeUpdate(const Callback& callback, const void* target, int priority, bool paused, Node* updates);
    void kill(Entry& e);
    void freeCallbacksOfDead(const std::vector<Entry*>& killed);
    void settle();
    void compact();
    Entry* findTimer(const std::string& key, const void* target) const;
    Entry* findUpdate(const void* target) const;

    std::vector<Entry*> updates_;  // sorted by (priority, serial)
    std::vector<Entry*> timers_;   // by serial
    std::unordered_map<const void*, Target> targets_;
    std::vector<std::unique_ptr<Callback>> retired_;  // replaced during update(), freed after it
    std::vector<Entry*> pass_;      // the updates of the running pass
    float timeScale_ = 1.0f;
    uint64_t nextSerial_ = 1;
    size_t deadShells_ = 0;  // dead entries outside a pass, swept in bulk
    int updating_ = 0;
    bool dirty_ = false;
};

} // namespace engine
