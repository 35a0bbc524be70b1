#include "fight/FightDoorRules.h"

#include <algorithm>
#include <numeric>

namespace FightDoorRules {

Payout pay(float dropPro, float left, int dropMoney) {
    Payout p;
    p.dropPro = dropPro;
    if (dropMoney <= 0 || !(dropPro > left)) return p;
    // The tenths are counted in floats: a payment that falls a hair short of
    // a whole ten through rounding is still paid, so a cave pays its money in
    // full over its HP whatever the hits.
    const int n = static_cast<int>((dropPro - left) * dropMoney / 10.0 + 1e-4);
    if (n <= 0) return p;
    p.coins = n * 10;
    p.pieces = n;
    p.dropPro = static_cast<float>(dropPro - n * 10.0 / dropMoney);
    return p;
}

int crackStage(float left) {
    if (!(left <= 0.8f)) return -1;
    if (left < 0.2f) return 2;
    if (left < 0.6f) return 1;
    return 0;
}

engine::Vec2 attackPoint(const engine::Rect& doorRect, const engine::Vec2& outPoint, float bodyWidth, int id) {
    const float x = doorRect.origin.x - bodyWidth / 2;
    const float h = doorRect.size.height;
    switch (id) {
    case 7: return engine::Vec2(x, doorRect.origin.y + h * 0.1f);
    case 8: return engine::Vec2(x, doorRect.origin.y + h * 0.5f);
    case 9: return engine::Vec2(x, doorRect.origin.y + h * 0.7f);
    case 10: return engine::Vec2(x, doorRect.origin.y + h * 0.9f);
    default: return engine::Vec2(x, outPoint.y);
    }
}

std::vector<int> byDistance(const std::vector<int>& ids, const std::vector<float>& distances) {
    std::vector<size_t> order(ids.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(),
                     [&](size_t a, size_t b) { return distances[a] < distances[b]; });
    std::vector<int> sorted;
    sorted.reserve(ids.size());
    for (size_t i : order) sorted.push_back(ids[i]);
    return sorted;
}

} // namespace FightDoorRules
