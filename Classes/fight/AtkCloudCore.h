#pragma once
// The attack cloud of a charge unit: the animation "Atk_Cloud", held by its
// owner from creation and sent onto the field at its first ranged attack.
// It holds a counted reference to its owner only while it is out, so an
// owner that goes before the cloud came out is freed with it. Self is the
// concrete class, Fighter the concrete fighter. Definitions in
// AtkCloudCore.ipp.
#include <string>

#include "engine/Armature.h"
#include "engine/ArmatureAnimation.h"
#include "engine/Rect.h"
#include "engine/RefPtr.h"

template <class Self, class Fighter>
class AtkCloudCore : public engine::Armature {
public:
    // Null when "Atk_Cloud" is not loaded.
    static Self* createAtkCloud(Fighter* owner);
    const char* typeName() const override { return "AtkCloud"; }

    // Out at the owner's position: the owner is retained from now on.
    void showCloud();
    // Releases the owner and vanishes; removes itself when that ends.
    void hiddenCloud();
    // Releases the owner and leaves the field at once (a battle that ends).
    void endQuietly();
    // The owner drives the cloud every frame while it is out.
    void doAtk(float dt);
    // The strike rectangle under the cloud.
    engine::Rect getAtkRect() const;
    // The first opponent of a live owner standing under the cloud, or null.
    Fighter* getActRaidTarget() const;
    void removeThis();
    void removeCallBack();
    void armatureCheck(const std::string& name);
    bool isOut() const { return ownerNPC != nullptr; }

    // The fighter that holds this cloud; its destructor clears the link.
    Fighter* holder() const { return holder_; }
    void forgetHolder() { holder_ = nullptr; }

    engine::RefPtr<Fighter> ownerNPC;
    int atkState = 2;
    engine::RefPtr<Fighter> atkTarget;
    int searchTime = 0;
    int atkTime = 0;

protected:
    AtkCloudCore() = default;
    bool initCloud(Fighter* owner);

private:
    // Plays a movement; one the cloud lacks ends at once.
    void playMovement(const std::string& name);
    void strike();
    bool canBeStruck(Fighter* unit) const;

    Fighter* holder_ = nullptr;
};
