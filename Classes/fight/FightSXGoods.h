#pragma once
// A goods item the flying immortal drops: it falls onto a lane, lies there
// until a hero takes it (full HP, full rage or five premium currency) and
// then plays its end and goes. "F_ShenXian_G_<kind>" with "b" and "e".
#include "Armature.h"
#include "ArmatureAnimation.h"
#include "Rect.h"

namespace engine {
class FactoryAccess;
}
class CampaignField;

class FightSXGoods : public engine::Armature {
public:
    static constexpr int kFallZ = 118;

    // Null when the kind's animation is not loaded.
    static FightSXGoods* createGoods(int kind, int isRight);
    ~FightSXGoods() override;
    const char* typeName() const override { return "FightSXGoods"; }

    // Starts the fall towards a random lane's ground.
    void initGoods();
    // Landed: it can be taken from now on.
    void updateGoodsState();
    // False once the item is used: the frame driver forgets it.
    bool checkGoods(float dt);
    // A hero takes it: used, and its end plays.
    void take();
    void leaveField() { field_ = nullptr; }

    int goodsKind = 1;
    int goodsState = 0;  // 0 falling, 1 lying, 2 used
    int isRight = 0;
    engine::Rect goodsRect;

private:
    bool initSXGoods(int kind, int right);
    void armatureCheck(engine::MovementEventType event, const std::string& name);
    void removeAtEnd();

    CampaignField* field_ = nullptr;
    bool isEnding_ = false;

    friend class engine::FactoryAccess;
    FightSXGoods() = default;
};
