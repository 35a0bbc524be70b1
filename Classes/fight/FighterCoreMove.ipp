// Walking, jumps, facing, depth, opacity and the rectangles of FighterCore.
// A part of FighterCore.ipp.
#include <cmath>

#include "engine/ActionInstant.h"
#include "engine/ActionTransform.h"
#include "engine/Director.h"
#include "engine/Sequence.h"

#include "data/GameGlobal.h"
#include "fight/FightBuffRules.h"
#include "fight/FightGeometry.h"
#include "fight/FightMoveRules.h"
#include "fight/FighterCodes.h"
#include "fight/FighterCore.h"
#include "fight/FighterCoreDetail.h"
#include "fight/FighterRules.h"
#include "tool/Tool.h"


template <class Self>
bool FighterCore<Self>::moveToTarget(engine::Vec2 target, engine::Vec2 face, float dt) {
    const float speed = getNowSP();
    if (siteId != -1) {
        homeSiteId = siteId;
        siteId = -1;
    }
    if (field_) target = FightMoveRules::clampInto(target, field_->getFightRect());
    const FightMoveRules::Step step = FightMoveRules::walkStep(getPosition(), target, speed, dt);
    setThisPosition(step.position, face);
    return step.arrived;
}

template <class Self>
void FighterCore<Self>::setThisPosition(engine::Vec2 pos, engine::Vec2 face) {
    checkChangeDirection(face);
    setPosition(pos);
    const float h = field_ ? field_->getWinSize().height : engine::Director::getInstance()->getWinSize().height;
    setNPCZOrder(FightGeometry::groundZ(h, pos.y));
}

template <class Self>
void FighterCore<Self>::checkChangeDirection(engine::Vec2 p) {
    const float x = getPositionX();
    bool changed = false;
    if (p.x > x && isRight == 0) {
        isRight = 1;
        changed = true;
    } else if (p.x < x && isRight == 1) {
        isRight = 0;
        changed = true;
    }
    if (!changed) return;
    changeDirection(npcArmature);
    if (hsArmature) changeDirection(hsArmature);
}

template <class Self>
void FighterCore<Self>::changeDirection(engine::Node* node) const {
    if (!node) return;
    const float s = FighterRules::bodyScale(npcInfo.isBoss != 0, npcInfo.isElite != 0);
    if (isRight == 1) node->setScale(s, s);
    else node->setScale(-s, s);
}

template <class Self>
float FighterCore<Self>::getNowSP() const {
    return armatureID == FighterMove::kWalk ? getSP() : 2.0f * getSP();
}

template <class Self>
bool FighterCore<Self>::checkCanMove() {
    if (buffState & FightBuffRules::kRooted) {
        setNPCArmatureID(FighterMove::kIdle, 0);
        return false;
    }
    return true;
}

template <class Self>
bool FighterCore<Self>::choAction(engine::Vec2 point, int nearID, int farID) {
    if (armatureID == nearID || armatureID == farID) return false;
    const bool far = FightMoveRules::choosesFar(npcType, Tool::getToPointDistance(getPosition(), point));
    setNPCArmatureID(far ? farID : nearID, 0);
    return far;
}

template <class Self>
void FighterCore<Self>::jump(int siteIdx) {
    SiteT* site = field_ ? field_->getFightSite(siteIdx) : nullptr;
    if (!site) {
        setNPCArmatureID(FighterMove::kIdle, 0);
        jumpSiteId = -1;
        isJump = false;
        return;
    }
    jumpToward(site->standPoint, getSP() * 6.0f);
}

template <class Self>
void FighterCore<Self>::jumpToPoint(engine::Vec2 point, float speedFactor) {
    const float h = field_ ? field_->getWinSize().height : engine::Director::getInstance()->getWinSize().height;
    setLocalZOrder(static_cast<int>((h + 1000.0f) * 10.0f));
    jumpToward(point, getSP() * speedFactor);
}

template <class Self>
void FighterCore<Self>::jumpToward(engine::Vec2 to, float speed) {
    const engine::Vec2 from = getPosition();
    const FightMoveRules::JumpCurve curve = FightMoveRules::jumpCurve(from, to, npcInfo.npc->jump_h);
    jumpPoint = to;
    const float duration = speed > 0.0f ? from.distance(to) / speed : 0.0f;
    engine::BezierConfig config;
    config.controlPoint_1 = curve.control1;
    config.controlPoint_2 = curve.control2;
    config.endPosition = curve.end;
    runAction(engine::Sequence::create(engine::BezierTo::create(duration, config),
                                       engine::CallFunc::create([this] { jumpJiangLuo(); }), nullptr));
    setNPCArmatureID(FighterMove::kJump, 0);
}

template <class Self>
void FighterCore<Self>::jumpJiangLuo() {
    setNPCArmatureID(FighterMove::kLanding, 0);
}

template <class Self>
void FighterCore<Self>::setOpa(int opacity) {
    for (engine::Node* child : getChildren()) setOpa(child, opacity);
}

template <class Self>
void FighterCore<Self>::setOpa(engine::Node* node, int opacity) {
    node->setOpacity(static_cast<uint8_t>(opacity));
    for (engine::Node* child : node->getChildren()) setOpa(child, opacity);
}

template <class Self>
void FighterCore<Self>::setNPCZOrder(int z) {
    if (getLocalZOrder() != z) setLocalZOrder(z);
}

template <class Self>
engine::Rect FighterCore<Self>::getRaidRect(int mode) const {
    return FightMoveRules::raidRect(getPosition(), fightercore::raidOf(npcInfo), mode, isRight == 1);
}

template <class Self>
engine::Rect FighterCore<Self>::getBodyRaidRect() const {
    return FightMoveRules::bodyRect(getPosition(), fightercore::raidOf(npcInfo));
}

template <class Self>
engine::Rect FighterCore<Self>::getTouchBodyRaidRect() const {
    return FightMoveRules::touchRect(getPosition(), bodyWidth, bodyHeight);
}

template <class Self>
engine::Rect FighterCore<Self>::getNPCDefLongRangeRaidRect(int dir) const {
    return FightMoveRules::projectileTargetRect(getPosition(), fightercore::raidOf(npcInfo), dir);
}

template <class Self>
bool FighterCore<Self>::isArcRectCollides(engine::Vec2 centre, float radius, engine::Rect rect) {
    return FightMoveRules::arcRectCollides(centre, radius, rect);
}
