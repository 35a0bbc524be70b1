/*
 * Counts the completed runs of an armature's first movement to choose between replaying it and
 * hiding the node. Creation connects the armature's movement events to check(), appear() starts
 * the first run, and check() restarts it until playNum runs are done.
 */
#include "tool/MakeNumArmature.h"

#include "engine/Armature.h"
#include "engine/AutoreleasePool.h"

MakeNumArmature* MakeNumArmature::createMakeNumArmature(std::string name, int playNum) {
    return engine::createWith<MakeNumArmature>(
        [&](MakeNumArmature& node) { return node.initNumArmature(name, playNum); });
}

bool MakeNumArmature::initNumArmature(const std::string& name, int plays) {
    if (!init()) return false;
    armature = engine::Armature::create(name);
    if (!armature) return false;
    armName = name;
    playNum = plays;
    playCount = 0;
    // The node takes the animation's size so that it is placed like it.
    setContentSize(armature->getContentSize());
    setAnchorPoint(armature->getAnchorPoint());
    armature->setPosition(armature->getAnchorPointInPoints());
    addChild(armature);
    armature->getAnimation()->setMovementEventCallFunc(
        [this](engine::Armature* a, engine::MovementEventType type, const std::string& movement) {
            check(a, type, movement);
        });
    setVisible(false);
    return true;
}

void MakeNumArmature::appear() {
    // A call while the node is visible restarts no movement; it zeroes the count, so the run in
    // progress counts as the first again.
    if (isVisible()) {
        playCount = 0;
        return;
    }
    setVisible(true);
    armature->getAnimation()->playWithIndex(0);
}

void MakeNumArmature::check(engine::Armature*, engine::MovementEventType movementType, const std::string&) {
    if (movementType != engine::MovementEventType::COMPLETE) return;
    playCount += 1;
    // With playNum 3, completions 1 and 2 replay the movement and completion 3 hides the node.
    if (playCount < playNum) {
        armature->getAnimation()->playWithIndex(0);
    } else {
        playCount = 0;
        setVisible(false);
    }
}
