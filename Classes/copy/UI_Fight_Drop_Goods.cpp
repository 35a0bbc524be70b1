/*
 * Carries a dropped item from the spot where it falls to the top bar as a chain of actions. The
 * kind given at creation picks the picture, the path of the bounce, the target and the worth. Each
 * stage starts the next through a callback at the end of its action sequence, so stopping the
 * item's actions also stops its delivery. Coins finish by reporting their worth to the bar, while
 * the box simply removes itself on arrival.
 */
#include "copy/UI_Fight_Drop_Goods.h"

#include <string>

#include "engine/ActionEase.h"
#include "engine/ActionInstant.h"
#include "engine/ActionInterval.h"
#include "engine/ActionTint.h"
#include "engine/ActionTransform.h"
#include "engine/Animate.h"
#include "engine/AutoreleasePool.h"
#include "engine/Director.h"
#include "engine/Repeat.h"
#include "engine/Sequence.h"
#include "engine/Spawn.h"

#include "copy/UI_Copy.h"
#include "copy/UI_Copy_TopLayer.h"
#include "fight/FightGeometry.h"
#include "tool/AnimatePacker.h"
#include "tool/Singleton.h"
#include "tool/Tool.h"

// The order matters: initGoods reads the kind, the frame id and the drop point that initDrop sets,
// and it is not run when initDrop fails.
UI_Fight_Drop_Goods* UI_Fight_Drop_Goods::createGoods(const engine::Vec2& point, int kind) {
    return engine::createWith<UI_Fight_Drop_Goods>([&](UI_Fight_Drop_Goods& g) {
        if (!g.initDrop(point, kind)) return false;
        g.initGoods();
        return true;
    });
}

UI_Fight_Drop_Goods::~UI_Fight_Drop_Goods() = default;

int UI_Fight_Drop_Goods::worthOf(int kind) { return kind == 1 ? 50 : (kind == 2 ? 20 : 10); }

bool UI_Fight_Drop_Goods::initDrop(const engine::Vec2& point, int kind) {
    dropKind = kind;
    // Kind 8 borrows the pictures of kind 7, but dropKind stays 8, so it still takes its own path
    // in initGoods.
    dropFrameId = kind == 8 ? 7 : kind;
    if (!initWithSpriteFrameName("DropGoods_" + std::to_string(dropFrameId) + "_1.png")) return false;
    // Raises the centre by half the picture's height, so that the item stands on the given point.
    // For a point at y 200 and a picture 40 high, dropPoint.y is 220.
    dropPoint = point + engine::Vec2(0.0f, getContentSize().height / 2);
    setPosition(dropPoint);
    return true;
}

