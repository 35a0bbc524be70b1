/*
 * Builds one reward piece as a sprite and drives it with a chain of timed actions. createGoods
 * gives it a picture before initGoods runs, because the start, landing and draw order are all
 * worked out from the picture's height. The chain ends in getBonus, which sends a coin or premium
 * piece to its counter and removes it. No balance changes here.
 */
#include "shop/UI_VideoAD_Drop.h"

#include <cmath>

#include "engine/ActionEase.h"
#include "engine/ActionInstant.h"
#include "engine/ActionInterval.h"
#include "engine/ActionTransform.h"
#include "engine/Animate.h"
#include "engine/AutoreleasePool.h"
#include "engine/Director.h"
#include "engine/Repeat.h"
#include "engine/Sequence.h"
#include "engine/SpriteFrameCache.h"
#include "data/TextFormat.h"
#include "tool/AnimatePacker.h"
#include "tool/Singleton.h"
#include "tool/Tool.h"

UI_VideoAD_Drop* UI_VideoAD_Drop::createGoods(int kind) {
    const std::string frame = TextFormat::format("DropGoods_%i_1.png", {kind});
    if (!engine::SpriteFrameCache::getInstance()->hasSpriteFrame(frame)) return nullptr;
    UI_VideoAD_Drop* piece = engine::createWith<UI_VideoAD_Drop>([&](UI_VideoAD_Drop& p) {
        if (!p.initWithSpriteFrameName(frame)) return false;
        p.kind = kind;
        p.animationId = kind;
        return true;
    });
    if (piece) piece->initGoods();
    return piece;
}

void UI_VideoAD_Drop::initGoods() {
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    const float s = getContentSize().height;
    const int direction = Tool::random(2);
    const float x = static_cast<float>(Tool::random(static_cast<int>(win.width)));
    setPosition(x, win.height + s / 2);
    // A coin is drawn at three quarters of its size, and the negative x scale mirrors it.
    if (kind == kCoin) setScale(-0.75f, 0.75f);
    float d = static_cast<float>(60 + Tool::random(120));
    if (direction == 0) d = -d;
    const engine::Vec2 landed(x, s / 2);
    // Shorter pieces get a higher order and are drawn over taller ones: in a 640-high window a
    // 40-high piece gets 620 and an 80-high one 600.
    setLocalZOrder(static_cast<int>(win.height - s / 2));
    // getBonus starts 1.4 seconds after the drop: 0.5 falling, 0.5 bouncing sideways and 0.4 lying
    // still.
    runAction(engine::Sequence::create(engine::MoveTo::create(0.5f, landed),
                                       engine::JumpTo::create(0.5f, landed + engine::Vec2(d, 0), 15, 2),
                                       engine::DelayTime::create(0.4f), engine::CallFunc::create([this] { getBonus(); }),
                                       nullptr));
    // The frame animation runs beside the movement; without one the piece moves as a still
    // picture.
    const std::string name = TextFormat::format("DropGoods_%i", {animationId});
    if (engine::Animate* frames = Singleton<AnimatePacker>::getInstance()->getAnimate(name.c_str(), false))
        runAction(engine::RepeatForever::create(frames));
}

void UI_VideoAD_Drop::getBonus() {
    if (kind != kCoin && kind != kPremium) return;
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    const engine::Vec2 target = kind == kCoin ? engine::Vec2(win.width - 150, win.height - 30)
                                              : engine::Vec2(win.width - 325, win.height - 30);
    // The time grows with the distance, so pieces average 600 points a second: 300 points take 0.5
    // seconds.
    const float seconds = getPosition().distance(target) / 600.0f;
    runAction(engine::Sequence::create(engine::EaseSineOut::create(engine::MoveTo::create(seconds, target)),
                                       engine::RemoveSelf::create(), nullptr));
}
