// Member definitions of FightTouchTSCore; included by the concrete mark's .cpp.
#include "engine/AutoreleasePool.h"

#include "fight/FightTouchTSCore.h"

template <class Self, class Fighter>
Self* FightTouchTSCore<Self, Fighter>::createFightTouchTS() {
    return engine::createWith<Self>([](Self& t) { return t.initTouchTS(); });
}

template <class Self, class Fighter>
bool FightTouchTSCore<Self, Fighter>::initTouchTS() {
    if (!init("RWXuanDing")) return false;
    setVisible(false);
    getAnimation()->setMovementEventCallFunc(
        [this](engine::Armature*, engine::MovementEventType event, const std::string& name) {
            if (event == engine::MovementEventType::COMPLETE && name == "b") getAnimation()->play("e");
        });
    return true;
}

template <class Self, class Fighter>
void FightTouchTSCore<Self, Fighter>::pushNode(Fighter* unit) {
    if (!unit || touchNPC == unit) return;
    removeNode(false);
    touchNPC.reset(unit);
    if (!isVisible()) setVisible(true);
    isFollow = true;
    getAnimation()->play("b");
}

template <class Self, class Fighter>
void FightTouchTSCore<Self, Fighter>::removeNode(bool hide) {
    touchNPC.reset();
    isFollow = false;
    if (hide) setVisible(false);
}

template <class Self, class Fighter>
void FightTouchTSCore<Self, Fighter>::checkFollow(float) {
    if (!isFollow) return;
    if (Fighter::checkLive(touchNPC.get())) setPosition(touchNPC->getPosition());
    else removeNode(true);
}
