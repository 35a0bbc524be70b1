#pragma once
// Touches one at a time. A touch goes to began of each listener in order;
// returning true claims it, and then its moved/ended/cancelled go only to
// the claimers. When a claimer swallows (the flag is read after began
// returns) the touch goes no further. A claimer whose node leaves the scene
// gets nothing more of that touch.
#include "engine/EventListener.h"

#include <functional>

namespace engine {

class Event;
class Touch;

class EventListenerTouchOneByOne : public EventListener {
public:
    static const std::string LISTENER_ID;
    static EventListenerTouchOneByOne* create();

    std::function<bool(Touch*, Event*)> onTouchBegan;
    std::function<void(Touch*, Event*)> onTouchMoved;
    std::function<void(Touch*, Event*)> onTouchEnded;
    std::function<void(Touch*, Event*)> onTouchCancelled;

    void setSwallowTouches(bool swallow) { swallow_ = swallow; }
    bool isSwallowTouches() const { return swallow_; }
    bool checkAvailable() const override;
    EventListenerTouchOneByOne* clone() const override;

    EventListenerTouchOneByOne();

private:
    bool swallow_ = false;
};

} // namespace engine
