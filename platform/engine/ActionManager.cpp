/*
 * Keeps a list of running actions and steps each live one whose target is active and not paused.
 * Removal only marks an entry dead; compact erases the marked entries and gives up their
 * references, at once outside a pass or else when the outermost update ends. Indexes therefore
 * stay valid while steps add or remove actions. perTarget_ counts the live entries of a node and
 * has to change together with the dead flag, because the lookups rely on it.
 */
#include "engine/ActionManager.h"

#include "engine/Action.h"
#include "engine/Node.h"
#include "log/PlatformLog.h"

#include <algorithm>

namespace engine {

ActionManager::ActionManager() = default;

ActionManager::~ActionManager() { removeAllActions(); }

void ActionManager::addAction(Action* action, Node* target, bool paused) {
    if (!action || !target) {
        PLOG_E("engine", "addAction: null action or target");
        return;
    }
    // An action object may be live once, whichever target is asked for. Dead entries do not count,
    // so one removed during this pass can be added again before the list is compacted.
    for (const Entry& e : entries_) {
        if (!e.dead && e.action == action) {
            PLOG_E("engine", "addAction: the action is already running");
            return;
        }
    }
    if (paused) pausedTargets_.insert(target);
    // This reference is held until compact drops the entry.
    action->retain();
    entries_.push_back(Entry{action, target, false});
    ++perTarget_[target];
    // Started last, so that a removal made from inside startWithTarget finds both the entry and
    // its count.
    action->startWithTarget(target);
}

void ActionManager::killEntry(Entry& e, bool stopAction) {
    if (e.dead) return;
    // Marked before stop() runs, so a removal called from inside it passes over this entry and the
    // count drops once.
    e.dead = true;
    if (stopAction) e.action->stop();
    auto it = perTarget_.find(e.target);
    if (it != perTarget_.end() && --it->second == 0) perTarget_.erase(it);
    dirty_ = true;
}

void ActionManager::removeAction(Action* action) {
    if (!action) return;
    for (Entry& e : entries_) {
        if (!e.dead && e.action == action) {
            killEntry(e, true);
            break;
        }
    }
    if (!updating_) compact();
}

void ActionManager::removeActionByTag(int tag, Node* target) {
    for (Entry& e : entries_) {
        if (!e.dead && e.target == target && e.action->getTag() == tag) {
            killEntry(e, true);
            break;
        }
    }
    if (!updating_) compact();
}

void ActionManager::removeAllActionsByTag(int tag, Node* target) {
    for (Entry& e : entries_)
        if (!e.dead && e.target == target && e.action->getTag() == tag) killEntry(e, true);
    if (!updating_) compact();
}

void ActionManager::removeAllActionsFromTarget(Node* target) {
    pausedTargets_.erase(target);
    if (!perTarget_.count(target)) return;
    for (Entry& e : entries_)
        if (!e.dead && e.target == target) killEntry(e, true);
    if (!updating_) compact();
}

void ActionManager::forgetTarget(Node* target) {
    // A new node may get the same address and would otherwise start out paused.
    pausedTargets_.erase(target);
    if (!perTarget_.count(target)) return;
    for (Entry& e : entries_)
        if (!e.dead && e.target == target) killEntry(e, false);
    if (!updating_) compact();
}

void ActionManager::removeAllActions() {
    for (Entry& e : entries_) killEntry(e, true);
    pausedTargets_.clear();
    if (!updating_) compact();
}

Action* ActionManager::getActionByTag(int tag, const Node* target) const {
    if (!perTarget_.count(target)) return nullptr;
    for (const Entry& e : entries_)
        if (!e.dead && e.target == target && e.action->getTag() == tag) return e.action;
    return nullptr;
}

size_t ActionManager::getNumberOfRunningActionsInTarget(const Node* target) const {
    auto it = perTarget_.find(target);
    return it == perTarget_.end() ? 0 : it->second;
}

size_t ActionManager::getNumberOfRunningActions() const {
    size_t n = 0;
    for (const auto& kv : perTarget_) n += kv.second;
    return n;
}

void ActionManager::pauseTarget(Node* target) { pausedTargets_.insert(target); }

void ActionManager::resumeTarget(Node* target) { pausedTargets_.erase(target); }

bool ActionManager::targetWaits(const Node* target) const {
    if (!target->isActive()) return true;
    return !pausedTargets_.empty() && pausedTargets_.count(target) > 0;
}

void ActionManager::update(float dt) {
    // A counter and not a flag: a nested update leaves the compacting to the outer pass, whose
    // indexes must hold.
    ++updating_;
    size_t count = entries_.size();  // actions added meanwhile start next frame
    for (size_t i = 0; i < count; ++i) {
        if (entries_[i].dead || targetWaits(entries_[i].target)) continue;
        Action* action = entries_[i].action;
        Node* target = entries_[i].target;
        // The step may drop the last other reference to the node or the action, and both are still
        // used below.
        target->retain();
        action->retain();
        action->step(dt);
        // The entry may have been removed (and the vector grown) meanwhile.
        Entry& e = entries_[i];
        if (!e.dead && action->isDone()) {
            action->stop();
            // Indexed again because stop() may add an action and so move the vector's storage. The
            // action has just been stopped, hence false.
            killEntry(entries_[i], false);
        }
        action->release();
        target->release();
    }
    --updating_;
    if (!updating_ && dirty_) compact();
}

void ActionManager::compact() {
    dirty_ = false;
    std::vector<Action*> dropped;
    auto keep = std::remove_if(entries_.begin(), entries_.end(), [&](const Entry& e) {
        if (!e.dead) return false;
        dropped.push_back(e.action);
        return true;
    });
    entries_.erase(keep, entries_.end());
    // Releasing may destroy actions whose destructors touch the manager.
    for (Action* a : dropped) a->release();
}

} // namespace engine
