#include "fight/FightTouchTS.h"

#include "AutoreleasePool.h"

#include "fight/FightNPC.h"

FightTouchTS* FightTouchTS::createFightTouchTS() {
    return engine::createWith<FightTouchTS>([](FightTouchTS& t) { return t.initTouchTS(); });
}

FightTouchTS::~FightTouchTS() = default;

bool FightTouchTS::initTouchTS() {
    if (!init("RWXuanDing")) return false;
    setVisible(false);
    getAnimation()->setMovementEventCallFunc(
        [this](engine::Armature*, engine::MovementEventType event, const std::string& name) {
            if (event == engine::MovementEventType::COMPLETE && name == "b") getAnimation()->play("e");
        });
    return true;
}

void FightTouchTS::pushNode(FightNPC* unit) {
    if (!unit || touchNPC == unit) return;
    removeNode(false);
    touchNPC.reset(unit);
    if (!isVisible()) setVisible(true);
    isFollow = true;
    getAnimation()->play("b");
}

void FightTouchTS::removeNode(bool hide) {
    touchNPC.reset();
    isFollow = false;
    if (hide) setVisible(false);
}

void FightTouchTS::checkFollow(float) {
    if (!isFollow) return;
    if (FightNPC::checkLive(touchNPC.get())) setPosition(touchNPC->getPosition());
    else removeNode(true);
}
