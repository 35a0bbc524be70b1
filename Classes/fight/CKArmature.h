#pragma once
// An animated decoration of a chapter's battlefield ("CK_A_<pid>"): after a
// wait of stime + random(ranstime) ms it plays one of its anum movements,
// and waits again when that movement completes.
#include <string>

namespace engine {
class FactoryAccess;
}

#include "engine/Armature.h"
#include "engine/ArmatureAnimation.h"
#include "data/GameRecords.h"

class CKArmature : public engine::Armature {
public:
    // Null when the animation is not loaded.
    static CKArmature* createCKArmature(const CK_ARMATURE& row);
    ~CKArmature() override;
    const char* typeName() const override { return "CKArmature"; }

    void beginArmature();
    void randomArmature(float elapsed);
    void armatureCheck(engine::Armature* armature, engine::MovementEventType event, const std::string& name);

    // The table row it was made from (game data).
    CK_ARMATURE ckArmInfo;

private:
    bool initCK(const CK_ARMATURE& row);

private:
    friend class engine::FactoryAccess;
    CKArmature() = default;
};
