#pragma once
// Rules of special skills that need no node: what each phase of a skill
// does by its record's thread type, when the timed hits fall, which effect
// ids need no target, the damage of a skill hit, the buff kind a skill puts
// and where summons appear.
#include "engine/Rect.h"
#include "engine/Vec2.h"

namespace FightSkillRules {

// Effect ids (bs_type) of the skill record.
bool isSummon(int bsType);                // 1..1000: the summon type
bool usesExtraAnimation(int bsType);      // 1005, 1006: shown by the phases
bool isDamage(int bsType);                // 0, 1005, 1006, 1007, 1011
// Summons, heals, rage and area buffs can start without a target.
bool castsWithoutTarget(int bsType);

// What a phase end does, by thread_t.
struct Phase {
    bool hit = false;        // one hit
    bool timedHits = false;  // the timed hits start
    bool extra = false;      // the extra animation is shown (1005, 1006)
    bool attach = false;     // the extra animation joins the screen, then one hit
};
// The wind-up "gongji_jn_xl" has ended.
Phase atWindUpEnd(int threadT);
// The main movement "gongji_jn_b" has ended.
Phase atMainEnd(int threadT);
// With these thread types an extra animation that is out plays the skill's
// end movement itself once its hits are done.
bool extraAnimationEnds(int threadT);

// ms after the start of the timed hits at which hit n (0-based) falls:
// b + n * interval, the last of two or more `last` after the one before.
int timedHitAt(int n, int atkNum, int bTime, int nTime, int enTime);

// int(ap * apBase * multiple), single precision.
int skillDamage(int ap, float apBase, int multiple);

// The buff kind of an area-buff or shield skill: 1050 attack up (108),
// 1051 damage over time (106), 1052 rooted (102), 1060 invulnerable (114),
// 1021 and 1022 the passive's; 0 for any other.
int skillBuffKind(int bsType, int passiveEff);

// Summon i of count: the caster's point plus the offset (x mirrored facing
// left), i steps of bodyHeight / count up, clamped into the field.
engine::Vec2 summonPoint(const engine::Vec2& caster, bool facingRight, float posx, float posy, float bodyHeight,
                         int count, int i, const engine::Rect& field);

} // namespace FightSkillRules
