#pragma once
// Rules of movement that need no node: a walking step, the field clamp,
// the jump curves, the near-or-far movement choice, the rectangles of
// reach, body, touch and projectile hits, the circle-against-rectangle test,
// the body movement names, and the free site near a taken one.
#include <string>

#include "engine/Rect.h"
#include "engine/Vec2.h"
#include "data/GameRecords.h"

namespace FightMoveRules {

struct Step {
    engine::Vec2 position;
    bool arrived = false;
};
// One step from `from` toward `to` at `speed` px/s over dt seconds.
Step walkStep(const engine::Vec2& from, const engine::Vec2& to, float speed, float dt);
engine::Vec2 clampInto(const engine::Vec2& p, const engine::Rect& field);

struct JumpCurve {
    engine::Vec2 control1;
    engine::Vec2 control2;
    engine::Vec2 end;
};
JumpCurve jumpCurve(const engine::Vec2& from, const engine::Vec2& to, float jumpHeight);

// Kinds 1 and 4 take the far movement 120 px or more away; others never.
bool choosesFar(int kind, float distance);

// Rectangles at a fighter's feet (x, y). Reach and body are asked for every
// pair of fighters each frame: defined here so they inline.
inline engine::Rect raidRect(const engine::Vec2& feet, const FIGHT_RAID_INFO& raid, int mode, bool facingRight) {
    const float bottom = feet.y + raid.raid_posy - raid.raid_h / 2;
    if (mode == 2) return engine::Rect(feet.x - raid.raid_w / 2, bottom, raid.raid_w, raid.raid_h);
    if (facingRight) return engine::Rect(feet.x, bottom, raid.raid_w, raid.raid_h);
    return engine::Rect(feet.x - raid.raid_w, bottom, raid.raid_w, raid.raid_h);
}
inline engine::Rect bodyRect(const engine::Vec2& feet, const FIGHT_RAID_INFO& raid) {
    return engine::Rect(feet.x - raid.b_raid_w / 2, feet.y, raid.b_raid_w, raid.b_raid_h);
}
engine::Rect touchRect(const engine::Vec2& feet, float bodyWidth, float bodyHeight);
// The half of the body a projectile flying in dir (1 right) can hit.
engine::Rect projectileTargetRect(const engine::Vec2& feet, const FIGHT_RAID_INFO& raid, int dir);

// True when the circle and the rectangle overlap or touch.
bool arcRectCollides(const engine::Vec2& centre, float radius, const engine::Rect& rect);

// Body movement name of id 1..25 (13-16 with variant and combo); an
// unknown id names idle. recordedId receives the id kept for it.
std::string movementName(int id, int variant, int combo, int* recordedId = nullptr);
// Attack movement name: base, then the variant, then "_" and the combo.
std::string attackMovementName(const char* base, int variant, int combo);
// Whether movement id plays at the attack speed (13, 14 only for melee).
bool usesAttackSpeed(int id, int rtype);
// A body movement whose end a fighter waits for (strikes and shots, the
// crouch of a jump and its landing, hit reactions, death, revival,
// transformation and the special skill's three phases): when it is missing
// or loops the fighter goes on as if it had ended.
bool isAwaitedMovement(const std::string& name);

// The site a fighter coming home to taken site s goes to. occupied[i]:
// a living unit of the player's side stands on site i.
int freeSiteNear(int s, int currentHome, const bool occupied[9]);

} // namespace FightMoveRules
