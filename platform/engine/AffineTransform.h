#pragma once
// A 2D affine transform: x' = a*x + c*y + tx, y' = b*x + d*y + ty.
#include "engine/Rect.h"
#include "engine/Vec2.h"

namespace engine {

struct AffineTransform {
    float a = 1.0f, b = 0.0f, c = 0.0f, d = 1.0f;
    float tx = 0.0f, ty = 0.0f;

    Vec2 apply(const Vec2& p) const { return Vec2(a * p.x + c * p.y + tx, b * p.x + d * p.y + ty); }
    // Bounding box of the transformed rectangle.
    Rect apply(const Rect& r) const;
    // this applied after `first`.
    AffineTransform after(const AffineTransform& first) const;
    AffineTransform inverted() const;

    static const AffineTransform IDENTITY;
};

} // namespace engine
