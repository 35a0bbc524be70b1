#include "fight/FightSXGoods.h"

#include <string>

#include "ActionInstant.h"
#include "ActionTransform.h"
#include "AutoreleasePool.h"
#include "Layer.h"
#include "PlatformLog.h"
#include "Sequence.h"
#include "Spawn.h"

#include "fight/CampaignField.h"
#include "fight/FightDoor.h"
#include "fight/FightRandom.h"
#include "fight/FightStageRules.h"
#include "tool/Tool.h"

namespace {
const char* kTag = "FightSXGoods";
} // namespace

FightSXGoods* FightSXGoods::createGoods(int kind, int isRight) {
    return engine::createWith<FightSXGoods>([&](FightSXGoods& g) { return g.initSXGoods(kind, isRight); });
}

FightSXGoods::~FightSXGoods() = default;

bool FightSXGoods::initSXGoods(int kind, int right) {
    if (!init("F_ShenXian_G_" + std::to_string(kind))) return false;
    goodsKind = kind;
    isRight = right;
    goodsState = 0;
    field_ = CampaignField::current();
    getAnimation()->setMovementEventCallFunc(
        [this](engine::Armature*, engine::MovementEventType event, const std::string& name) {
            armatureCheck(event, name);
        });
    return true;
}

void FightSXGoods::initGoods() {
    getAnimation()->play("b");
    const int lane = FightRandom::draw(3);
    float ground = field_ ? field_->getFightRect().getMinY() : 0.0f;
    if (FightDoor* door = field_ ? field_->getFightDoor(lane) : nullptr) ground = door->doorRect.getMinY();
    const float g = static_cast<float>(static_cast<int>(ground));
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

void FightSXGoods::updateGoodsState() {
    const float x = getPositionX();
    const float y = getPositionY();
    goodsRect = engine::Rect(x - 27.5f, y + 25.0f, 55.0f, 55.0f);
    engine::RefPtr<FightSXGoods> keep(this);
    engine::Layer* fightLayer = field_ ? field_->getFightLayer() : nullptr;
    if (fightLayer) {
        const float h = field_->getWinSize().height;
        removeFromParentAndCleanup(false);
        fightLayer->addChild(this, static_cast<int>(h - y + 1.0f) * 10);
    }
    goodsState = 1;
    if (field_) field_->checkHelp(12);
}

bool FightSXGoods::checkGoods(float) { return goodsState != 2; }

void FightSXGoods::take() {
    goodsState = 2;
    getAnimation()->play("e");
    if (getAnimation()->getCurrentMovementID() != "e") {
        PLOG_W(kTag, "goods without their end; removed at once");
        removeAtEnd();
    }
}

void FightSXGoods::armatureCheck(engine::MovementEventType event, const std::string& name) {
    if (name != "e") return;
    if (event == engine::MovementEventType::LOOP_COMPLETE) getAnimation()->stop();
    else if (event != engine::MovementEventType::COMPLETE) return;
    goodsState = 2;
    removeAtEnd();
}

void FightSXGoods::removeAtEnd() {
    if (isEnding_) return;
    isEnding_ = true;
    Tool::removePlayingArmature(this);
}
