#include "engine/Scheduler.h"

#include "engine/FrameTime.h"
#include "engine/Node.h"
#include "log/PlatformLog.h"

#include <algorithm>

namespace engine {

struct Scheduler::Entry {
    // Held apart from the entry: a callback replaced while the frame runs
    // (perhaps by itself) stays alive until the frame's pass ends.
    std::unique_ptr<Callback> callback;
    const void* target = nullptr;
    Target* state = nullptr;
    // The target's pause and node, copied here so a pass reads no record.
    bool held = false;
    const Node* node = nullptr;
    std::string key;
    bool isUpdate = false;
    Node* updates = nullptr;  // the node whose update() this entry calls directly
    int priority = 0;
    float interval = 0.0f;
    unsigned repeat = 0;
    float delay = 0.0f;
    double elapsed = 0.0;  // double: long sums of float frame times
    unsigned fired = 0;
    bool waitingDelay = false;
    bool dead = false;
    uint64_t serial = 0;
};

Scheduler::Scheduler() = default;

Scheduler::~Scheduler() {
    for (Entry* e : updates_) delete e;
    for (Entry* e : timers_) delete e;
}

// A target's own entries are few: lookups walk them, never every entry.
Scheduler::Entry* Scheduler::findTimer(const std::string& key, const void* target) const {
    auto it = targets_.find(target);
    if (it == targets_.end()) return nullptr;
    for (Entry* e : it->second.entries)
        if (!e->isUpdate && e->key == key) return e;
    return nullptr;
}

Scheduler::Entry* Scheduler::findUpdate(const void* target) const {
    auto it = targets_.find(target);
    if (it == targets_.end()) return nullptr;
    for (Entry* e : it->second.entries)
        if (e->isUpdate) return e;
    return nullptr;
}

Scheduler::Entry* Scheduler::addEntry(Target& state, const void* target, const Callback& callback) {
    Entry* e = new Entry();
    e->callback = std::make_unique<Callback>(callback);
    e->target = target;
    e->state = &state;
    e->held = state.paused;
    e->node = state.node;
    e->serial = nextSerial_++;
    state.entries.push_back(e);
    return e;
}

// Marks an entry dead and takes it off its target's list; the entry itself
// leaves the pass lists when they are swept.
void Scheduler::kill(Entry& e) {
    e.dead = true;
    dirty_ = true;
    std::vector<Entry*>& own = e.state->entries;
    own.erase(std::find(own.begin(), own.end(), &e));
}

// Outside a pass the callbacks of dead entries go at once (updates first,
// then timers, each in list order, as a sweep would free them), so what they
// hold is released when they are unscheduled; their entries are swept in bulk.
void Scheduler::freeCallbacksOfDead(const std::vector<Entry*>& killed) {
    if (updating_) return;
    std::vector<std::unique_ptr<Callback>> callbacks;
    for (bool updates : {true, false}) {
        for (Entry* e : killed)
            if (e->isUpdate == updates && e->callback) callbacks.push_back(std::move(e->callback));
    }
    deadShells_ += killed.size();
    callbacks.clear();
    settle();
}

// Sweeps once the dead outnumber the living, so removing entries one by one
// costs no walk over all of them each time.
void Scheduler::settle() {
    if (updating_ || !dirty_) return;
    if (deadShells_ * 2 > updates_.size() + timers_.size()) compact();
}

void Scheduler::schedule(const Callback& callback, const void* target, float interval, unsigned repeat,
                         float delay, bool paused, const std::string& key) {
    if (!callback || !target) {
        PLOG_E("engine", "schedule: no callback or target for \"%s\"", key.c_str());
        return;
    }
    Target& state = targets_[target];
    if (paused) hold(state, true);
    if (interval < 0.0f) interval = 0.0f;
    if (delay < 0.0f) delay = 0.0f;
    if (Entry* e = findTimer(key, target)) {
        replaceCallback(*e, callback);
        e->interval = interval;
        e->repeat = repeat;
        e->delay = delay;
        return;
    }
    Entry* e = addEntry(state, target, callback);
    e->key = key;
    e->interval = interval;
    e->repeat = repeat;
    e->delay = delay;
    e->waitingDelay = delay > 0.0f;
    timers_.push_back(e);
}

void Scheduler::schedule(const Callback& callback, const void* target, float interval, bool paused,
                         const std::string& key) {
    schedule(callback, target, interval, REPEAT_FOREVER, 0.0f, paused, key);
}

void Scheduler::unschedule(const std::string& key, const void* target) {
    if (Entry* e = findTimer(key, target)) {
        kill(*e);
        freeCallbacksOfDead({e});
    }
}

bool Scheduler::isScheduled(const std::string& key, const void* target) const {
    return findTimer(key, target) != nullptr;
}

void Scheduler::scheduleUpdate(const Callback& callback, const void* target, int priority, bool paused) {
    placeUpdate(callback, target, priority, paused, nullptr);
}

void Scheduler::scheduleNodeUpdate(Node* node, int priority) {
    bindNode(node, node);
    placeUpdate([node](float dt) { node->update(dt); }, node, priority, false, node);
}

void Scheduler::placeUpdate(const Callback& callback, const void* target, int priority, bool paused,
                            Node* updates) {
    if (!callback || !target) return;
    Target& state = targets_[target];
    if (paused) hold(state, true);
    Entry* old = findUpdate(target);
    if (old && old->priority == priority) {
        replaceCallback(*old, callback);
        old->updates = updates;
        return;
    }
    if (old) kill(*old);
    Entry* e = addEntry(state, target, callback);
    e->isUpdate = true;
    e->updates = updates;
    e->priority = priority;
    auto pos = std::upper_bound(updates_.begin(), updates_.end(), e, [](const Entry* a, const Entry* b) {
        if (a->priority != b->priority) return a->priority < b->priority;
        return a->serial < b->serial;
    });
    updates_.insert(pos, e);
    if (old) freeCallbacksOfDead({old});
}

void Scheduler::unscheduleUpdate(const void* target) {
    if (Entry* e = findUpdate(target)) {
        kill(*e);
        freeCallbacksOfDead({e});
    }
}

void Scheduler::unscheduleAllForTarget(const void* target) {
    auto it = targets_.find(target);
    if (it == targets_.end()) return;
    std::vector<Entry*> killed;
    killed.swap(it->second.entries);
    for (Entry* e : killed) e->dead = true;
    // Its entries are all dead: none reads the record again.
    targets_.erase(it);
    if (killed.empty()) return;
    dirty_ = true;
    freeCallbacksOfDead(killed);
}

void Scheduler::unscheduleAll() {
    for (Entry* e : updates_) e->dead = true;
    for (Entry* e : timers_) e->dead = true;
    targets_.clear();
    dirty_ = true;
    if (!updating_) compact();
}

void Scheduler::hold(Target& t, bool paused) {
    t.paused = paused;
    for (Entry* e : t.entries) e->held = paused;
}

void Scheduler::pauseTarget(const void* target) { hold(targets_[target], true); }

void Scheduler::resumeTarget(const void* target) {
    auto it = targets_.find(target);
    if (it != targets_.end()) hold(it->second, false);
}

bool Scheduler::paused(const Target& t) { return t.paused || (t.node && !t.node->isActive()); }

bool Scheduler::isTargetPaused(const void* target) const {
    auto it = targets_.find(target);
    return it != targets_.end() && paused(it->second);
}

void Scheduler::bindNode(const void* target, const Node* node) {
    Target& t = targets_[target];
    t.node = node;
    for (Entry* e : t.entries) e->node = node;
}

bool Scheduler::entryPaused(const Entry& e) const { return e.held || (e.node && !e.node->isActive()); }

void Scheduler::update(float dt) {
    dt *= timeScale_;
    ++updating_;
    // Timers scheduled from this frame's actions or updates start next frame.
    const size_t timerCount = timers_.size();
    runUpdates(dt);
    runTimers(dt, timerCount);
    --updating_;
    if (!updating_) retired_.clear();
    if (!updating_ && dirty_) compact();
}

void Scheduler::replaceCallback(Entry& e, const Callback& callback) {
    if (updating_) retired_.push_back(std::move(e.callback));
    e.callback = std::make_unique<Callback>(callback);
}

void Scheduler::runUpdates(float dt) {
    // A copy: callbacks may schedule (new entries wait for the next frame).
    // The outermost pass reuses one buffer; entries are not freed while it runs.
    std::vector<Entry*> nested;
    std::vector<Entry*>& pass = updating_ == 1 ? pass_ : nested;
    pass.assign(updates_.begin(), updates_.end());
    for (Entry* e : pass) {
        if (e->dead || entryPaused(*e)) continue;
        if (e->updates) {
            e->updates->update(dt);
            continue;
        }
        Callback* cb = e->callback.get();  // the entry may be replaced meanwhile
        (*cb)(dt);
    }
    pass.clear();
}

void Scheduler::runTimers(float dt, size_t count) {
    for (size_t i = 0; i < count; ++i) {
        Entry* e = timers_[i];
        if (e->dead || entryPaused(*e)) continue;
        e->elapsed += static_cast<double>(dt);
        if (e->waitingDelay) {
            if (frameTimeReached(e->elapsed, e->delay)) {
                e->waitingDelay = false;
                fireTimer(*e, static_cast<float>(e->elapsed));
            }
        } else if (frameTimeReached(e->elapsed, e->interval)) {
            fireTimer(*e, static_cast<float>(e->elapsed));
        }
    }
}

void Scheduler::fireTimer(Entry& e, float elapsed) {
    e.elapsed = 0.0;
    ++e.fired;
    bool last = e.repeat != REPEAT_FOREVER && e.fired > e.repeat;
    if (last) kill(e);
    Callback* cb = e.callback.get();
    (*cb)(elapsed);
}

void Scheduler::compact() {
    dirty_ = false;
    deadShells_ = 0;
    auto sweep = [](std::vector<Entry*>& v) {
        auto keep = std::remove_if(v.begin(), v.end(), [](Entry* e) {
            if (!e->dead) return false;
            delete e;
            return true;
        });
        v.erase(keep, v.end());
    };
    sweep(updates_);
    sweep(timers_);
}

size_t Scheduler::timerCount() const {
    return static_cast<size_t>(std::count_if(timers_.begin(), timers_.end(), [](const Entry* e) { return !e->dead; }));
}

size_t Scheduler::updateCount() const {
    return static_cast<size_t>(std::count_if(updates_.begin(), updates_.end(), [](const Entry* e) { return !e->dead; }));
}

} // namespace engine
