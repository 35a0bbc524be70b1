/*
 * Lays the battlefield out around the window's centre and answers position queries on it. The
 * Field constructor fixes the edges once; the lane, site and cave methods derive their results
 * from them and do not range-check a lane or index. The free functions need no Field and turn
 * positions into depth, line pose and shake offset.
 */
#include "fight/FightGeometry.h"

#include <cmath>

#include "data/GameGlobal.h"

namespace FightGeometry {

Field::Field(const engine::Size& win) : window(win) {
    x0 = win.width / 2 - 448.0f;
    y0 = win.height / 2 + 33.0f;
    // The x0 terms cancel to a width of 829 px, whatever the window size; only the position
    // follows the window.
    fightRect = engine::Rect(x0, win.height / 2 - 209.0f, (win.width / 2 + 381.0f) - x0, 365.0f);
    emWarnPosx = x0 + fightSiteWidth;
}

float Field::laneBottom(int lane) const { return y0 - static_cast<float>(lane) * fightSiteHeight; }

float Field::standY(int lane) const { return laneBottom(lane) + 0.3f * fightSiteHeight; }

engine::Rect Field::siteRect(int index) const {
    // Index 5 gives lane 1, column 2: the middle lane's rightmost site.
    const int lane = index / kColumns;
    const int column = index % kColumns;
    return engine::Rect(x0 + static_cast<float>(column) * fightSiteWidth, laneBottom(lane), fightSiteWidth,
                        fightSiteHeight);
}

engine::Vec2 Field::standPoint(int index) const {
    const engine::Rect r = siteRect(index);
    return engine::Vec2(r.getMidX(), standY(index / kColumns));
}

engine::Rect Field::caveRect(int lane) const {
    const float x = fightRect.getMaxX();
    return engine::Rect(x, laneBottom(lane), window.width - x, fightSiteHeight);
}

engine::Vec2 Field::outPoint(int lane) const { return engine::Vec2(window.width / 2 + fNPCPosx, standY(lane)); }

int groundZ(float windowHeight, float y) { return static_cast<int>((windowHeight - y) * 10.0f); }

LinePose dragLine(const engine::Vec2& unit, const engine::Vec2& point, float spriteWidth) {
    LinePose pose;
    // The y difference is reversed because rotation runs clockwise: a point straight above the
    // unit gives -90.
    pose.rotation = std::atan2(unit.y - point.y, point.x - unit.x) * 57.29578f;
    const float distance = unit.distance(point);
    pose.scaleX = spriteWidth > 0.0f ? distance / spriteWidth : 0.0f;
    return pose;
}

engine::Vec2 shockOffset(int direction, bool mirror) {
    static const float kOffsets[6][2] = {{8, 0}, {0, -8}, {-8, -8}, {8, 8}, {-8, 8}, {8, -8}};
    if (direction < 0 || direction > 5) return engine::Vec2(0.0f, 0.0f);
    const float x = kOffsets[direction][0];
    return engine::Vec2(mirror ? -x : x, kOffsets[direction][1]);
}

} // namespace FightGeometry
