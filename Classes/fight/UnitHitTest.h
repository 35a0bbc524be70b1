#pragma once
// Which unit of a battle field lies under a finger, the same for every
// battle screen: the touch square around a point, and the live unit in the
// field whose touch box meets a rectangle, the one nearest to its centre
// (measured to half the unit's raid height above its feet; the earlier one
// in list order on equal distance).
#include <functional>
#include <vector>

#include "engine/Rect.h"
#include "engine/RefPtr.h"
#include "engine/Vec2.h"

#include "fight/FighterCodes.h"

namespace UnitHitTest {

// The 60 x 60 square centred on the point.
inline engine::Rect touchRect(const engine::Vec2& point) { return engine::Rect(point.x - 30, point.y - 30, 60, 60); }

// The point a unit is measured from.
template <class Fighter>
engine::Vec2 aimPoint(const Fighter* unit) {
    const float h = unit->npcInfo.raid ? unit->npcInfo.raid->b_raid_h : 0.0f;
    return unit->getPosition() + engine::Vec2(0.0f, h / 2);
}

// Null when none; `kinds`, when given, filters before the nearest is chosen,
// so a unit it refuses never hides one it takes.
template <class Fighter>
Fighter* unitUnder(const std::vector<engine::RefPtr<Fighter>>& list, const engine::Rect& rect,
                   const std::function<bool(const Fighter*)>& kinds = nullptr) {
    const engine::Vec2 centre(rect.getMidX(), rect.getMidY());
    Fighter* best = nullptr;
    float bestDistance = 0.0f;
    for (const auto& unit : list) {
        if (unit->dealState != FighterLife::kAlive || !unit->isInFight) continue;
        if (kinds && !kinds(unit.get())) continue;
        if (!unit->getTouchBodyRaidRect().intersectsRect(rect)) continue;
        const float d = aimPoint(unit.get()).distance(centre);
        if (!best || d < bestDistance) {
            best = unit.get();
            bestDistance = d;
        }
    }
    return best;
}

} // namespace UnitHitTest