// Chooses the start position and the bounce by kind, and each branch ends in the callback that
// starts the flight. The steps after the branches depend on the position set there.
void UI_Fight_Drop_Goods::initGoods() {
    const auto bonus = engine::CallFunc::create([this] { getBonus(); });
    if (dropKind == 7) {
        Tool::playSoundEffect("f_DropGoods");
        const float a = static_cast<float>(Tool::random(140) + 10);
        const float h = static_cast<float>(Tool::random(80) + 10);
        const float j = static_cast<float>(Tool::random(40) + 5);
        setPosition(dropPoint + engine::Vec2(0.0f, static_cast<float>(Tool::random(100) - 40)));
        const float x = getPositionX();
        const float y = getPositionY();
        // A throw to the left that ends at its starting height, followed by two small hops further
        // on. With a = 100, h = 50 and j = 20 from (400, 200), the control points are (350, 250)
        // and (325, 225), the arc ends at (300, 200) and the hops at (280, 200).
        engine::BezierConfig arc;
        arc.controlPoint_1 = engine::Vec2(x - a / 2, y + h);
        arc.controlPoint_2 = engine::Vec2(x - 3 * a / 4, y + h / 2);
        arc.endPosition = engine::Vec2(x - a, y);
        runAction(engine::Sequence::create(engine::BezierTo::create(0.3f, arc),
                                           engine::JumpTo::create(0.5f, engine::Vec2(x - a - j, y), 15.0f, 2),
                                           engine::DelayTime::create(0.4f), bonus, nullptr));
    } else if (dropKind == 5) {
        // Takes back the half height that initDrop added, so the box starts exactly 50 above the
        // original point. It is thrown to the right and does not hop.
        setPositionY(dropPoint.y - getContentSize().height / 2 + 50.0f);
        const float a = static_cast<float>(Tool::random(60) + 80);
        const float h = static_cast<float>(Tool::random(30) + 50);
        const float x = getPositionX();
        const float y = getPositionY();
        engine::BezierConfig arc;
        arc.controlPoint_1 = engine::Vec2(x + a / 2, y + h);
        arc.controlPoint_2 = engine::Vec2(x + 3 * a / 4, y + h / 2);
        arc.endPosition = engine::Vec2(x + a, y);
        runAction(engine::Sequence::create(engine::BezierTo::create(0.3f, arc), engine::DelayTime::create(0.5f), bonus,
                                           nullptr));
    } else {
        Tool::playSoundEffect("f_DropGoods");
        // The item starts 50 above dropPoint and fades in while it falls, then hops twice to a
        // random spot on either side.
        setPosition(dropPoint + engine::Vec2(0.0f, 50.0f));
        setOpacity(0);
        const engine::Vec2 land = dropPoint + engine::Vec2(static_cast<float>(Tool::random(250) - 125), 0.0f);
        runAction(engine::Sequence::create(
            engine::Spawn::create(engine::FadeTo::create(0.25f, 255), engine::MoveTo::create(0.25f, dropPoint), nullptr),
            engine::JumpTo::create(0.5f, land, 30.0f, 2), engine::DelayTime::create(0.4f), bonus, nullptr));
    }
    const float height = engine::Director::getInstance()->getWinSize().height;
    // The draw order comes from the start height chosen above and is not recomputed here as the
    // item moves.
    setLocalZOrder(FightGeometry::groundZ(height, getPositionY()));
    const std::string name = "DropGoods_" + std::to_string(dropFrameId);
    // The frame loop runs beside the movement as a separate action. Without the animation the item
    // just keeps its first frame.
    if (engine::Animate* frames = Singleton<AnimatePacker>::getInstance()->getAnimate(name.c_str(), false))
        runAction(engine::RepeatForever::create(frames));
    // The box pays no coins, so the money display is left alone for it.
    if (dropKind == 5) return;
    UI_Copy* screen = UI_Copy::getInstance();
    if (screen && screen->topLayer) screen->topLayer->showMoney();
}

void UI_Fight_Drop_Goods::getBonus() {
    UI_Copy* screen = UI_Copy::getInstance();
    UI_Copy_TopLayer* bar = screen ? screen->topLayer : nullptr;
    if (!bar) return;
    if (dropKind == 5) {
        if (!bar->typeIcon) return;
        // The icon's position is relative to the bar, so the bar's own position is added to get a
        // target the item can move to.
        const engine::Vec2 to = bar->getPosition() + bar->typeIcon->getPosition();
        runAction(engine::Sequence::create(
            engine::Spawn::create(engine::ScaleTo::create(0.5f, 0.6f),
                                  engine::EaseSineIn::create(engine::MoveTo::create(0.5f, to)), nullptr),
            engine::CallFuncN::create([this](engine::Node* n) { boxMoveOver(n); }), nullptr));
        return;
    }
    // Any other kind has no target on the bar and stays where it landed.
    if (dropKind != 1 && dropKind != 2 && dropKind != 7 && dropKind != 8) return;
    if (!bar->moneyBg) return;
    const engine::Vec2 to = bar->getPosition() + bar->moneyBg->getPosition() - engine::Vec2(38.0f, 0.0f);
    // Dividing by 600 gives every coin the same average speed whatever the distance: 300 units
    // away takes 0.5 seconds.
    const float seconds = getPosition().distance(to) / 600.0f;
    const int worth = worthOf(dropKind);
    // The callback holds this reference, so the bar stays alive until the coin arrives, even if
    // the screen drops it in the meantime.
    engine::RefPtr<UI_Copy_TopLayer> keepBar(bar);
    runAction(engine::Sequence::create(
        engine::EaseSineOut::create(engine::MoveTo::create(seconds, to)),
        engine::CallFunc::create([this, keepBar, worth] {
            // Keeps the coin alive through the call, in case updateShowMoney removes the item it
            // is handed.
            engine::RefPtr<UI_Fight_Drop_Goods> keep(this);
            keepBar->updateShowMoney(this, worth);
        }), nullptr));
}

void UI_Fight_Drop_Goods::boxMoveOver(engine::Node*) { removeFromParentAndCleanup(true); }
