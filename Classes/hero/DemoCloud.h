#pragma once
// The attack cloud of a charge type in the codex's preview: appears over the
// dummy ("chuxian"), strikes it every attack interval of its owner figure
// and vanishes ("xiaoshi") when the figure goes. It holds its owner, so the
// figure it reads lives as long as the cloud.
#include <string>

#include "engine/Armature.h"
#include "engine/ArmatureAnimation.h"
#include "engine/RefPtr.h"
#include "hero/DemoArmatureLedger.h"

class DemoNPC;

class DemoCloud : public engine::Armature {
public:
    // The tag of a cloud over the dummy (taken off while it vanishes).
    static constexpr int kTag = 510;

    // Null when "Atk_Cloud" is not loaded.
    static DemoCloud* createDemoCloud(DemoNPC* owner, engine::Armature* dummy, DemoArmatureLedger::Ptr ledger);
    const char* typeName() const override { return "DemoCloud"; }
    // Leaving the running scene lets go of the owner and the dummy.
    void onExit() override;

    void doAct(float dt);
    void hiddenCloud();
    void armatureCheck(engine::Armature* armature, engine::MovementEventType event, const std::string& movement);

    int getAtkTime() const { return atkTime; }
    bool isVanishing() const { return vanishing; }

protected:
    friend class engine::FactoryAccess;
    DemoCloud() = default;

private:
    bool initCloud(DemoNPC* owner, engine::Armature* dummy, DemoArmatureLedger::Ptr ledger);
    // Plays a movement; one that cannot end ends at once.
    void playMovement(const std::string& movement);
    void removeThis();

    int atkTime = 0;
    bool vanishing = false;
    engine::RefPtr<DemoNPC> owner;
    engine::RefPtr<engine::Armature> dummy;
    DemoArmatureLedger::Ptr ledger;
};
