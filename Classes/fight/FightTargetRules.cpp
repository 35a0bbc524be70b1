/*
 * Pure geometry and arithmetic for choosing where to attack and what an area catches. Attack
 * points have ids 0 to 5, and the set of held ones travels as a bit mask. Randomness comes in
 * through the caller's draw.
 */
#include "fight/FightTargetRules.h"

#include <algorithm>

#include "fight/FightMoveRules.h"

namespace FightTargetRules {

// Points 0 to 2 are left of the target, 3 to 5 right. With t (100, 50), W 40, H 100, w 20, h 30,
// left is 70, so id 1 gives (100, 130) and id 2 (100, 40).
engine::Vec2 attackPoint(const engine::Vec2& t, float W, float H, float w, float h, int id) {
    const float left = t.x - W / 2 - w / 2;
    const float right = t.x + W / 2 + w / 2;
    switch (id) {
    case 1: return engine::Vec2(left + 30.0f, t.y + 0.8f * H);
    case 2: return engine::Vec2(left + 30.0f, t.y + 0.2f * H - h);
    case 3: return engine::Vec2(right, t.y);
    case 4: return engine::Vec2(right - 30.0f, t.y + 0.8f * H);
    case 5: return engine::Vec2(right - 30.0f, t.y + 0.2f * H - h);
    default: return engine::Vec2(left, t.y);
    }
}

// Upper and lower points pair diagonally: 1 (upper left) with 5 (lower right).
int opposite(int id) {
    switch (id) {
    case 0: return 3;
    case 3: return 0;
    case 1: return 5;
    case 5: return 1;
    case 2: return 4;
    case 4: return 2;
    default: return -1;
    }
}

int pointBit(int id) { return (id >= 0 && id <= 5) ? (1 << id) : 0; }

int freePoint(const std::vector<int>& prefs, int held, bool leftOrCave) {
    for (int id : prefs) {
        if (id >= 0 && id <= 5 && !(held & pointBit(id))) return id;
    }
    // The fallback is returned even if held, so attackers may share it.
    return leftOrCave ? 0 : 3;
}

bool CatchArea::meets(const engine::Rect& body) const {
    if (circle) return FightMoveRules::arcRectCollides(centre, radius, body);
    return rect.intersectsRect(body);
}

CatchArea catchArea(const engine::Vec2& p, bool facingRight, float posx, float posy, int shape, float w, float h) {
    // posx is added unmirrored; facing only decides to which side shapes 1 (ahead) and 2 (behind)
    // extend.
    const engine::Vec2 q(p.x + posx, p.y + posy);
    CatchArea a;
    a.centre = q;
    switch (shape) {
    case 0:
        a.circle = true;
        a.radius = w / 2;
        break;
    case 1: a.rect = facingRight ? engine::Rect(q.x, q.y, w, h) : engine::Rect(q.x - w, q.y, w, h); break;
    case 2: a.rect = facingRight ? engine::Rect(q.x - w, q.y, w, h) : engine::Rect(q.x, q.y, w, h); break;
    default: a.rect = engine::Rect(q.x - w / 2, q.y, w, h); break;
    }
    return a;
}

// For count 3, a draw of 2999 gives 2.
int randomIndex(int count, const FightRandom::Draw& draw) { return draw(count * 1000) / 1000; }

float hpRatio(int hp, int maxHP) {
    return maxHP > 0 ? static_cast<float>(hp) / static_cast<float>(maxHP) : 1.0f;
}

// Unlike hpRatio, this clamps to 0..1 and gives 0 without a maximum.
float barShare(int value, int maxHP) {
    if (maxHP <= 0) return 0.0f;
    return std::min(1.0f, std::max(0.0f, static_cast<float>(value) / static_cast<float>(maxHP)));
}

} // namespace FightTargetRules
