/*
 * Turns a skill record's numbers into decisions without keeping any state. The effect id picks the
 * sort of effect and its buff, the thread type picks what each animation phase sets off, and the
 * remaining functions compute hit times, damage and summon positions.
 */
#include "fight/FightSkillRules.h"

#include "fight/FightMoveRules.h"

namespace FightSkillRules {

bool isSummon(int bsType) { return bsType >= 1 && bsType <= 1000; }

bool usesExtraAnimation(int bsType) { return bsType == 1005 || bsType == 1006; }

bool isDamage(int bsType) {
    return bsType == 0 || bsType == 1005 || bsType == 1006 || bsType == 1007 || bsType == 1011;
}

bool castsWithoutTarget(int bsType) {
    switch (bsType) {
    case 1020: case 1021: case 1023: case 1050: case 1051: case 1052: case 1060: return true;
    default: return isSummon(bsType);
    }
}

Phase atWindUpEnd(int threadT) {
    Phase p;
    p.timedHits = threadT == 2 || threadT == 6;
    p.extra = threadT == 6;
    p.attach = threadT == 4;
    return p;
}

// Types 0, 1, 3 and 5 act here and 2, 4 and 6 at the wind-up's end, so no type acts at both; any
// other type gets an empty Phase.
Phase atMainEnd(int threadT) {
    Phase p;
    p.hit = threadT == 0;
    p.extra = threadT == 1 || threadT == 5;
    p.timedHits = threadT == 3 || threadT == 5;
    return p;
}

bool extraAnimationEnds(int threadT) { return threadT == 1 || threadT == 4 || threadT == 5; }

int timedHitAt(int n, int atkNum, int bTime, int nTime, int enTime) {
    // With 4 hits, bTime 100, nTime 200 and enTime 50 they fall at 100, 300, 500 and 550; n >= 1
    // keeps a single hit at bTime.
    if (n >= 1 && n == atkNum - 1) return bTime + (n - 1) * nTime + enTime;
    return bTime + n * nTime;
}

int skillDamage(int ap, float apBase, int multiple) {
    return static_cast<int>(static_cast<float>(ap) * apBase * static_cast<float>(multiple));
}

int skillBuffKind(int bsType, int passiveEff) {
    switch (bsType) {
    case 1050: return 108;
    case 1051: return 106;
    case 1052: return 102;
    case 1060: return 114;
    case 1021: case 1022: return passiveEff;
    default: return 0;
    }
}

engine::Vec2 summonPoint(const engine::Vec2& caster, bool facingRight, float posx, float posy, float bodyHeight,
                         int count, int i, const engine::Rect& field) {
    // Three summons and a height of 90 stand 0, 30 and 60 up; a count of 0 must not divide.
    const float step = count > 0 ? bodyHeight / static_cast<float>(count) : 0.0f;
    const engine::Vec2 at(caster.x + (facingRight ? posx : -posx),
                          caster.y + posy + static_cast<float>(i) * step);
    return FightMoveRules::clampInto(at, field);
}

} // namespace FightSkillRules
