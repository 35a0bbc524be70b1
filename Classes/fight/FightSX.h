#pragma once
// The flying immortal: he crosses the field above the lanes, stops over a
// column, drops a goods item and flies on. "F_ShenXian" with "b" (flying)
// and "e" (dropping); made once per battle on stages with his rules.
#include "Armature.h"
#include "ArmatureAnimation.h"
#include "Size.h"

namespace engine {
class FactoryAccess;
}
class CampaignField;

class FightSX : public engine::Armature {
public:
    static constexpr float kGoodsDis = 50.0f;  // fightShenXianGoodsDis
    static constexpr float kSpeed = 120.0f;

    // Null when the animation is not loaded.
    static FightSX* createFightShenXian();
    ~FightSX() override;
    const char* typeName() const override { return "FightSX"; }

    // A flight with goods of a rule type (2, 10, 11, 12); re-aims a leaving
    // immortal, ignored while he flies to his column or drops.
    void showShenXian(int type);
    void checkGoods(float dt);
    void giveGoods();
    void leaveField() { field_ = nullptr; }

    int sxState = 0;  // 0 idle, 1 flying to the column, 2 dropping, 3 leaving
    int isRight = 0;
    int toPosx = 0;
    int goodsType = 0;
    engine::Size winSize;

private:
    bool initShenXian();
    void armatureCheck(engine::MovementEventType event, const std::string& name);
    void face(int right);
    void aim();
    void dropped();

    CampaignField* field_ = nullptr;

    friend class engine::FactoryAccess;
    FightSX() = default;
};
