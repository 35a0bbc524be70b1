#pragma once
// The campaign battlefield measured from the window size: the field
// rectangle, the nine sites in three lanes, the three caves with their out
// points, the enemy-warning line, the depth rule of things on the ground
// and the pose of the drag line.
#include "engine/Rect.h"
#include "engine/Size.h"
#include "engine/Vec2.h"

namespace FightGeometry {

constexpr int kLanes = 3;
constexpr int kColumns = 3;
constexpr int kSites = kLanes * kColumns;

struct Field {
    explicit Field(const engine::Size& window);

    engine::Size window;
    float x0 = 0.0f;  // left edge of the field
    float y0 = 0.0f;  // bottom of lane 0 (the top lane)
    engine::Rect fightRect;
    float emWarnPosx = 0.0f;  // right edge of the first column

    // Lane 0 is the top one.
    float laneBottom(int lane) const;
    float standY(int lane) const;
    // Site index lane * 3 + column.
    engine::Rect siteRect(int index) const;
    engine::Vec2 standPoint(int index) const;
    engine::Rect caveRect(int lane) const;
    engine::Vec2 outPoint(int lane) const;
};

// Local z of a thing standing at height y: lower things are drawn in front.
int groundZ(float windowHeight, float y);

// Where the map layer jumps first when the screen shakes: 8 px by
// direction 0..5 (any other none), x negated when mirrored.
engine::Vec2 shockOffset(int direction, bool mirror);

// The drag line from a unit to a touch point.
struct LinePose {
    float rotation = 0.0f;  // degrees, clockwise
    float scaleX = 0.0f;
};
LinePose dragLine(const engine::Vec2& unit, const engine::Vec2& point, float spriteWidth);

} // namespace FightGeometry
