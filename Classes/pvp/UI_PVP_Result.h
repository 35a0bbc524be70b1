#pragma once
// The PVP result layer (least form): the result frame with the outcome's
// figure ("P_F_Win" or "P_F_Lose") and the tap that leads back through the
// door curtain (mode 3) to a new lobby. The rank change, the rewards and
// the spent fight come with the full result.
#include "endless/ModeResultFrame.h"

namespace engine {
class Armature;
class FactoryAccess;
}

class UI_PVP_Result : public ModeResultFrame {
public:
    static constexpr int kBurstZ = 3;

    static UI_PVP_Result* createCopyResult();
    const char* typeName() const override { return "UI_PVP_Result"; }

    void initBG();
    // The fight's outcome, the rank gained and the opponent's row.
    void initResult(bool win, int rankGain, int opponentIdx);
    void showBG(engine::Node* layer) override;
    void leaveResult() override;
    void closeResult();

    int rankGain = 0;
    int opponentIdx = 0;
    engine::Armature* outcomeArm = nullptr;  // child while shown

private:
    friend class engine::FactoryAccess;
    UI_PVP_Result() = default;
};
