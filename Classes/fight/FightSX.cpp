#include "fight/FightSX.h"

#include "AutoreleasePool.h"
#include "Layer.h"
#include "PlatformLog.h"

#include "fight/CampaignField.h"
#include "fight/FightRandom.h"
#include "fight/FightSXGoods.h"
#include "fight/FightStageRules.h"

namespace {
const char* kTag = "FightSX";
} // namespace

FightSX* FightSX::createFightShenXian() {
    return engine::createWith<FightSX>([](FightSX& sx) { return sx.initShenXian(); });
}

FightSX::~FightSX() = default;

bool FightSX::initShenXian() {
    if (!init("F_ShenXian")) return false;
    field_ = CampaignField::current();
    if (field_) winSize = field_->getWinSize();
    setVisible(false);
    getAnimation()->setMovementEventCallFunc(
        [this](engine::Armature*, engine::MovementEventType event, const std::string& name) {
            armatureCheck(event, name);
        });
    return true;
}

void FightSX::face(int right) {
    isRight = right;
    setScaleX(right == 1 ? 1.0f : -1.0f);
}

void FightSX::aim() {
    const float left = field_ ? field_->getFightRect().getMinX() : 0.0f;
    toPosx = FightStageRules::dropColumn(left, FightRandom::draw(5));
}

void FightSX::showShenXian(int type) {
    if (sxState == 0) {
        goodsType = type;
        setVisible(true);
        getAnimation()->play("b");
        const engine::Rect box = getBoundingBox();
        const int r = FightRandom::draw(100) + 1;
        if (r > 50) {
            face(1);
            setPositionX(-box.size.width / 2);
        } else {
            face(0);
            setPositionX(winSize.width + box.size.width / 2);
        }
        const float top = (field_ ? field_->getFightRect().getMaxY() : 0.0f) + 50.0f;
        const int span = static_cast<int>(winSize.height - box.size.height - top);
        setPositionY(static_cast<float>(static_cast<int>(static_cast<float>(FightRandom::draw(span)) + top)));
        aim();
        sxState = 1;
        return;
    }
    if (sxState != 3) return;
    goodsType = type;
    getAnimation()->play("b");
    aim();
    const float x = getPositionX();
    if (static_cast<float>(toPosx) <= x && isRight == 1) face(0);
    else if (static_cast<float>(toPosx) >= x && isRight == 0) face(1);
    sxState = 1;
}

void FightSX::checkGoods(float dt) {
    if (sxState == 0 || sxState == 2) return;
    const float step = dt * kSpeed;
    const float half = getBoundingBox().size.width / 2;
    const float x = getPositionX();
    if (isRight == 1) {
        if (sxState == 1 && x >= static_cast<float>(toPosx) - kGoodsDis) {
            sxState = 2;
            giveGoods();
            return;
        }
        setPositionX(x + step);
        if (getPositionX() >= winSize.width + half) {
            sxState = 0;
            setVisible(false);
        }
        return;
    }
    if (sxState == 1 && x <= static_cast<float>(toPosx) + kGoodsDis) {
        sxState = 2;
        giveGoods();
        return;
    }
    setPositionX(x - step);
    if (getPositionX() <= -half) {
        sxState = 0;
        setVisible(false);
    }
}

void FightSX::giveGoods() {
    if (!field_ || field_->getSXGoodsList().size() > 1) {
        sxState = 3;
        return;
    }
    getAnimation()->play("e");
    const int kind = FightStageRules::goodsKind(goodsType, FightRandom::draw(100) + 1);
    if (FightSXGoods* goods = FightSXGoods::createGoods(kind, isRight)) {
        goods->setPosition(getPosition());
        if (engine::Layer* ui = field_->getUILayer()) ui->addChild(goods, FightSXGoods::kFallZ);
        goods->initGoods();
        field_->getSXGoodsList().emplace_back(goods);
    }
    if (getAnimation()->getCurrentMovementID() != "e") {
        PLOG_W(kTag, "the immortal has no drop movement; he flies on");
        dropped();
    }
}

void FightSX::dropped() {
    sxState = 3;
    getAnimation()->play("b");
}

void FightSX::armatureCheck(engine::MovementEventType event, const std::string& name) {
    if (name != "e" || sxState != 2) return;
    if (event == engine::MovementEventType::COMPLETE || event == engine::MovementEventType::LOOP_COMPLETE) dropped();
}
