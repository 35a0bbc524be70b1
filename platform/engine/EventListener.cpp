/*
 * Records where a listener is registered; detaching clears the flag and node but keeps priority
 * and serial.
 */
#include "engine/EventListener.h"

namespace engine {

void EventListener::attach(Node* node, int fixedPriority, uint64_t serial) {
    node_ = node;
    fixedPriority_ = fixedPriority;
    serial_ = serial;
    registered_ = true;
}

void EventListener::detach() {
    registered_ = false;
    node_ = nullptr;
}

} // namespace engine
