#pragma once
// A timed effect one fighter puts on another, shown as the animation
// "Fight_Buff_<n>" on the target. Self is the concrete buff class, Fighter
// the concrete fighter. Definitions in BuffCore.ipp.
#include "engine/Colors.h"
#include "engine/RefPtr.h"
#include "fight/FightBuffRules.h"
#include "fight/FightEffectCore.h"
#include "fight/FighterTypes.h"

template <class Self, class Fighter>
class BuffCore : public FightEffectCore<Fighter> {
public:
    // Null when "Fight_Buff_<armID>" is not loaded.
    static Self* createBuff(Fighter* caster, int armID, int buffType, int poolType, bool isAutoRemove);
    const char* typeName() const override { return "Buff"; }

    // Starts (or restarts) it on a target: the caster and the target are
    // held while it runs, its tint goes on the target's body and its
    // picture plays.
    void initBuff(Fighter* target);
    // One frame of the buff; false on the frame it has ended by its time.
    bool checkBuff(int& dtMs);
    // Ends the buff: with isFade it hides and goes 0.1 s later; without,
    // it stays for its caller. Releases caster and target.
    void destoryBuff(bool isFade);
    // Releases caster and target without playing or giving anything back
    // (a battle that ends).
    void endQuietly();
    void armatureCheck(const std::string& name);

    int buffType = 0;
    engine::RefPtr<Fighter> ownerNPC;
    engine::RefPtr<Fighter> defNPC;
    int buffTime = 0;
    int maxBuffTime = 0;
    int dhTime = 0;
    int dhMaxTime = 0;
    float buffValue = 0.0f;
    float buffValue2 = 0.0f;
    float ignoreDef = 0.0f;
    engine::Color3B color = engine::Color3B(0, 0, 0);
    int runState = 1;  // 1 running, 2 ended with its fade, 3 ended silently

protected:
    BuffCore() = default;
    bool initBuffCore(Fighter* caster, int armID, int kind, int pool, bool autoRemove);

private:
    // A kind the battle's rules give no effect (kind 115 without
    // kHasBuff115) lasts nothing and changes nothing.
    bool acts() const { return buffType != 115 || FighterTypes<Fighter>::Rules::kHasBuff115; }
    void applyChange(Fighter* target);
    void giveBack(Fighter* target);
    void tick();

    // What the start changed on the target, given back exactly at the end.
    FightBuffRules::Change given_;
};
