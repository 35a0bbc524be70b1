#include "fight/FightLine.h"

#include "AutoreleasePool.h"
#include "Sprite.h"

#include "fight/FightGeometry.h"
#include "fight/FightNPC.h"

FightLine* FightLine::createFightLine() {
    return engine::createWith<FightLine>([](FightLine& l) { return l.initLine(); });
}

FightLine::~FightLine() = default;

bool FightLine::initLine() {
    if (!Node::init()) return false;
    line_ = engine::Sprite::create("DUV_QOV_RPG/PNG/F_Line.png");
    if (!line_) return false;
    line_->setAnchorPoint(engine::Vec2(0.0f, 0.5f));
    line_->setVisible(false);
    addChild(line_);
    return true;
}

void FightLine::initLine(FightNPC* unit, const engine::Vec2& touchPoint) {
    lineNPC.reset(unit);
    if (!unit) return;
    lastPoint = beginNPCPoint = unit->getPosition();
    line_->setPosition(beginNPCPoint);
    line_->setScaleX(0.0f);
    beginTouchPoint = touchPoint;
}

void FightLine::updatePoint(const engine::Vec2& point) {
    if (!lineNPC) return;
    const engine::Vec2 unit = lineNPC->getPosition();
    if (!line_->isVisible() && (point != beginTouchPoint || unit != beginNPCPoint)) line_->setVisible(true);
    const FightGeometry::LinePose pose = FightGeometry::dragLine(unit, point, line_->getContentSize().width);
    line_->setRotation(pose.rotation);
    line_->setScaleX(pose.scaleX);
    line_->setPosition(unit);
    lastPoint = point;
}

void FightLine::closeLine() {
    lineNPC.reset();
    line_->setVisible(false);
}
