// Member definitions of FightSXGoodsCore; included by the concrete boon's .cpp.
#include <string>

#include "engine/ActionInstant.h"
#include "engine/ActionTransform.h"
#include "engine/AutoreleasePool.h"
#include "engine/Layer.h"
#include "log/PlatformLog.h"
#include "engine/Sequence.h"
#include "engine/Spawn.h"

#include "fight/FightRandom.h"
#include "fight/FightSXGoodsCore.h"
#include "tool/Tool.h"

namespace fightsxgoods {
inline constexpr const char* kTag = "FightSXGoods";
} // namespace fightsxgoods

template <class Self, class Fighter>
Self* FightSXGoodsCore<Self, Fighter>::createGoods(int kind, int isRight) {
    return engine::createWith<Self>([&](Self& g) { return g.initSXGoods(kind, isRight); });
}

template <class Self, class Fighter>
bool FightSXGoodsCore<Self, Fighter>::initSXGoods(int kind, int right) {
    if (!init("F_ShenXian_G_" + std::to_string(kind))) return false;
    goodsKind = kind;
    isRight = right;
    goodsState = 0;
    field_ = Fighter::currentField();
    getAnimation()->setMovementEventCallFunc(
        [this](engine::Armature*, engine::MovementEventType event, const std::string& name) {
            armatureCheck(event, name);
        });
    return true;
}

template <class Self, class Fighter>
void FightSXGoodsCore<Self, Fighter>::initGoods() {
    getAnimation()->play("b");
    const int lane = FightRandom::draw(3);
    const float g = static_cast<float>(static_cast<int>(self().groundOfLane(lane)));
    const float d = isRight == 0 ? -50.0f : 50.0f;
    const float x = getPositionX();
    const float y = getPositionY();
    engine::BezierConfig path;
    path.controlPoint_1 = engine::Vec2(x + d, 2.0f * y + 50.0f);
    path.controlPoint_2 = engine::Vec2(x + d, y - (y - g) / 2.0f);
    path.endPosition = engine::Vec2(x + d, g);
    setScale(0.2f);
    runAction(engine::Sequence::create(
        engine::Spawn::create(engine::ScaleTo::create(1.0f, 1.0f), engine::BezierTo::create(1.0f, path), nullptr),
        engine::CallFunc::create([this] { updateGoodsState(); }), nullptr));
}

template <class Self, class Fighter>
void FightSXGoodsCore<Self, Fighter>::updateGoodsState() {
    const float x = getPositionX();
    const float y = getPositionY();
    goodsRect = engine::Rect(x - 27.5f, y + 25.0f, 55.0f, 55.0f);
    engine::RefPtr<Self> keep(&self());
    engine::Layer* fightLayer = field_ ? field_->getFightLayer() : nullptr;
    if (fightLayer) {
        const float h = field_->getWinSize().height;
        removeFromParentAndCleanup(false);
        fightLayer->addChild(this, static_cast<int>(h - y + 1.0f) * 10);
    }
    goodsState = 1;
    self().landed();
}

template <class Self, class Fighter>
bool FightSXGoodsCore<Self, Fighter>::checkGoods(float) { return goodsState != 2; }

template <class Self, class Fighter>
void FightSXGoodsCore<Self, Fighter>::take() {
    goodsState = 2;
    getAnimation()->play("e");
    if (getAnimation()->getCurrentMovementID() != "e") {
        PLOG_W(fightsxgoods::kTag, "goods without their end; removed at once");
        removeAtEnd();
    }
}

template <class Self, class Fighter>
void FightSXGoodsCore<Self, Fighter>::armatureCheck(engine::MovementEventType event, const std::string& name) {
    if (name != "e") return;
    if (event == engine::MovementEventType::LOOP_COMPLETE) getAnimation()->stop();
    else if (event != engine::MovementEventType::COMPLETE) return;
    goodsState = 2;
    removeAtEnd();
}

template <class Self, class Fighter>
void FightSXGoodsCore<Self, Fighter>::removeAtEnd() {
    if (isEnding_) return;
    isEnding_ = true;
    Tool::removePlayingArmature(this);
}
