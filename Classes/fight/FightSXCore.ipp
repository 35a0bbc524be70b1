// Member definitions of FightSXCore; included by the concrete immortal's .cpp.
#include "engine/AutoreleasePool.h"
#include "engine/Layer.h"
#include "log/PlatformLog.h"

#include "fight/FightRandom.h"
#include "fight/FightSXCore.h"
#include "fight/FightStageRules.h"

namespace fightsx {
inline constexpr const char* kTag = "FightSX";
} // namespace fightsx

template <class Self, class Fighter>
Self* FightSXCore<Self, Fighter>::createFightShenXian() {
    return engine::createWith<Self>([](Self& sx) { return sx.initShenXian(); });
}

template <class Self, class Fighter>
bool FightSXCore<Self, Fighter>::initShenXian() {
    if (!init("F_ShenXian")) return false;
    field_ = Fighter::currentField();
    if (field_) winSize = field_->getWinSize();
    setVisible(false);
    getAnimation()->setMovementEventCallFunc(
        [this](engine::Armature*, engine::MovementEventType event, const std::string& name) {
            armatureCheck(event, name);
        });
    return true;
}

template <class Self, class Fighter>
void FightSXCore<Self, Fighter>::face(int right) {
    isRight = right;
    setScaleX(right == 1 ? 1.0f : -1.0f);
}

template <class Self, class Fighter>
void FightSXCore<Self, Fighter>::aim() {
    const float left = field_ ? field_->getFightRect().getMinX() : 0.0f;
    toPosx = FightStageRules::dropColumn(left, FightRandom::draw(5));
}

template <class Self, class Fighter>
void FightSXCore<Self, Fighter>::showShenXian(int type) {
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

template <class Self, class Fighter>
void FightSXCore<Self, Fighter>::checkGoods(float dt) {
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

template <class Self, class Fighter>
void FightSXCore<Self, Fighter>::giveGoods() {
    if (!field_ || self().goodsOnField().size() > 1) {
        sxState = 3;
        return;
    }
    getAnimation()->play("e");
    const int kind = self().boonKind(goodsType);
    if (GoodsT* goods = GoodsT::createGoods(kind, isRight)) {
        goods->setPosition(getPosition());
        if (engine::Layer* ui = field_->getUILayer()) ui->addChild(goods, GoodsT::kFallZ);
        goods->initGoods();
        self().goodsOnField().emplace_back(goods);
    }
    if (getAnimation()->getCurrentMovementID() != "e") {
        PLOG_W(fightsx::kTag, "the immortal has no drop movement; he flies on");
        dropped();
    }
}

template <class Self, class Fighter>
void FightSXCore<Self, Fighter>::dropped() {
    sxState = 3;
    getAnimation()->play("b");
}

template <class Self, class Fighter>
void FightSXCore<Self, Fighter>::armatureCheck(engine::MovementEventType event, const std::string& name) {
    if (name != "e" || sxState != 2) return;
    if (event == engine::MovementEventType::COMPLETE || event == engine::MovementEventType::LOOP_COMPLETE) dropped();
}
