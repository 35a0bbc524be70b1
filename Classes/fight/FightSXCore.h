#pragma once
// The flying immortal: he crosses the field above the lanes, stops over a
// column, drops a boon and flies on. "F_ShenXian" with "b" (flying) and "e"
// (dropping); made once per battle where his rules are. Self is the concrete
// immortal, Fighter the concrete fighter; Self has
//   std::vector<RefPtr<Goods>>& goodsOnField()  the screen's boons on the
//                                       field (he drops none when two lie)
//   int boonKind(int type)              the kind of the boon he drops for
//                                       a rule type (2, 10, 11, 12)
// Definitions in FightSXCore.ipp.
#include <vector>

#include "engine/Armature.h"
#include "engine/ArmatureAnimation.h"
#include "engine/RefPtr.h"
#include "engine/Size.h"
#include "fight/FighterTypes.h"

template <class Self, class Fighter>
class FightSXCore : public engine::Armature {
public:
    using Field = typename FighterTypes<Fighter>::Field;
    using GoodsT = typename FighterTypes<Fighter>::Goods;
    static constexpr float kGoodsDis = 50.0f;  // fightShenXianGoodsDis
    static constexpr float kSpeed = 120.0f;

    // Null when the animation is not loaded.
    static Self* createFightShenXian();
    const char* typeName() const override { return "FightSX"; }

    // A flight with a boon of a rule type (2, 10, 11, 12); re-aims a leaving
    // immortal, ignored while he flies to his column or drops.
    void showShenXian(int type);
    void checkGoods(float dt);
    void giveGoods();
    void leaveField() { field_ = nullptr; }
    Field* fightField() const { return field_; }

    int sxState = 0;  // 0 idle, 1 flying to the column, 2 dropping, 3 leaving
    int isRight = 0;
    int toPosx = 0;
    int goodsType = 0;
    engine::Size winSize;

protected:
    FightSXCore() = default;
    Self& self() { return static_cast<Self&>(*this); }

private:
    bool initShenXian();
    void armatureCheck(engine::MovementEventType event, const std::string& name);
    void face(int right);
    void aim();
    void dropped();

    Field* field_ = nullptr;
};
