#include "fight/FightStageRules.h"

#include <algorithm>

namespace FightStageRules {

namespace {
constexpr float kLeavePerPoint = 4.6363635f;  // 255 / 55

int laneCount(int mask) { return (mask & 1) + ((mask >> 1) & 1) + ((mask >> 2) & 1); }
} // namespace

bool bringsUnits(const CK_P_NPC& rule) { return rule.type == 0 || rule.type == 5; }

int dueCount(const std::vector<CK_P_INFO>& waves) {
    int total = 0;
    for (const CK_P_INFO& wave : waves) {
        if (wave.state != 1) continue;
        for (const CK_P_NPC& rule : wave.rules) {
            if (!bringsUnits(rule) || rule.state == 2) continue;
            total += std::max(0, rule.num - rule.out_num) * (1 + laneCount(rule.siteId));
        }
    }
    return total;
}

bool checkCKPIn(int spNum, int enemies, const std::vector<CK_P_INFO>& waves) {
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

int nextScaleFlag(int scaleFlag, int type) {
    if ((scaleFlag & type) != 0) return scaleFlag;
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
    return (scaleFlag & kSlowOn) ? fast / kSlowFactor : fast;
}

bool isImmortalRule(int ruleType) { return ruleType == 2 || ruleType == 10 || ruleType == 11 || ruleType == 12; }

int goodsKind(int ruleType, int r) {
    switch (ruleType) {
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
    if (span <= 0.0f) return 0;
    return std::max(0, static_cast<int>(255.0f - (x - maxX) * 255.0f / span));
}

int leavingOpacity(float x, float minX) {
    if (x >= minX) return 255;
    return static_cast<int>(255.0f - (minX - x) * kLeavePerPoint);
}

int dropColumn(float fieldLeft, int d) { return static_cast<int>(fieldLeft + static_cast<float>(d + 1) * 138.0f); }

int ossivChance(int standing) { return 100 / (1 + standing); }

} // namespace FightStageRules
