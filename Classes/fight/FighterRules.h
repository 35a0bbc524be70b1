#pragma once
// Rules of a fighter that need no node: its kind and side, how it starts
// (facing, in the field, HP bar, rage, passive fractions, critical base),
// its drawing scale and its effective stats.
#include <string>

struct FIGHT_NPC_INFO;

namespace FighterRules {

// Kinds: 0 enemy, 1 hero, 2 pet, 3 captive, 4 assist hero, 5 enemy-side
// unit without behaviour, 6 demonstration hero, 7 ambusher.
int kindOf(int kind, int camp);  // -1 takes the camp
bool onEnemySide(int kind);
int facingAtCreation(int kind);  // 1 right, 0 left
bool inFieldAtCreation(int kind);

struct HpBarStyle {
    std::string frame;
    std::string front;
    std::string trail;
    float offsetX = 0.0f;
    float offsetY = 0.0f;
    int startRage = 0;
    std::string ring;  // child animation, empty for none
};
HpBarStyle hpBarStyle(int kind, bool boss, bool elite);

// The drawing scale of the body before mirroring.
float bodyScale(bool boss, bool elite);

// Fractions an always-on passive sets at creation.
struct PassiveStart {
    float txAP = 0.0f;
    float txDef = 0.0f;
    float txGS = 0.0f;
    float txHP = 0.0f;
    float txBJ = 0.0f;
    float ignoreDef = 0.0f;
};
PassiveStart passiveStart(int cTime, int eff, float tx);

// The critical base chance: the battle's base for the unit's side and role
// (its rules' critBase), then 0 with the always-on passive 204 or 206, then
// divided over the hits of a combo.
float critBase(float base, int passiveCTime, int passiveEff, bool hasPassive, int atkN);

// Effective stats: the base value scaled by one plus the fractions.
struct Rates {
    float hpA = 0, apA = 0, defA = 0, gsA = 0, txA = 0;
    float hpB = 0, apB = 0, defB = 0, gsB = 0, txB = 0, spB = 0;
    float txHP = 0, txAP = 0, txDef = 0, txGS = 0;
};
int maxHP(int base, const Rates& r);
int attack(int base, const Rates& r);
int defence(int base, const Rates& r);
int attackInterval(float base, const Rates& r);
float effectStrength(float base, const Rates& r);
float speed(float base, const Rates& r);

} // namespace FighterRules
