/*
 * A plain value type whose arithmetic works on each member and returns a new value.
 */
#pragma once
// A width and height in single precision.
#include "engine/Vec2.h"

namespace engine {

struct Size {
    float width = 0.0f;
    float height = 0.0f;

    constexpr Size() = default;
    constexpr Size(float w, float h) : width(w), height(h) {}
    // Explicit, while the conversion to Vec2 is implicit, so that a Vec2 doesn't silently become a
    // size.
    explicit Size(const Vec2& v) : width(v.x), height(v.y) {}

    Size operator*(float s) const { return Size(width * s, height * s); }
    Size operator/(float s) const { return Size(width / s, height / s); }
    Size operator+(const Size& o) const { return Size(width + o.width, height + o.height); }
    Size operator-(const Size& o) const { return Size(width - o.width, height - o.height); }
    // Exact comparison without tolerance; sizes that differ only by rounding are unequal.
    bool operator==(const Size& o) const { return width == o.width && height == o.height; }
    bool operator!=(const Size& o) const { return !(*this == o); }
    bool equals(const Size& o) const { return *this == o; }
    operator Vec2() const { return Vec2(width, height); }

    static const Size ZERO;
};

} // namespace engine
