#pragma once
// The live figure of the hero codex's attack preview: a node that holds a
// campaign fighter made by the battle engine's own creation (body, weapon
// look, melee effect, record) and runs that body by the preview's own cycle
// instead of a battle, with its own members (none of the fighter's steps
// runs): it enters its
// stage (a hero leaps in, an enemy walks in), comes up to the codex's
// training dummy and attacks it in a loop with its own movements,
// projectiles, attack cloud and one-shot effects. Nothing is damaged or
// counted: the dummy only flinches. The codex shares its animation ledger
// with the figure and its pieces.
#include <string>

#include "engine/RefPtr.h"
#include "fight/FightNPC.h"
#include "hero/DemoArmatureLedger.h"

namespace engine {
class Armature;
enum class MovementEventType;
}
class DemoCloud;

class DemoNPC : public engine::Node {
public:
    // Ends the long-range phase at once.
    static constexpr int kVolleysDone = 10;
    // A charge type's interval while its cloud is not up.
    static constexpr int kChargeMs = 8000;

    // A new figure of that fighter attacking that dummy, or null when its
    // body cannot be made. The caller places and adds it.
    static DemoNPC* createDemoNPC(const FIGHT_NPC_INFO* fighter, engine::Armature* dummy,
                                  DemoArmatureLedger::Ptr ledger);
    ~DemoNPC() override;
    const char* typeName() const override { return "DemoNPC"; }
    // Leaving the running scene lets go of the cloud and the dummy.
    void onExit() override;

    // kind 0 leaps in to the firing line, 1 leaps out and vanishes.
    void jump(int kind);
    void nowJump(int kind);
    // The act step runs every frame from now on.
    void beginAct();
    void doAct(float dt);
    // Makes the figure go on its next act step outside an attack.
    void setLeave(bool leave) { isLeave = leave; }
    bool getLeave() const { return isLeave; }
    void removeThis();

    // Plays movement id (numbered variants of 13 to 16 with n); the same id
    // again does nothing. A movement the figure waits for that its body
    // lacks ends on the next frame.
    void setNPCArmatureID(int id, int n);
    void armatureCheck(engine::Armature* armature, engine::MovementEventType event, const std::string& movement);
    void atkArmatureCheck(engine::Armature* armature, engine::MovementEventType event, const std::string& movement);
    void FightOnceDHArmatureCheck(engine::Armature* armature, engine::MovementEventType event,
                                  const std::string& movement);
    // The special attack at the end of a "l_gongji_b".
    void pushTSAtk();
    // The dummy's hit movement for a blow from that camp.
    static void flinch(engine::Armature* dummy, int camp);

    // ---- state for tests and the cloud
    float getAttackInterval() const { return attackInterval; }
    // The interval the act step counts to now.
    int currentInterval() const;
    int getAtkTime() const { return atkTime; }
    int getComboIdx() const { return comboIdx; }
    // The fighter the figure is made of, and its record.
    FightNPC* fighter() const { return fighter_; }
    const FIGHT_NPC_INFO& info() const { return fighter_->npcInfo; }
    int getVolleys() const { return volleyCount; }
    bool isCloudUp() const { return cloudUp; }
    int getJumpKind() const { return jumpKind; }
    int getMovement() const { return armatureID; }
    const std::string& getMovementName() const { return movementName; }
    engine::Armature* getDummy() const { return dummy.get(); }
    engine::Armature* getBody() const { return fighter_->npcArmature; }
    DemoCloud* getCloud() const { return cloud.get(); }
    int camp() const;

private:
    friend class engine::FactoryAccess;
    DemoNPC() = default;

    bool initDemo(const FIGHT_NPC_INFO& shown, engine::Armature* dummy, DemoArmatureLedger::Ptr ledger);
    engine::Armature* body() const { return fighter_->npcArmature; }
    void initAtkArm();
    void initPro();
    bool inReach() const;
    bool isChargeType() const;
    void startAttackOrIdle(bool& walk);
    void comboStepEnded(const std::string& movement);
    void landed();
    void summonCloud();
    void fireProjectile();
    void playOnceEffect();
    // A movement the figure waits for that cannot end is delivered as ended.
    void deliverLater(const std::string& movement);

    FightNPC* fighter_ = nullptr;  // child
    int comboIdx = 0;
    int atkTime = 0;
    int armatureID = -1;
    float attackInterval = 0.0f;
    float walkSpeed = 0.0f;
    engine::RefPtr<engine::Armature> dummy;
    DemoArmatureLedger::Ptr ledger;
    engine::RefPtr<DemoCloud> cloud;
    engine::Size winSize;
    float startX = 0.0f;
    bool isLeave = false;
    int jumpKind = -1;
    int volleyCount = 0;
    bool cloudUp = false;
    bool removed = false;
    std::string movementName;
};
