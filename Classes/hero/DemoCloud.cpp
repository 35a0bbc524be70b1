/*
 * Runs the cloud as a chain of movements, each started when armatureCheck hears that the one
 * before has ended. The end of "chuxian" schedules doAct, which counts time and starts "gongji_b";
 * its end makes the dummy flinch and plays "gongji_e", which falls back to "daiji". hiddenCloud
 * stops the schedule and plays "xiaoshi", whose end removes the cloud.
 */
#include "hero/DemoCloud.h"

#include "engine/ArmatureAnimation.h"
#include "engine/AutoreleasePool.h"

#include "hero/DemoNPC.h"
#include "hero/HeroMovement.h"
#include "tool/Tool.h"

namespace {
const char* const kStepKey = "cloudStep";
const char* const kCloudName = "Atk_Cloud";
}

DemoCloud* DemoCloud::createDemoCloud(DemoNPC* owner, engine::Armature* dummy, DemoArmatureLedger::Ptr ledger) {
    return engine::createWith<DemoCloud>(
        [&](DemoCloud& cloud) { return cloud.initCloud(owner, dummy, std::move(ledger)); });
}

bool DemoCloud::initCloud(DemoNPC* figure, engine::Armature* target, DemoArmatureLedger::Ptr shared) {
    if (!figure || !init(kCloudName)) return false;
    owner = figure;
    dummy = target;
    ledger = std::move(shared);
    atkTime = 0;
    getAnimation()->setMovementEventCallFunc(
        [this](engine::Armature* a, engine::MovementEventType e, const std::string& m) { armatureCheck(a, e, m); });
    playMovement("chuxian");
    return true;
}

void DemoCloud::playMovement(const std::string& movement) {
    // A movement that playToEnd refuses is reported as complete within this call, so the chain
    // goes on instead of waiting for an event that would not come.
    if (!HeroMovement::playToEnd(this, movement)) armatureCheck(this, engine::MovementEventType::COMPLETE, movement);
}

void DemoCloud::onExit() {
    engine::Armature::onExit();
    owner.reset();
    dummy.reset();
}

void DemoCloud::doAct(float dt) {
    if (!owner || vanishing) return;
    const int step = static_cast<int>(dt * 1000.0f);
    const float interval = owner->getAttackInterval();
    // The time also counts during a strike, so the interval runs from one strike's start to the
    // next. Each step is cut to whole milliseconds: at 60 frames a second it adds 16, and an
    // interval of 1000 takes 63 frames.
    if (static_cast<float>(atkTime) < interval) atkTime += step;
    if (getAnimation()->getCurrentMovementID().find("gongji") != std::string::npos) return;
    if (static_cast<float>(atkTime) >= interval) {
        atkTime = 0;
        playMovement("gongji_b");
    } else if (getAnimation()->getCurrentMovementID() != "daiji") {
        getAnimation()->play("daiji");
    }
}

void DemoCloud::armatureCheck(engine::Armature*, engine::MovementEventType event, const std::string& movement) {
    if (event != engine::MovementEventType::COMPLETE) return;
    if (movement == "chuxian") {
        if (vanishing) return;
        getAnimation()->play("daiji");
        schedule([this](float dt) { doAct(dt); }, kStepKey);
    } else if (movement == "gongji_b") {
        DemoNPC::flinch(dummy.get(), owner ? owner->camp() : 0);
        playMovement("gongji_e");
    } else if (movement == "gongji_e") {
        if (!vanishing) getAnimation()->play("daiji");
    } else if (movement == "xiaoshi") {
        removeThis();
    }
}

void DemoCloud::hiddenCloud() {
    if (vanishing) return;
    vanishing = true;
    unschedule(kStepKey);
    // A vanishing cloud is no longer the cloud over the dummy: a new
    // figure summons its own.
    setTag(-1);
    playMovement("xiaoshi");
}

void DemoCloud::removeThis() {
    // Removal from the parent may drop the last reference, and the members are still used below.
    engine::RefPtr<DemoCloud> keep(this);
    unschedule(kStepKey);
    Tool::removePlayingArmature(this);
    std::string name = kCloudName;
    if (ledger) ledger->releaseIfUnused(name);
    owner.reset();
    dummy.reset();
}
