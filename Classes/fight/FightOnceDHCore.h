#pragma once
// A one-shot effect: the animation "Atk_<n>" played once on a fighter,
// which heals it, gives it rage or damages it at the end of its first
// movement. Self is the concrete class, Fighter the concrete fighter.
// Definitions in FightOnceDHCore.ipp.
#include <string>

#include "RefPtr.h"
#include "fight/FightEffectCore.h"

template <class Self, class Fighter>
class FightOnceDHCore : public FightEffectCore<Fighter> {
public:
    // Null when the named animation is not loaded.
    static Self* createFightOnceDH(Fighter* caster, const std::string& name, int dhType, int poolType,
                                   bool isAutoRemove);
    const char* typeName() const override { return "FightOnceDH"; }

    // Hides it, releases caster and target and removes it 0.1 s later.
    void removeThis();
    // Releases caster and target without playing anything (a battle that ends).
    void endQuietly();

    engine::RefPtr<Fighter> ownerNPC;
    engine::RefPtr<Fighter> defNPC;
    int dhType = 0;
    int dhValue = 0;

protected:
    FightOnceDHCore() = default;
    bool initOnceDHCore(Fighter* caster, const std::string& name, int kind, int pool, bool autoRemove);
};
