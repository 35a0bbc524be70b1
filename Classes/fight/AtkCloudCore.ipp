// Member definitions of AtkCloudCore; included by the concrete class's .cpp.
#include "AutoreleasePool.h"
#include "Director.h"
#include "fight/AtkCloudCore.h"
#include "tool/Tool.h"

template <class Self, class Fighter>
Self* AtkCloudCore<Self, Fighter>::createAtkCloud(Fighter* owner) {
    return engine::createWith<Self>([&](Self& c) { return c.initCloud(owner); });
}

template <class Self, class Fighter>
bool AtkCloudCore<Self, Fighter>::initCloud(Fighter* owner) {
    if (!owner || !init("Atk_Cloud")) return false;
    holder_ = owner;
    atkTime = 0;
    atkState = 2;
    searchTime = 0;
    const float h = engine::Director::getInstance()->getWinSize().height;
    setLocalZOrder(static_cast<int>((h + 1.0f) * 10.0f));
    getAnimation()->setMovementEventCallFunc(
        [this](engine::Armature*, engine::MovementEventType event, const std::string& name) {
            if (event == engine::MovementEventType::COMPLETE) armatureCheck(name);
        });
    return true;
}

template <class Self, class Fighter>
void AtkCloudCore<Self, Fighter>::showCloud() {
    if (!holder_) return;
    ownerNPC.reset(holder_);
    setPosition(holder_->getPosition());
    getAnimation()->play("chuxian");
}

template <class Self, class Fighter>
void AtkCloudCore<Self, Fighter>::hiddenCloud() {
    ownerNPC.reset();
    atkTarget.reset();
    getAnimation()->play("xiaoshi");
}

template <class Self, class Fighter>
void AtkCloudCore<Self, Fighter>::endQuietly() {
    ownerNPC.reset();
    atkTarget.reset();
    retain();
    stopAllActions();
    removeFromParentAndCleanup(false);
    release();
}

template <class Self, class Fighter>
void AtkCloudCore<Self, Fighter>::doAtk(float) {
    // The cloud's strikes come with the cloud rules; until then it stays
    // where it came out.
}

template <class Self, class Fighter>
void AtkCloudCore<Self, Fighter>::removeThis() {
    Tool::removePlayingArmature(this, [this] { removeCallBack(); });
}

template <class Self, class Fighter>
void AtkCloudCore<Self, Fighter>::removeCallBack() {
    // Kept scheduled: the cloud can come out again.
    retain();
    stopAllActions();
    removeFromParentAndCleanup(false);
    release();
}

template <class Self, class Fighter>
void AtkCloudCore<Self, Fighter>::armatureCheck(const std::string& name) {
    // Strikes and reappearances belong to the combat rules; a cloud sent
    // away by its owner's end removes itself when it has vanished.
    if (name == "xiaoshi" && !ownerNPC) removeThis();
}
