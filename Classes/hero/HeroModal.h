#pragma once
// The touch claim of a modal page of the hero screens: a one-by-one listener
// on the page (scene-graph priority) that swallows every touch, so nothing
// below the page receives one while it shows. Pages with touch rules of
// their own set the listener's handlers after claiming.
#include "engine/EventListenerTouchOneByOne.h"
#include "engine/RefPtr.h"

namespace engine {
class Node;
}

class HeroModal {
public:
    HeroModal() = delete;

    using Listener = engine::RefPtr<engine::EventListenerTouchOneByOne>;

    // Registers a claiming listener on the page unless `listener` holds one.
    static void claim(engine::Node* page, Listener& listener);
    // Registers a screen's own listener (scene-graph priority, not
    // swallowing) unless `listener` holds one; true when it is new, and the
    // screen then sets its handlers.
    static bool watch(engine::Node* screen, Listener& listener);
    // Removes it (when registered) and forgets it.
    static void release(Listener& listener);
};
