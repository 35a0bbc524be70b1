// Member definitions of FightLineCore; included by the concrete line's .cpp.
#include "engine/AutoreleasePool.h"
#include "engine/Sprite.h"

#include "fight/FightGeometry.h"
#include "fight/FightLineCore.h"

template <class Self, class Fighter>
Self* FightLineCore<Self, Fighter>::createFightLine() {
    return engine::createWith<Self>([](Self& l) { return l.initLine(); });
}

template <class Self, class Fighter>
bool FightLineCore<Self, Fighter>::initLine() {
    if (!Node::init()) return false;
    line_ = engine::Sprite::create("DUV_QOV_RPG/PNG/F_Line.png");
    if (!line_) return false;
    line_->setAnchorPoint(engine::Vec2(0.0f, 0.5f));
    line_->setVisible(false);
    addChild(line_);
    return true;
}

template <class Self, class Fighter>
void FightLineCore<Self, Fighter>::initLine(Fighter* unit, const engine::Vec2& touchPoint) {
    lineNPC.reset(unit);
    if (!unit) return;
    lastPoint = beginNPCPoint = unit->getPosition();
    line_->setPosition(beginNPCPoint);
    line_->setScaleX(0.0f);
    beginTouchPoint = touchPoint;
}

template <class Self, class Fighter>
void FightLineCore<Self, Fighter>::updatePoint(const engine::Vec2& point) {
    if (!lineNPC) return;
    const engine::Vec2 unit = lineNPC->getPosition();
    if (!line_->isVisible() && (point != beginTouchPoint || unit != beginNPCPoint)) line_->setVisible(true);
    const FightGeometry::LinePose pose = FightGeometry::dragLine(unit, point, line_->getContentSize().width);
    line_->setRotation(pose.rotation);
    line_->setScaleX(pose.scaleX);
    line_->setPosition(unit);
    lastPoint = point;
}

template <class Self, class Fighter>
void FightLineCore<Self, Fighter>::closeLine() {
    lineNPC.reset();
    line_->setVisible(false);
}
