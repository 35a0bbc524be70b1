#include "fight/FightBuffRules.h"

namespace FightBuffRules {

Spec spec(int kind, int casterTxLevel, float casterTX) {
    const int tier = casterTxLevel / 10;
    const engine::Color3B none(0, 0, 0);
    const engine::Color3B cold(100, 220, 255);
    const engine::Color3B burn(255, 158, 100);
    switch (kind) {
    case 101: return {tier * 1000 + 5000, 0, cold, 0.0f};
    case 102: return {tier * 1000 + 2000, 0, none, 0.0f};
    case 103: return {tier * 500 + 1000, 0, none, 0.0f};
    case 104: return {tier * 800 + 6000, 1200, engine::Color3B(117, 241, 120), 1.0f};
    case 105: return {5000, 0, cold, 0.0f};
    case 106: return {tier * 600 + 6000, 1000, burn, 1.0f};
    case 107: return {15000, 0, none, 0.0f};
    case 108: return {20000, 0, none, 0.0f};
    case 109: return {tier * 1000 + 15000, 1500, none, 1.0f};
    case 110: return {tier * 2000 + 15000, 2500, none, 0.0f};
    case 111: return {0, 0, none, 0.0f};
    case 112: return {10000, 0, none, 0.0f};
    case 113: return {tier * 2000 + 15000, 0, burn, 1.0f};
    case 114: return {static_cast<int>(casterTX * 10000.0f + 3500.0f), 0, none, 0.0f};
    case 115: return {3600, 600, engine::Color3B(219, 219, 219), 1.0f};
    default: return {0, 0, none, 0.0f};
    }
}

} // namespace FightBuffRules
