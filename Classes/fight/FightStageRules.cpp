/*
 * Works out a stage's run from plain values. runWaves() advances the wave records in place and
 * calls back for the battle's own steps, while checkCKPIn() uses dueCount() on the same records to
 * tell whether a waiting wave fits under its limit. What lasts between frames lies in those
 * records, where state 0 is waiting, 1 running and 2 spent. The other functions are small formulas
 * for speed, goods, fading and positions.
 */
#include "fight/FightStageRules.h"

#include <algorithm>

namespace FightStageRules {

namespace {
constexpr float kLeavePerPoint = 4.6363635f;  // 255 / 55
constexpr float kDefeatMargin = 50.0f;

int laneCount(int mask) { return (mask & 1) + ((mask >> 1) & 1) + ((mask >> 2) & 1); }
} // namespace

bool bringsUnits(const CK_P_NPC& rule) { return rule.type == 0 || rule.type == 5; }

int dueCount(const std::vector<CK_P_INFO>& waves) {
    int total = 0;
    for (const CK_P_INFO& wave : waves) {
        if (wave.state != 1) continue;
        for (const CK_P_NPC& rule : wave.rules) {
            if (!bringsUnits(rule) || rule.state == 2) continue;
            // Two events left with siteId 3 (two lane bits set) owe 2 * (1 + 2) = 6.
            total += std::max(0, rule.num - rule.out_num) * (1 + laneCount(rule.siteId));
        }
    }
    return total;
}

bool checkCKPIn(int spNum, int enemies, const std::vector<CK_P_INFO>& waves) {
    // A negative sp_num means no limit.
    if (spNum < 0) return true;
    if (enemies > spNum) return false;
    return enemies + dueCount(waves) <= spNum;
}

int waveLength(const CK_P_INFO& wave) {
    int length = 0;
    for (const CK_P_NPC& rule : wave.rules) {
        int end = rule.em_time;
        if (rule.type == 1) end = rule.em_time + rule.em_interval;
        else if (rule.type == 0) end = rule.em_time + (rule.num - 1) * rule.em_interval;
        length = std::max(length, end);
    }
    return length;
}

WaveFrame runWaves(std::vector<CK_P_INFO>& waves, int ms, const WaveSteps& steps) {
    WaveFrame frame;
    for (size_t i = 0; i < waves.size(); ++i) {
        CK_P_INFO& wave = waves[i];
        if (wave.state == 2) continue;
        if (wave.state == 0) {
            if (i != 0 && !steps.mayStart(wave.sp_num)) break;
            wave.state = 1;
            wave.e_time = 0;
        }
        frame.lastWave = static_cast<int>(i);
        wave.e_time += ms;
        frame.lastTime = wave.e_time;
        size_t spent = 0;
        const size_t rules = wave.rules.size();
        for (size_t k = 0; k < rules; ++k) {
            // This reference is held across the callbacks, so they must not add or remove rules or
            // waves.
            CK_P_NPC& rule = wave.rules[k];
            if (rule.state == 2) {
                ++spent;
                continue;
            }
            if (rule.em_time > wave.e_time) continue;
            if (rule.state == 0) {
                rule.state = 1;
                if (steps.ruleStarts) steps.ruleStarts(rule, k + 1 >= rules && i + 1 >= waves.size());
            }
            if (rule.type == 1) {
                rule.d_time += ms;
                if (rule.d_time >= rule.em_interval) {
                    rule.d_time = 0;
                    rule.state = 2;
                    if (steps.timerEnds) steps.timerEnds(rule);
                }
                continue;
            }
            // The first event fires as soon as the rule is due. Later ones test the time before
            // adding to it: with an interval of 100 and frames of 40 ms, d_time goes 40, 80, 120
            // and the fourth frame fires.
            if (rule.out_num > 0 && rule.d_time < rule.em_interval) {
                rule.d_time += ms;
                continue;
            }
            steps.fire(rule);
            rule.out_num += 1;
            rule.d_time = 0;
            if (rule.out_num >= rule.num) rule.state = 2;
        }
        // Rules are counted as spent at the top of the loop, so a wave ends one frame after its
        // last rule does; a wave without rules ends in the frame it starts.
        if (spent >= rules) {
            wave.state = 2;
            if (i + 1 == waves.size()) frame.lastSpent = true;
        }
    }
    return frame;
}

int nextScaleFlag(int scaleFlag, int type) {
    if ((scaleFlag & type) != 0) return scaleFlag;
    // Adding is the same as setting the bit, since it is known to be clear. The opposite bit is
    // then dropped: 10 with kSlowOn becomes 11, then 9.
    scaleFlag += type;
    switch (type) {
    case kSlowOn: return scaleFlag & ~kSlowOff;
    case kSlowOff: return scaleFlag & ~kSlowOn;
    case kFastOn: return scaleFlag & ~kFastOff;
    case kFastOff: return scaleFlag & ~kFastOn;
    default: return scaleFlag;
    }
}

float timeScale(int scaleFlag) {
    const float fast = (scaleFlag & kFastOn) ? kFastFactor : 1.0f;
    // With both on, the speeds combine to 1.5 / 3.2, about 0.47.
    return (scaleFlag & kSlowOn) ? fast / kSlowFactor : fast;
}

bool isImmortalRule(int ruleType) { return ruleType == 2 || ruleType == 10 || ruleType == 11 || ruleType == 12; }

int goodsKind(int ruleType, int r) {
    switch (ruleType) {
    // Out of 100 draws, 20 give kind 4, 30 give kind 2 and 50 give kind 1.
    case 2: return r <= 20 ? 4 : (r <= 50 ? 2 : 1);
    case 10: return 1;
    case 11: return 2;
    case 12: return r <= 20 ? 4 : 2;
    default: return 1;
    }
}

int enteringOpacity(float x, float maxX, float caveX) {
    if (x <= maxX) return 255;
    const float span = caveX - maxX;
    // A cave at or before the edge leaves no distance to fade over, and the division below needs
    // one.
    if (span <= 0.0f) return 0;
    return std::max(0, static_cast<int>(255.0f - (x - maxX) * 255.0f / span));
}

int leavingOpacity(float x, float minX) {
    if (x >= minX) return 255;
    return static_cast<int>(255.0f - (minX - x) * kLeavePerPoint);
}

bool crossedTheLine(float x, float minX) { return x <= minX - kDefeatMargin; }

// Columns start one step in: from a left edge of 100, d = 0 gives 238 and d = 4 gives 790.
int dropColumn(float fieldLeft, int d) { return static_cast<int>(fieldLeft + static_cast<float>(d + 1) * 138.0f); }

// Integer division: 0, 1, 2 and 3 standing caves give 100, 50, 33 and 25.
int ossivChance(int standing) { return 100 / (1 + standing); }

} // namespace FightStageRules
