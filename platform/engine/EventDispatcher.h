#pragma once
// Delivers touch and custom events to listeners. Listeners added while an
// event is being dispatched wait for the next event; listeners removed
// during a dispatch get nothing more. The dispatcher retains its listeners.
#include "engine/Vec2.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine {

class Event;
class EventCustom;
class EventListener;
class EventListenerCustom;
class EventTouch;
class Node;
class Touch;

class EventDispatcher {
public:
    EventDispatcher();
    ~EventDispatcher();
    EventDispatcher(const EventDispatcher&) = delete;
    EventDispatcher& operator=(const EventDispatcher&) = delete;

    void addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node);
    // Priority 0 is the scene graph's: refused (logged).
    void addEventListenerWithFixedPriority(EventListener* listener, int fixedPriority);
    // A custom listener with fixed priority 1.
    EventListenerCustom* addCustomEventListener(const std::string& eventName,
                                                const std::function<void(EventCustom*)>& callback);
    void removeEventListener(EventListener* listener);
    void removeEventListenersForTarget(Node* node, bool recursive = false);
    void removeCustomEventListeners(const std::string& eventName);
    void removeAllEventListeners();
    void pauseEventListenersForTarget(Node* node, bool recursive = false);
    void resumeEventListenersForTarget(Node* node, bool recursive = false);
    void setEnabled(bool enabled) { enabled_ = enabled; }
    bool isEnabled() const { return enabled_; }

    void dispatchEvent(Event* event);
    void dispatchCustomEvent(const std::string& eventName, void* userData = nullptr);

    // Touch phases for the injector: window coordinates are converted
    // through the view. The result tells whether any listener claimed it.
    bool dispatchTouchBegan(int id, const Vec2& windowPoint);
    void dispatchTouchMoved(int id, const Vec2& windowPoint);
    void dispatchTouchEnded(int id, const Vec2& windowPoint);
    void dispatchTouchCancelled(int id, const Vec2& windowPoint);

    size_t listenerCount() const;
    bool hasListener(const EventListener* listener) const;

private:
    struct Claim {
        int touchId;
        Touch* touch;
        std::vector<EventListener*> claimers;  // retained
    };
    std::vector<EventListener*> orderedListeners(const std::string& listenerId) const;
    bool deliverable(const EventListener* l) const;
    void addListener(EventListener* listener, Node* node, int fixedPriority);
    void dispatchTouchEvent(EventTouch* event, Touch* touch);
    void finishTouch(int id, const Vec2& windowPoint, int phase);
    Claim* findClaim(int id);
    void dropClaim(int id);
    bool isListed(const EventListener* listener) const;
    void unindex(EventListener* listener);
    // Drops the listeners removed since the last compaction (not during a dispatch).
    void compact();

    // In the order they were added; a removed listener leaves a hole (null)
    // until the next compaction, so a removal costs the same however many
    // listeners there are.
    std::vector<EventListener*> listeners_;
    size_t holes_ = 0;
    // The registered listeners of each node, in the order they were added;
    // only looked up, never walked as a whole.
    std::unordered_map<const Node*, std::vector<EventListener*>> byNode_;
    std::vector<Claim> claims_;
    uint64_t nextSerial_ = 1;
    int dispatching_ = 0;
    bool dirty_ = false;
    bool enabled_ = true;
};

} // namespace engine
