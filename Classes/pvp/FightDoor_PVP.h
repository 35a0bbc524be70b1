#pragma once
// A gate of the PVP battle, one at each end of the grid: the player's on
// the left (side 1), the opponent's on the right (side 0, mirrored). Its
// hit points and defence come from its team before each fight; a hit is
// cut by the defence, shakes and tints the gate and drops its HP bar in
// the top bar, whose trail follows 300 ms later; its look shows five damage
// stages; its fall ends the fight. The side's gate beast stands on it.
#include <string>
#include <vector>

#include "engine/Colors.h"
#include "engine/Layer.h"
#include "engine/Rect.h"
#include "engine/Vec2.h"

namespace engine {
class Armature;
class FactoryAccess;
}
class FightNPC_PVP;
class PvpField;

class FightDoor_PVP : public engine::Layer {
public:
    static constexpr int kShakeTag = 5;

    // Null when the layer cannot be made. The caller adds it to the map layer.
    static FightDoor_PVP* createFightDoor(int side, const engine::Rect& hitRect, const engine::Vec2& position);
    ~FightDoor_PVP() override;
    const char* typeName() const override { return "FightDoor_PVP"; }
    std::string describe() const override;

    void initDoor();
    // Ready for a fight: standing with these hit points and defence.
    void showDoor(int hp, int def);
    // One hit of that damage; false when the gate was down, the fight is
    // over, or this hit brought it down.
    bool atkDoor(int damage);
    // Damage stage 0 (intact) .. 4 (broken) on the wall and the tower.
    void playDoorArm(int stage);
    void removeColor();
    // The fight is over for the gate: a shake in progress stops at home and
    // a tint still on (a fallen gate keeps its tint) is taken off.
    void endHitFlash();
    // The top bar's trail; every frame with the frame's milliseconds.
    void updateHPThread(int ms);
    // The gate beast of that type and grade, or none for a type below 0.
    void updateXCArm(int beastType, int grade);

    // Attack points 6..10 before the gate (the PVP battle calls none).
    engine::Vec2 getDefPoint(const engine::Rect& body, int id) const;
    std::vector<int> getShortestFX(FightNPC_PVP* fighter, const std::vector<int>& ids) const;
    int getDefPointIdx(FightNPC_PVP* fighter, int current) const;

    // The stage its hit points show: 0 above 80 %, 1 from 80 %, 2 below
    // 60 %, 3 below 20 % (4 is the fall).
    static int stageOf(int hp, int maxHp);
    // What a hit of that damage takes: 0.9 of it less 0.65 of the defence,
    // never below 0.
    static int damageOf(int damage, int def);

    // The battle screen that made it; its tear-down clears the link.
    PvpField* fightField() const { return field_; }
    void leaveField() { field_ = nullptr; }

    engine::Armature* wallBack = nullptr;   // child
    engine::Armature* wallFront = nullptr;  // child
    engine::Armature* tower = nullptr;      // child
    engine::Armature* beast = nullptr;      // child or null
    engine::Rect hitRect;
    int side = 1;
    bool tinted = false;
    int stage = -1;
    engine::Color3B hitTint = engine::Color3B(205, 225, 198);
    engine::Vec2 homePos;
    int hp = 0;
    int maxHp = 0;
    int def = 0;
    int barTimer = 0;
    float barStep = 1.0f;
    int shownHp = 0;
    bool standing = false;

private:
    friend class engine::FactoryAccess;
    FightDoor_PVP() = default;
    void tintChildren(bool on);
    void shake();

    PvpField* field_ = nullptr;
};
