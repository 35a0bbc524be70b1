/*
 * The point test and the union, both worked out from the edges.
 */
#include "engine/Rect.h"

#include "globals/GlobalReset.h"

#include <algorithm>

namespace engine {

const Rect Rect::ZERO(0.0f, 0.0f, 0.0f, 0.0f);
ZAMO_RESET_KEEP(ZERO, "a constant");

bool Rect::containsPoint(const Vec2& p) const {
    return p.x >= getMinX() && p.x <= getMaxX() && p.y >= getMinY() && p.y <= getMaxY();
}

// An empty rectangle still counts as a point: (10,10,5,5) joined with ZERO gives (0,0,15,15).
Rect Rect::unionWithRect(const Rect& r) const {
    float minX = std::min(getMinX(), r.getMinX());
    float minY = std::min(getMinY(), r.getMinY());
    float maxX = std::max(getMaxX(), r.getMaxX());
    float maxY = std::max(getMaxY(), r.getMaxY());
    return Rect(minX, minY, maxX - minX, maxY - minY);
}

} // namespace engine
