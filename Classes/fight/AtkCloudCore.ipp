// Member definitions of AtkCloudCore; included by the concrete class's .cpp.
#include "engine/AutoreleasePool.h"
#include "engine/Director.h"
#include "data/GameGlobal.h"
#include "fight/AtkCloudCore.h"
#include "fight/FighterCodes.h"
#include "tool/Tool.h"

namespace atkcloud {

// The cloud waits for every movement but the idle one to end.
inline bool awaited(const std::string& name) { return name != "daiji"; }

inline bool has(engine::ArmatureAnimation* animation, const std::string& name) {
    return animation->hasMovement(name);
}

} // namespace atkcloud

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
            // A movement it waits for that loops counts as ended at its first loop.
            if (event == engine::MovementEventType::LOOP_COMPLETE && atkcloud::awaited(name)) {
                getAnimation()->stop();
                armatureCheck(name);
            } else if (event == engine::MovementEventType::COMPLETE) {
                armatureCheck(name);
            }
        });
    return true;
}

template <class Self, class Fighter>
void AtkCloudCore<Self, Fighter>::playMovement(const std::string& name) {
    getAnimation()->play(name);  // the engine names a missing one
    if (!atkcloud::has(getAnimation(), name) && atkcloud::awaited(name)) armatureCheck(name);
}

template <class Self, class Fighter>
void AtkCloudCore<Self, Fighter>::showCloud() {
    if (!holder_) return;
    ownerNPC.reset(holder_);
    setPosition(holder_->getPosition());
    playMovement("chuxian");
}

template <class Self, class Fighter>
void AtkCloudCore<Self, Fighter>::hiddenCloud() {
    ownerNPC.reset();
    atkTarget.reset();
    playMovement("xiaoshi");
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
engine::Rect AtkCloudCore<Self, Fighter>::getAtkRect() const {
    return engine::Rect(getPositionX() - 50.0f, getPositionY(), 100.0f, 10.0f);
}

template <class Self, class Fighter>
bool AtkCloudCore<Self, Fighter>::canBeStruck(Fighter* u) const {
    return u->dealState == FighterLife::kAlive && u->isInFight && !u->isJump && !u->isJN &&
           u->getBodyRaidRect().intersectsRect(getAtkRect());
}

template <class Self, class Fighter>
Fighter* AtkCloudCore<Self, Fighter>::getActRaidTarget() const {
    Fighter* owner = ownerNPC.get();
    if (!Fighter::checkLive(owner)) return nullptr;
    for (const auto& u : owner->getTargetArray(false)) {
        if (canBeStruck(u.get())) return u.get();
    }
    return nullptr;
}

template <class Self, class Fighter>
void AtkCloudCore<Self, Fighter>::doAtk(float dt) {
    engine::RefPtr<Fighter> owner = ownerNPC;
    if (!owner) return;
    const int ms = static_cast<int>(dt * 1000.0f);
    const int gs = owner->getGS();
    if (atkTime < gs) atkTime += ms;
    const std::string& current = getAnimation()->getCurrentMovementID();
    if (current.find("daiji") == std::string::npos) return;  // busy
    if (atkTime >= gs) {
        if (atkState == 0) {
            atkTarget.reset(Fighter::getRandomNPC(owner->getTargetArray(false)));
            if (atkTarget) {
                atkState = 2;
                playMovement("xiaoshi");  // vanishes to come back over the target
            }
        } else if (atkState == 2) {
            if (Fighter* t = getActRaidTarget()) {
                atkTarget.reset(t);
                playMovement("gongji_b");
            } else {
                searchTime += ms;
                if (searchTime >= 800) {
                    searchTime = 0;
                    atkState = 0;
                }
            }
        }
    }
    if (atkTime < gs && getAnimation()->getCurrentMovementID() != "daiji") getAnimation()->play("daiji");
}

template <class Self, class Fighter>
void AtkCloudCore<Self, Fighter>::strike() {
    engine::RefPtr<Fighter> owner = ownerNPC;
    if (!Fighter::checkLive(owner.get())) return;
    Tool::playSoundEffect(owner->npcInfo.se, 2);
    const auto opponents = owner->getTargetArray(false);
    for (const auto& u : opponents) {
        if (!canBeStruck(u.get())) continue;
        // The defender's own facing: a block passive never parries a cloud.
        if (u->reduceHp(owner->getAP(), owner->getIgnoreDef(), u->isRight, owner->checkBJ(),
                        owner->getWindowShock(0), true, true, 0.0f, 1, nullptr))
            owner->addNQ(ATK_DEAL_NPC_ADD_NQ_NUM);
        u->setBuff(owner.get(), true, 1);
    }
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
    engine::RefPtr<Self> keep(static_cast<Self*>(this));
    if (name == "chuxian") {
        playMovement(Fighter::checkLive(atkTarget.get()) ? "gongji_b" : "daiji");
    } else if (name == "xiaoshi") {
        if (!ownerNPC) {
            removeThis();
            return;
        }
        atkTime = 0;
        if (Fighter::checkLive(atkTarget.get())) setPosition(atkTarget->getPosition());
        playMovement("chuxian");
    } else if (name == "gongji_b") {
        strike();
        playMovement("gongji_e");
    } else if (name == "gongji_e") {
        atkTime = 0;
        atkState = 2;
        searchTime = 0;
        getAnimation()->play("daiji");
        if (ownerNPC) ownerNPC->addNQ(ATK_NPC_ADD_NQ_NUM);
    }
}
