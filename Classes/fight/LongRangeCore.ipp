// Member definitions of LongRangeCore; included by the concrete class's .cpp.
#include "AutoreleasePool.h"
#include "fight/LongRangeCore.h"
#include "tool/Tool.h"

template <class Self, class Fighter>
Self* LongRangeCore<Self, Fighter>::createLongRange(Fighter* owner, int poolType, bool isAutoRemove) {
    return engine::createWith<Self>(
        [&](Self& l) { return l.initLongRangeCore(owner, poolType, isAutoRemove); });
}

template <class Self, class Fighter>
bool LongRangeCore<Self, Fighter>::initLongRangeCore(Fighter* owner, int pool, bool autoRemove) {
    if (!owner) return false;
    const FIGHT_NPC_INFO& info = owner->npcInfo;
    const FIGHT_ATK_INFO* record = pool == 2 ? info.bs : info.atk;
    if (!record) return false;
    int pid = record->pid;
    if (pool == 1) pid = info.tx_info ? info.tx_info->pid : 0;
    if (!this->initEffect("Atk_" + std::to_string(pid), owner, pool, autoRemove)) return false;
    atkInfo = *record;
    ownerType = owner->npcType;
    this->isOver = true;
    this->onMovementComplete([this](const std::string& name) { armatureCheck(name); });
    return true;
}

template <class Self, class Fighter>
void LongRangeCore<Self, Fighter>::removeThis() {
    isRemove = true;
    ownerNPC.reset();
    this->isOver = true;
    atkNPCMap.clear();
    isHit = false;
    Tool::removePlayingArmature(this, [this] { this->removeCallBack(); });
}

template <class Self, class Fighter>
void LongRangeCore<Self, Fighter>::endQuietly() {
    ownerNPC.reset();
    atkNPCMap.clear();
    isAtkOver = true;
    this->isOver = true;
}

template <class Self, class Fighter>
void LongRangeCore<Self, Fighter>::armatureCheck(const std::string& name) {
    if (name == "e") removeThis();
}
