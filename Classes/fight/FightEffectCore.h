#pragma once
// What the pooled effect animations of a fighter share: the pool they
// belong to, whether they are in use or finished, and their removal. The
// pool's fighter is a back link its destructor clears, so it never dangles.
#include <string>
#include <vector>

#include "engine/Armature.h"
#include "engine/ArmatureAnimation.h"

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

    // Off its parent and free for reuse. Its own per-frame update stays
    // scheduled (a clean-up would end it), so a reused effect plays again.
    void removeCallBack() {
        retain();
        stopAllActions();
        removeFromParentAndCleanup(false);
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
    // Completed movements only; a movement of `awaited` that loops is
    // stopped and taken as completed at the end of its first loop.
    template <class Handler>
    void onMovementComplete(Handler handler, std::vector<std::string> awaited = {}) {
        getAnimation()->setMovementEventCallFunc(
            [this, handler, awaited](engine::Armature*, engine::MovementEventType event, const std::string& name) {
                if (event == engine::MovementEventType::LOOP_COMPLETE) {
                    bool waited = false;
                    for (const std::string& a : awaited) waited = waited || a == name;
                    if (!waited) return;
                    getAnimation()->stop();
                } else if (event != engine::MovementEventType::COMPLETE) {
                    return;
                }
                handler(name);
            });
    }

    Fighter* poolOwner_ = nullptr;
};
