#pragma once
// A boon the flying immortal drops: it falls onto a lane, lies there until a
// hero takes it and then plays its end and goes. "F_ShenXian_G_<kind>" with
// "b" and "e". Self is the concrete boon, Fighter the concrete fighter;
// Self has
//   float groundOfLane(int lane) const  where a boon falling onto that lane
//                                       lands
//   void landed()                       it lies on the field now (the
//                                       campaign's tutorial hook)
// Definitions in FightSXGoodsCore.ipp.
#include "engine/Armature.h"
#include "engine/ArmatureAnimation.h"
#include "engine/Rect.h"
#include "fight/FighterTypes.h"

template <class Self, class Fighter>
class FightSXGoodsCore : public engine::Armature {
public:
    using Field = typename FighterTypes<Fighter>::Field;
    static constexpr int kFallZ = 118;

    // Null when the kind's animation is not loaded.
    static Self* createGoods(int kind, int isRight);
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
    Field* fightField() const { return field_; }

    int goodsKind = 1;
    int goodsState = 0;  // 0 falling, 1 lying, 2 used
    int isRight = 0;
    engine::Rect goodsRect;

protected:
    FightSXGoodsCore() = default;
    Self& self() { return static_cast<Self&>(*this); }

private:
    bool initSXGoods(int kind, int right);
    void armatureCheck(engine::MovementEventType event, const std::string& name);
    void removeAtEnd();

    Field* field_ = nullptr;
    bool isEnding_ = false;
};
