#pragma once
// What the pooled effect animations of a fighter share: the pool they
// belong to, whether they are in use or finished, and their removal. The
// pool's fighter is a back link its destructor clears, so it never dangles.
#include <string>

#include "Armature.h"
#include "ArmatureAnimation.h"

template <class Fighter>
class FightEffectCore : public engine::Armature {
public:
    bool isUse = false;
    bool isOver = true;
    bool isAutoRemove = false;
    int poolType = 0;  // 0 normal attack, 1 passive skill, 2 special skill

    // The fighter whose pool holds this effect; null once it is gone.
    Fighter* poolOwner() const { return poolOwner_; }
    void forgetPoolOwner() { poolOwner_ = nullptr; }

    // Off its parent and free for reuse.
    void removeCallBack() {
        retain();
        removeFromParentAndCleanup(true);
        isUse = false;
        release();
    }

protected:
    FightEffectCore() = default;
    bool initEffect(const std::string& name, Fighter* owner, int pool, bool autoRemove) {
        if (!init(name)) return false;
        poolOwner_ = owner;
        poolType = pool;
        isAutoRemove = autoRemove;
        return true;
    }
    // Completed movements only.
    template <class Handler>
    void onMovementComplete(Handler handler) {
        getAnimation()->setMovementEventCallFunc(
            [this, handler](engine::Armature*, engine::MovementEventType event, const std::string& name) {
                if (event == engine::MovementEventType::COMPLETE) handler(name);
            });
    }

    Fighter* poolOwner_ = nullptr;
};
