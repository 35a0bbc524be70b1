// Member definitions of FightOnceDHCore; included by the concrete class's .cpp.
#include "AutoreleasePool.h"
#include "fight/FightOnceDHCore.h"
#include "tool/Tool.h"

template <class Self, class Fighter>
Self* FightOnceDHCore<Self, Fighter>::createFightOnceDH(Fighter* caster, const std::string& name, int dhType,
                                                        int poolType, bool isAutoRemove) {
    return engine::createWith<Self>(
        [&](Self& e) { return e.initOnceDHCore(caster, name, dhType, poolType, isAutoRemove); });
}

template <class Self, class Fighter>
bool FightOnceDHCore<Self, Fighter>::initOnceDHCore(Fighter* caster, const std::string& name, int kind, int pool,
                                                    bool autoRemove) {
    if (!this->initEffect(name, caster, pool, autoRemove)) return false;
    dhType = kind;
    dhValue = 0;
    this->isUse = false;
    this->isOver = true;
    this->onMovementComplete([this](const std::string& movement) {
        // The effect of "b" belongs to the combat rules; "e" ends it.
        if (movement == "e") removeThis();
    });
    return true;
}

template <class Self, class Fighter>
void FightOnceDHCore<Self, Fighter>::removeThis() {
    this->setVisible(false);
    ownerNPC.reset();
    defNPC.reset();
    this->isOver = true;
    Tool::removePlayingArmature(this, [this] { this->removeCallBack(); });
}

template <class Self, class Fighter>
void FightOnceDHCore<Self, Fighter>::endQuietly() {
    ownerNPC.reset();
    defNPC.reset();
    this->isOver = true;
}
