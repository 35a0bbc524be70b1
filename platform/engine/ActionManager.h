#pragma once
// Runs every started action once per frame, in the order they were added.
// Removing an action stops it (a stopped compound action runs nothing more,
// even in the middle of its own step).
// Actions of inactive nodes (not running, paused) wait. An action added
// during a pass is first stepped on the next frame.
#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace engine {

class Action;
class Node;

class ActionManager {
public:
    ActionManager();
    ~ActionManager();
    ActionManager(const ActionManager&) = delete;
    ActionManager& operator=(const ActionManager&) = delete;

    // Retains the action and starts it on the target at once.
    void addAction(Action* action, Node* target, bool paused = false);  // paused: pauseTarget too
    void removeAction(Action* action);
    void removeActionByTag(int tag, Node* target);
    void removeAllActionsByTag(int tag, Node* target);
    void removeAllActionsFromTarget(Node* target);
    void removeAllActions();
    // For a node being destroyed: drops its actions without stopping them.
    void forgetTarget(Node* target);
    Action* getActionByTag(int tag, const Node* target) const;
    size_t getNumberOfRunningActionsInTarget(const Node* target) const;
    size_t getNumberOfRunningActions() const;

    // Pauses one target's actions, apart from its node's own pause state.
    void pauseTarget(Node* target);
    void resumeTarget(Node* target);

    void update(float dt);

private:
    struct Entry {
        Action* action;
        Node* target;
        bool dead;
    };
    bool targetWaits(const Node* target) const;
    void killEntry(Entry& e, bool stopAction);
    void compact();

    std::vector<Entry> entries_;
    std::unordered_map<const Node*, size_t> perTarget_;
    std::unordered_set<const Node*> pausedTargets_;
    int updating_ = 0;
    bool dirty_ = false;
};

} // namespace engine
