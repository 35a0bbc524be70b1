#pragma once
// A one-shot effect: the animation "Atk_<n>" played once on a fighter,
// which heals it, gives it rage or damages it at the end of its first
// movement. Self is the concrete class, Fighter the concrete fighter.
// Definitions in FightOnceDHCore.ipp.
#include <string>

#include "engine/RefPtr.h"
#include "fight/FightEffectCore.h"

template <class Self, class Fighter>
class FightOnceDHCore : public FightEffectCore<Fighter> {
public:
    // Null when the named animation is not loaded.
    static Self* createFightOnceDH(Fighter* caster, const std::string& name, int dhType, int poolType,
                                   bool isAutoRemove);
    const char* typeName() const override { return "FightOnceDH"; }

    // Starts it on a target with its amount: it acts when "b" ends.
    void initOnceDH(Fighter* target, int value);
    // The heal, rage or damage, then the caster's buff roll; an amount of 0
    // or an unknown kind does nothing.
    void atkBegan();
    void armatureCheck(const std::string& name);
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
    // Plays a movement; without it, what its end does happens at once.
    void playOrEnd(const std::string& name);
    bool initOnceDHCore(Fighter* caster, const std::string& name, int kind, int pool, bool autoRemove);
};
