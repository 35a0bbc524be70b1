/*
 * Animates one bonus drop from its fall to its arrival at a counter. createGoods() makes the
 * sprite and initGoods() queues the fall, the bounce and a short rest, after which getBonus()
 * flies it to the counter's icon. On arrival the login-bonus screen is told through dropArrived()
 * and the drop removes itself. The frame animation runs beside these moves.
 */
#include "shop/UI_LB_Drop_Goods.h"

#include "engine/ActionEase.h"
#include "engine/ActionInstant.h"
#include "engine/ActionInterval.h"
#include "engine/ActionTransform.h"
#include "engine/Animate.h"
#include "engine/AutoreleasePool.h"
#include "engine/Director.h"
#include "engine/Repeat.h"
#include "engine/Sequence.h"
#include "data/TextFormat.h"
#include "shop/Scene_Login_Bonus.h"
#include "tool/AnimatePacker.h"
#include "tool/Singleton.h"
#include "tool/Tool.h"

namespace {

// Fall, bounce and rest add up to 1.4 seconds before getBonus() starts.
constexpr float kFallSeconds = 0.5f;
constexpr float kBounceSeconds = 0.5f;
constexpr float kBounceHeight = 15.0f;
constexpr int kBounces = 2;
constexpr float kRestSeconds = 0.4f;
constexpr float kFlightSpeed = 600.0f;  // design units per second
constexpr float kPremiumScale = 0.75f;

} // namespace

UI_LB_Drop_Goods* UI_LB_Drop_Goods::createGoods(int kind) {
    const std::string frame = TextFormat::format("DropGoods_%i_1.png", {kind});
    UI_LB_Drop_Goods* drop = engine::createWith<UI_LB_Drop_Goods>([&](UI_LB_Drop_Goods& d) {
        if (!d.initWithSpriteFrameName(frame)) return false;
        d.kind = kind;
        d.animationId = kind;
        return true;
    });
    // Done after creation because the start and ground positions need the sprite's height from its
    // frame.
    if (drop) drop->initGoods();
    return drop;
}

UI_LB_Drop_Goods::~UI_LB_Drop_Goods() = default;

void UI_LB_Drop_Goods::initGoods() {
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    const float h = getContentSize().height;
    const int side = Tool::random(2);
    const float x = static_cast<float>(Tool::random(static_cast<int>(win.width)));
    setPosition(x, win.height + h / 2);
    if (kind == kPremium) {
        // The negative x scale mirrors the picture as well as shrinking it.
        setScaleX(-kPremiumScale);
        setScaleY(kPremiumScale);
    }
    const engine::Vec2 ground(x, h / 2);
    float dx = static_cast<float>(Tool::random(120) + 60);
    // The bounce carries the drop sideways: a draw of 40 gives 100 to the right, or to the left
    // when side is 0.
    if (side == 0) dx = -dx;
    // Lower ground means a higher z, so shorter drops are drawn in front: in a window 640 high, a
    // drop 40 high lands at y = 20 and gets z 620.
    setLocalZOrder(static_cast<int>(win.height - ground.y));
    runAction(engine::Sequence::create(
        engine::MoveTo::create(kFallSeconds, ground),
        engine::JumpTo::create(kBounceSeconds, engine::Vec2(ground.x + dx, ground.y), kBounceHeight, kBounces),
        engine::DelayTime::create(kRestSeconds), engine::CallFunc::create([this] { getBonus(); }), nullptr));
    const std::string name = TextFormat::format("DropGoods_%i", {animationId});
    if (engine::Animate* frames = Singleton<AnimatePacker>::getInstance()->getAnimate(name.c_str(), false))
        runAction(engine::RepeatForever::create(frames));
}

void UI_LB_Drop_Goods::getBonus() {
    Scene_Login_Bonus* screen = Scene_Login_Bonus::getInstance();
    if (!screen) return;
    engine::Sprite* icon = screen->getCounterIcon(kind);
    if (!icon || !getParent()) return;  // a drop of another kind stays where it landed
    // MoveTo works in the parent's coordinates, so the icon's position goes through world space
    // into those.
    const engine::Vec2 target = getParent()->convertToNodeSpace(icon->convertToWorldSpaceAR(engine::Vec2(0, 0)));
    // The time follows the distance to keep the speed constant: 300 units take half a second.
    const float seconds = Tool::getToPointDistance(getPosition(), target) / kFlightSpeed;
    const int flown = kind;
    runAction(engine::Sequence::create(engine::EaseSineOut::create(engine::MoveTo::create(seconds, target)),
                                       engine::CallFunc::create([flown] {
                                           // Looked up again on arrival, because the screen may
                                           // have closed during the flight.
                                           if (Scene_Login_Bonus* s = Scene_Login_Bonus::getInstance())
                                               s->dropArrived(flown);
                                       }),
                                       engine::RemoveSelf::create(true), nullptr));
}
