/*
 * Moves a projectile towards the dummy in fixed steps and ends it there. state is -1 until
 * initDemoLongRange starts the flight, 0 in flight and 1 once it is over. doAct moves the shot and
 * detects the hit, hit flinches the dummy and plays "e", and removeThis, reached from the end of
 * "e" or from the far limit, detaches the shot and offers its animation to the ledger.
 */
#include "hero/DemoLongRange.h"

#include "engine/ArmatureAnimation.h"
#include "engine/AutoreleasePool.h"
#include "engine/Director.h"
#include "log/PlatformLog.h"

#include "data/GameGlobal.h"
#include "hero/DemoNPC.h"
#include "hero/HeroMovement.h"
#include "tool/Tool.h"

namespace {
const char* const kFlightKey = "flight";
}

DemoLongRange* DemoLongRange::createDemoLongRange(int camp, engine::Armature* dummy, const FIGHT_ATK_INFO& atk,
                                                  const FIGHT_TX_INFO*, DemoArmatureLedger::Ptr ledger) {
    return engine::createWith<DemoLongRange>(
        [&](DemoLongRange& shot) { return shot.initLongRange(camp, dummy, atk, std::move(ledger)); });
}

bool DemoLongRange::initLongRange(int shooter, engine::Armature* target, const FIGHT_ATK_INFO& atk,
                                  DemoArmatureLedger::Ptr shared) {
    animationName = "Atk_" + std::to_string(atk.pid);
    if (!init(animationName)) return false;
    camp = shooter;
    dummy = target;
    atkInfo = atk;
    ledger = std::move(shared);
    state = -1;
    targetX = engine::Director::getInstance()->getWinSize().width / 2 + demoAtkNPCPosx;
    getAnimation()->setMovementEventCallFunc(
        [this](engine::Armature* a, engine::MovementEventType e, const std::string& m) { armatureCheck(a, e, m); });
    return true;
}

void DemoLongRange::initDemoLongRange() {
    state = 0;
    isHit = false;
    getAnimation()->play("b");
    schedule([this](float dt) { doAct(dt); }, kFlightStep, kFlightKey);
}

void DemoLongRange::hit() {
    DemoNPC::flinch(dummy.get(), camp);
    playEnd();
}

void DemoLongRange::playEnd() {
    // An end that cannot finish removes the projectile at once.
    if (!HeroMovement::playToEnd(this, "e")) removeThis();
}

void DemoLongRange::doAct(float dt) {
    if (state == 1) return;
    const bool piercing = atkInfo.penet != 0 && atkInfo.penet != 1;
    if (!piercing && getPositionX() >= targetX) {
        state = 1;
        hit();
        return;
    }
    if (piercing && !isHit && getPositionX() >= targetX) {
        isHit = true;
        hit();
        // When "e" cannot play to its end, hit has already removed the shot, so it must not move
        // on.
        if (state == 1) return;
    }
    // With lsp 400 the shot flies 280 points a second, 7 in each step of 0.025.
    setPositionX(getPositionX() + atkInfo.lsp * 0.7f * dt);
    // With targetX 500 and a width of 60 the shot goes once its x is past 610.
    if (getPositionX() > targetX + getBoundingBox().size.width / 2 + 80) {
        state = 1;
        removeThis();
    }
}

void DemoLongRange::armatureCheck(engine::Armature*, engine::MovementEventType event, const std::string& movement) {
    // A piercing shot plays "e" while it flies on, so it goes at whichever comes first, that end
    // or the far limit in doAct.
    if (event == engine::MovementEventType::COMPLETE && movement == "e") removeThis();
}

void DemoLongRange::removeThis() {
    if (!getParent() && state == 1 && !dummy) return;
    engine::RefPtr<DemoLongRange> keep(this);
    state = 1;
    unschedule(kFlightKey);
    dummy.reset();
    Tool::removePlayingArmature(this);
    if (ledger) ledger->releaseIfUnused(animationName);
}
