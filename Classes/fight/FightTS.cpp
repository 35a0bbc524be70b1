/*
 * Drives a lock-on marker that opens, loops and disappears by itself. pushNode aims it and
 * restarts the countdown, and checkFollow, run per frame, moves it along and ends it. The target
 * is held by reference, so it stays valid until removeNode.
 */
#include "fight/FightTS.h"

#include "engine/AutoreleasePool.h"

#include "tool/Tool.h"

FightTS* FightTS::createFightTS(const std::string& name) {
    return engine::createWith<FightTS>([&](FightTS& t) { return t.initTS(name); });
}

FightTS::~FightTS() = default;

bool FightTS::initTS(const std::string& name) {
    if (!init(name)) return false;
    setVisible(false);
    // Without this hand-over the marker would stop after its opening, since the loop starts only
    // when "b" completes.
    getAnimation()->setMovementEventCallFunc(
        [this](engine::Armature*, engine::MovementEventType event, const std::string& movement) {
            if (event == engine::MovementEventType::COMPLETE && movement == "b") getAnimation()->play("e");
        });
    return true;
}

void FightTS::show(const engine::Vec2& point, engine::Node* node) {
    const bool wasVisible = isVisible();
    if (!wasVisible) {
        setVisible(true);
        getAnimation()->play("b");
    }
    // The sound is skipped only when the marker is already visible on this same node.
    if (!(wasVisible && node == lastNode.get())) {
        lastNode.reset(node);
        Tool::playSoundEffect("f_LockNPC");
    }
    setPosition(point);
}

void FightTS::hidden() {
    if (!isVisible()) return;
    setVisible(false);
    getAnimation()->stop();
}

void FightTS::pushNode(engine::Node* node) {
    if (!node) return;
    if (node != tsNode.get()) {
        removeNode();
        tsNode.reset(node);
        show(node->getPosition(), node);
    }
    tsTime = 0;
    isFollow = true;
}

void FightTS::removeNode() { tsNode.reset(); }

void FightTS::checkFollow(float dt) {
    // Fractions of a millisecond are dropped each frame: 16.7 counts as 16, so 32 such frames
    // reach 500.
    tsTime = static_cast<int>(static_cast<float>(tsTime) + dt * 1000.0f);
    if (tsNode) setPosition(tsNode->getPosition());
    if (tsTime >= 500) {
        tsTime = 0;
        isFollow = false;
        hidden();
        removeNode();
    }
}
