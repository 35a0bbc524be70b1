/*
 * Answers movement questions from the arguments alone, so a caller applies the result to its
 * fighter itself. The geometry functions compute steps, jump curves and hit areas, working from
 * the feet as the bottom centre of a body. The name functions turn a movement id into an animation
 * name and tell which names have an end worth waiting for. The site search picks a home when the
 * wanted one is taken.
 */
#include "fight/FightMoveRules.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "data/GameGlobal.h"
#include "data/GameRecords.h"
#include "fight/FighterCodes.h"

namespace FightMoveRules {

Step walkStep(const engine::Vec2& from, const engine::Vec2& to, float speed, float dt) {
    const engine::Vec2 d = to - from;
    const float dist = d.length();
    Step s;
    // Already there: returning here also keeps the division by dist / speed below away from zero.
    if (dist <= 0.0f) {
        s.position = to;
        s.arrived = true;
        return s;
    }
    // k is the share of the remaining way covered now: 100 px at 50 px/s with dt 0.5 gives 0.25. A
    // speed of zero or less leaves the fighter where it stands, not arrived.
    float k = speed > 0.0f ? dt / (dist / speed) : 0.0f;
    if (k >= 1.0f) {
        k = 1.0f;
        s.arrived = true;
    }
    // Arrival takes the target itself, so no rounding error or overshoot remains.
    s.position = s.arrived ? to : from + d * k;
    return s;
}

engine::Vec2 clampInto(const engine::Vec2& p, const engine::Rect& field) {
    return engine::Vec2(std::min(std::max(p.x, field.getMinX()), field.getMaxX()),
                        std::min(std::max(p.y, field.getMinY()), field.getMaxY()));
}

JumpCurve jumpCurve(const engine::Vec2& p, const engine::Vec2& s, float h) {
    const engine::Vec2 d = s - p;
    JumpCurve c;
    // Level or downward jump: both controls lie h above the straight line, at one and two thirds
    // of it. From (0, 100) to (300, 40) with h 50 they are (100, 130) and (200, 110).
    if (p.y - s.y >= 0.0f) {
        c.control1 = p + d / 3.0f + engine::Vec2(0.0f, h);
        c.control2 = p + d * 2.0f / 3.0f + engine::Vec2(0.0f, h);
    } else {
        // Upward jump: the first control is already at landing height and the second h above it,
        // so the body rises early and comes down onto the target.
        c.control1 = engine::Vec2(p.x + d.x / 3.0f, s.y);
        c.control2 = engine::Vec2(p.x + d.x * 4.0f / 5.0f, s.y + h);
    }
    c.end = s;
    return c;
}

bool choosesFar(int kind, float distance) {
    return (kind == FighterKind::kHero || kind == FighterKind::kAssist) && !(distance < 120.0f);
}

engine::Rect touchRect(const engine::Vec2& feet, float bodyWidth, float bodyHeight) {
    // Widening to at least 130 px keeps thin bodies easy to touch; the height is capped at 100 px
    // instead.
    const float w = std::max(bodyWidth, 130.0f);
    return engine::Rect(feet.x - w / 2, feet.y, w, std::min(bodyHeight, 100.0f));
}

engine::Rect projectileTargetRect(const engine::Vec2& feet, const FIGHT_RAID_INFO& raid, int dir) {
    // This is the half on the far side of the feet, so a shot passes the near half of the body
    // before it can hit.
    if (dir == 1) return engine::Rect(feet.x, feet.y, raid.b_raid_w / 2, raid.b_raid_h);
    return engine::Rect(feet.x - raid.b_raid_w / 2, feet.y, raid.b_raid_w / 2, raid.b_raid_h);
}

bool arcRectCollides(const engine::Vec2& c, float radius, const engine::Rect& r) {
    const float r2 = radius * radius;
    const engine::Vec2 corners[] = {{r.getMinX(), r.getMinY()}, {r.getMaxX(), r.getMinY()},
                                    {r.getMinX(), r.getMaxY()}, {r.getMaxX(), r.getMaxY()}};
    // Corners come first: for a centre diagonally outside the rectangle the nearest point is a
    // corner, so the side tests below need not cover that case.
    for (const engine::Vec2& p : corners) {
        if (r2 >= (p - c).lengthSquared()) return true;
    }
    // Level with the rectangle, the nearest point is on a vertical side. For a rectangle from (0,
    // 0) to (100, 100), centre (-10, 50) and radius 15 miss every corner but hit here, 10 px from
    // the side.
    if (c.y >= r.getMinY() && c.y <= r.getMaxY()) {
        if (c.x >= r.getMinX() && c.x <= r.getMaxX()) return true;
        const float nearSide = c.x < r.getMinX() ? r.getMinX() : r.getMaxX();
        if (std::fabs(c.x - nearSide) <= radius) return true;
    }
    if (c.x >= r.getMinX() && c.x <= r.getMaxX()) {
        const float nearSide = c.y < r.getMinY() ? r.getMinY() : r.getMaxY();
        if (std::fabs(c.y - nearSide) <= radius) return true;
    }
    return false;
}

std::string attackMovementName(const char* base, int variant, int combo) {
    char name[64];
    // A zero variant or combo is left out of the name: variant 2 with combo 3 appends "2_3", combo
    // 3 alone "_3", variant 2 alone "2".
    if (combo != 0 && variant != 0) std::snprintf(name, sizeof(name), "%s%i_%i", base, variant, combo);
    else if (combo != 0) std::snprintf(name, sizeof(name), "%s_%i", base, combo);
    else if (variant != 0) std::snprintf(name, sizeof(name), "%s%i", base, variant);
    else std::snprintf(name, sizeof(name), "%s", base);
    return name;
}

std::string movementName(int id, int variant, int combo, int* recordedId) {
    // The position in the table is the movement id, so entries must keep their order; slot 0 is a
    // filler that the range check below keeps from being read.
    static const char* const* const kNames[] = {
        nullptr, &ARMATURE_QIANCHONG, &ARMATURE_DAIJI, &ARMATURE_GONGJI_JN_XL, &ARMATURE_GONGJI_JN_B,
        &ARMATURE_GONGJI_JN_E, &ARMATURE_GONGJI_JN_ATK_NUM, &ARMATURE_SHOUJI, &ARMATURE_GEDANG,
        &ARMATURE_XULI, &ARMATURE_XULI_B, &ARMATURE_XULI_E, &ARMATURE_GONGJI, &ARMATURE_GONGJI_B,
        &ARMATURE_GONGJI_E, &ARMATURE_L_GONGJI_B, &ARMATURE_L_GONGJI_E, &ARMATURE_YIDONG,
        &ARMATURE_DOUDONG, &ARMATURE_DUNXIA, &ARMATURE_DUNXIA_B, &ARMATURE_DUNXIA_E, &ARMATURE_QITIAO,
        &ARMATURE_DEAL, &ARMATURE_FUHUO, &ARMATURE_ZHUANHUAN};
    if (id < 1 || id > 25) {
        if (recordedId) *recordedId = 2;
        return ARMATURE_DAIJI;
    }
    if (recordedId) *recordedId = id;
    const char* base = *kNames[id];
    if (id >= 13 && id <= 16) return attackMovementName(base, variant, combo);
    return base;
}

bool usesAttackSpeed(int id, int rtype) {
    if (id == 12 || id == 15 || id == 16) return true;
    if (id == 13 || id == 14) return rtype == 0;
    return false;
}

bool isAwaitedMovement(const std::string& name) {
    // Searched as a part of the name, because strike names carry variant and combo suffixes; the
    // names in the list below must match exactly.
    if (name.find(ARMATURE_GONGJI_B) != std::string::npos || name.find(ARMATURE_GONGJI_E) != std::string::npos)
        return true;
    for (const char* m : {ARMATURE_DUNXIA_B, ARMATURE_DUNXIA_E, ARMATURE_SHOUJI, ARMATURE_GEDANG, ARMATURE_DEAL,
                          ARMATURE_FUHUO, ARMATURE_ZHUANHUAN, ARMATURE_GONGJI_JN_XL, ARMATURE_GONGJI_JN_B,
                          ARMATURE_GONGJI_JN_E}) {
        if (name == m) return true;
    }
    return false;
}

int freeSiteNear(int s, int currentHome, const bool occupied[9]) {
    auto isFree = [&](int i) { return i >= 0 && i < 9 && !occupied[i]; };
    const int offsets[] = {-1, -3, 3, 1, -4, -2, 2, 4};
    // Sites are numbered three to a lane, so 1 is a step in column and 3 a step in lane. The order
    // of the list is the order of preference.
    for (int o : offsets) {
        // The first pass lets a unit keep its current home if that is free and near s: with s 4,
        // home 5 and both 3 and 5 free, it returns 5, where the second pass would give 3.
        if (isFree(s + o) && s + o == currentHome) return s + o;
    }
    for (int o : offsets) {
        if (isFree(s + o)) return s + o;
    }
    for (int i = 0; i < 9; ++i) {
        if (isFree(i)) return i;
    }
    // With all nine sites occupied the result is 0 although that site is taken too.
    return 0;
}

} // namespace FightMoveRules
