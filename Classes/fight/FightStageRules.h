#pragma once
// Rules of a stage's run that need no node: when a wave may start, how long
// a wave lasts on the top bar, the battle speed from its bits, the rules that
// bring the flying immortal and the goods he drops, the fade of units walking
// in from a cave and out past the field, and the monk's chance to come out of
// a broken cave.
#include <functional>
#include <vector>

#include "data/GameRecords.h"

namespace FightStageRules {

// Speed bits of the battle (`scaleFlag`).
constexpr int kSlowOn = 1;
constexpr int kSlowOff = 2;
constexpr int kFastOn = 4;
constexpr int kFastOff = 8;
constexpr int kScaleStart = kSlowOff | kFastOff;
constexpr float kSlowFactor = 3.2f;
constexpr float kFastFactor = 1.5f;

// A rule that brings units (types 0 and 5) and counts against sp_num.
bool bringsUnits(const CK_P_NPC& rule);
// The events a running wave still owes, each counted 1 plus its lanes.
int dueCount(const std::vector<CK_P_INFO>& waves);
// A waiting wave with this sp_num may start with `enemies` on the field.
bool checkCKPIn(int spNum, int enemies, const std::vector<CK_P_INFO>& waves);
// The wave's length on the top bar in ms (0: no rule repeats or waits).
int waveLength(const CK_P_INFO& wave);

// ---- the waves' frame
// The steps of a frame of the waves that are the battle's own.
struct WaveSteps {
    // A waiting wave after the first may start (with this sp_num).
    std::function<bool(int spNum)> mayStart;
    // A rule has fallen due (last: the last rule of the last wave); may be
    // empty.
    std::function<void(CK_P_NPC& rule, bool last)> ruleStarts;
    // A timed rule (type 1) has run its time; may be empty.
    std::function<void(CK_P_NPC& rule)> timerEnds;
    // One event of a rule: its units, its immortal.
    std::function<void(CK_P_NPC& rule)> fire;
};
// What the frame did: the last wave that ran (-1 none) and its time in ms,
// for the top bar, and whether the last wave was spent in this frame.
struct WaveFrame {
    int lastWave = -1;
    long lastTime = 0;
    bool lastSpent = false;
};
// One frame of ms of the waves in order: a waiting wave starts (the first at
// once, a later one when steps.mayStart lets it; one that may not holds the
// later ones back), a running wave's rules fall due at their em_time, a timed
// rule runs em_interval, any other fires num times em_interval apart; a wave
// whose rules are all spent is spent.
WaveFrame runWaves(std::vector<CK_P_INFO>& waves, int ms, const WaveSteps& steps);
// The new bit set after asking for `type` (1, 2, 4, 8); unchanged when that
// state is already on.
int nextScaleFlag(int scaleFlag, int type);
// The time scale the bits stand for, computed afresh (never drifted).
float timeScale(int scaleFlag);
// A rule of that type brings the flying immortal (types 2, 10, 11, 12).
bool isImmortalRule(int ruleType);
// Immortal goods kind (1 full HP, 2 full rage, 4 five premium) for a rule
// type and a draw r in 1..100.
int goodsKind(int ruleType, int r);
// A unit walking in from the cave at caveX: opaque from the field's right
// edge maxX on.
int enteringOpacity(float x, float maxX, float caveX);
// A unit leaving over the field's left edge minX: gone 55 points past it.
int leavingOpacity(float x, float minX);
// An enemy at x has crossed the line 50 points past the field's left edge
// minX: the battle is lost.
bool crossedTheLine(float x, float minX);
// The drop column's x for a draw d in 0..4.
int dropColumn(float fieldLeft, int d);
// The monk's chance in % when `standing` caves still have HP.
int ossivChance(int standing);

} // namespace FightStageRules
