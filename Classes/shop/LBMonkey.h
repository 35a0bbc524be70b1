#pragma once
// The monkey that carries one login-bonus prize: after its delay it drops
// onto its aimed slot from above the screen, hops to its prize slot when it
// landed on a neighbour, cheers, waits for the other monkeys of the shot and
// leaves with a hop to just below the screen's centre. It changes no saved
// state. A missing or looping movement it waits for makes it go on at once.
#include <string>

#include "engine/Armature.h"
#include "engine/Size.h"
#include "engine/Vec2.h"

namespace engine {
enum class MovementEventType;
}

class LBMonkey : public engine::Armature {
public:
    static constexpr int kCreated = 0;
    static constexpr int kActing = 1;
    static constexpr int kCheering = 2;
    static constexpr int kFinished = -1;

    // A new monkey of "DL_Monkey" that starts acting at once; null when the
    // animation cannot be built.
    static LBMonkey* createLBMonkey(int delayMs, int aimedSlot, int prizeSlot);
    ~LBMonkey() override;
    const char* typeName() const override { return "LBMonkey"; }

    void doAct();
    void moveToTarget();
    void zbJump();
    void jumpJiangLuo();
    // The exit hop (once).
    void jumpToRemove();
    void jumpToRemoveJiangLuo();
    void armatureCheck(engine::Armature* armature, engine::MovementEventType type, const std::string& movement);

    int getState() const { return state; }
    void setState(int value) { state = value; }
    bool isHopping() const { return hopping; }
    bool isLeaving() const { return leaving; }
    int getAimedSlot() const { return aimedSlot; }
    int getPrizeSlot() const { return prizeSlot; }
    int getDelay() const { return delayMs; }
    const engine::Vec2& getHopStart() const { return hopStart; }
    const engine::Vec2& getHopTarget() const { return hopTarget; }
    float getStartScale() const { return startScale; }
    float getEndScale() const { return endScale; }
    // The scale of a hopping monkey for its vertical progress (the screen
    // calls it every frame); a level hop keeps its scale.
    void scaleByHop();

private:
    friend class engine::FactoryAccess;
    LBMonkey() = default;
    bool initMonkey(int delay, int aimed, int prize);
    // The point of a slot on the screen.
    engine::Vec2 slotPoint(int slot) const;
    float slotScale(int slot) const;
    void cheer();
    void cheered();
    // A hop along a cubic curve raised by `raise`, then done.
    void hopTo(const engine::Vec2& target, float seconds, float raise, void (LBMonkey::*done)());

    engine::Size winSize;
    int state = kCreated;
    bool hopping = false;
    bool leaving = false;
    engine::Vec2 hopStart;
    engine::Vec2 hopTarget;
    float startScale = 1.0f;
    float endScale = 1.0f;
    int delayMs = 0;
    int aimedSlot = 0;
    int prizeSlot = 0;
};
