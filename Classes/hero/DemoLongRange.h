#pragma once
// A projectile of the codex's attack preview: flies right to the dummy's x,
// makes the dummy flinch and plays its end ("e"); a piercing one flinches
// the dummy once and flies on until 80 points past it. Nothing is damaged.
#include <string>

#include "engine/Armature.h"
#include "engine/ArmatureAnimation.h"
#include "engine/RefPtr.h"
#include "data/GameRecords.h"
#include "hero/DemoArmatureLedger.h"

class DemoLongRange : public engine::Armature {
public:
    static constexpr float kFlightStep = 0.025f;

    // Built on "Atk_<pid>" of the attack record; null when that animation
    // is not loaded. It flies once the owner has placed it (initDemoLongRange).
    static DemoLongRange* createDemoLongRange(int camp, engine::Armature* dummy, const FIGHT_ATK_INFO& atk,
                                              const FIGHT_TX_INFO* tx, DemoArmatureLedger::Ptr ledger);
    const char* typeName() const override { return "DemoLongRange"; }

    void initDemoLongRange();
    void doAct(float dt);
    void armatureCheck(engine::Armature* armature, engine::MovementEventType event, const std::string& movement);
    void removeThis();

    int getState() const { return state; }
    bool getIsHit() const { return isHit; }
    float getTargetX() const { return targetX; }

protected:
    friend class engine::FactoryAccess;
    DemoLongRange() = default;

private:
    bool initLongRange(int camp, engine::Armature* dummy, const FIGHT_ATK_INFO& atk, DemoArmatureLedger::Ptr ledger);
    void hit();
    void playEnd();

    float targetX = 0.0f;
    int state = -1;
    int camp = 0;
    bool isHit = false;
    FIGHT_ATK_INFO atkInfo;
    engine::RefPtr<engine::Armature> dummy;
    DemoArmatureLedger::Ptr ledger;
    std::string animationName;
};
