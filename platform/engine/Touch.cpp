/*
 * Tracks one finger: beginAt sets start, previous and current location alike, so the delta starts
 * at zero, and setTouchInfo records each later move.
 */
#include "engine/Touch.h"

namespace engine {

void Touch::beginAt(int id, const Vec2& location, const Vec2& locationInView) {
    id_ = id;
    location_ = previous_ = start_ = location;
    locationInView_ = startInView_ = locationInView;
}

void Touch::setTouchInfo(int id, const Vec2& location, const Vec2& locationInView) {
    id_ = id;
    // Saved before location_ is overwritten; in the other order getDelta() would be zero.
    previous_ = location_;
    location_ = location;
    locationInView_ = locationInView;
}

} // namespace engine
