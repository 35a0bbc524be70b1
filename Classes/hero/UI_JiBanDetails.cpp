/*
 * Shows a tall picture in a scrolling frame over a dimmed screen. createProtocolUI builds
 * everything through initUI, which registers the touch listener and starts the drop-in at once.
 * Touches are judged by where they begin and end relative to the frame; closeUI then plays the way
 * out, and closeUICallBack notifies the owner and removes the popup. It serves for one showing, as
 * closing takes it off its parent.
 */
#include "hero/UI_JiBanDetails.h"

#include "engine/ActionInstant.h"
#include "engine/ActionTransform.h"
#include "engine/AutoreleasePool.h"
#include "engine/Director.h"
#include "engine/Layer.h"
#include "engine/ScrollView.h"
#include "engine/Sequence.h"
#include "engine/Sprite.h"
#include "engine/Touch.h"

#include "data/GameGlobal.h"
#include "tool/Tool.h"
#include "tool/TouchListeners.h"

UI_JiBanDetails* UI_JiBanDetails::createProtocolUI() {
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    return engine::createWith<UI_JiBanDetails>([&](UI_JiBanDetails& popup) {
        if (!popup.initWithColor(engine::Color4B(0, 0, 0, blackLayerNum), win.width, win.height)) return false;
        return popup.initUI();
    });
}

// Needed besides onExit for a popup released without ever entering a scene, because initUI
// registers the listener before the caller adds it.
UI_JiBanDetails::~UI_JiBanDetails() { removeTouchListener(); }

void UI_JiBanDetails::onExit() {
    removeTouchListener();
    engine::LayerColor::onExit();
}

void UI_JiBanDetails::removeTouchListener() { TouchListeners::remove(touchListener); }

bool UI_JiBanDetails::initUI() {
    winSize = engine::Director::getInstance()->getWinSize();
    touchListener = TouchListeners::addOwn(this, true);
    contentLayer = engine::Layer::create();
    addChild(contentLayer);

    frameBackground = Tool::getPNG("menu_bonds_Background");
    // An empty sprite stands in for a missing image, so the code below and the touch handlers can
    // use the frame without null checks.
    if (!frameBackground) frameBackground = engine::Sprite::create();
    frameBackground->setPosition(winSize.width / 2, winSize.height / 2);
    contentLayer->addChild(frameBackground, 0);
    const engine::Size bg = frameBackground->getContentSize();
    if (engine::Sprite* border = Tool::getPNG("menu_bonds_border")) {
        border->setPosition(bg.width / 2, bg.height / 2);
        frameBackground->addChild(border, 1);
    }

    picture = engine::Sprite::create("DUV_QOV_RPG/PNG/bondslist" + languageSuffix + ".png");
    if (!picture) picture = engine::Sprite::create();
    const float pictureH = picture->getContentSize().height;
    // The content is exactly as tall as the picture, which hangs from its top left corner, so the
    // scroll range follows the image size.
    engine::LayerColor* content = engine::LayerColor::create(engine::Color4B(0, 0, 0, 0), kViewWidth, pictureH);
    picture->setAnchorPoint(engine::Vec2(0.0f, 1.0f));
    picture->setPosition(0, pictureH);
    content->addChild(picture, 0);
    scrollView = engine::ScrollView::create(engine::Size(kViewWidth, kViewHeight), content);
    scrollView->setDirection(engine::ScrollView::Direction::VERTICAL);
    scrollView->setSwallowTouches(true);
    scrollView->setPosition((bg.width - kViewWidth) / 2, (bg.height - kViewHeight) / 2);
    // The picture starts with its top at the top of the frame.
    scrollView->setContentOffset(engine::Vec2(0.0f, kViewHeight - pictureH));
    frameBackground->addChild(scrollView, 0);
    showUI();
    return true;
}

void UI_JiBanDetails::showUI() {
    Tool::playSoundEffect("a_UiTC");
    contentLayer->stopAllActions();
    // Starts one window height up, drops 20 below its place and settles back, 0.2 seconds in all.
    contentLayer->setPosition(0, winSize.height);
    contentLayer->runAction(engine::Sequence::create(engine::MoveTo::create(0.12f, engine::Vec2(0, -20)),
                                                     engine::MoveTo::create(0.08f, engine::Vec2(0, 0)), nullptr));
}

bool UI_JiBanDetails::onTouchBegan(engine::Touch* touch, engine::Event*) {
    // The frame's box is in contentLayer coordinates, so the touch is converted to that space; the
    // test stays right while the layer is sliding.
    beganInside = frameBackground->getBoundingBox().containsPoint(contentLayer->convertToNodeSpace(touch->getLocation()));
    return true;
}

void UI_JiBanDetails::onTouchMoved(engine::Touch*, engine::Event*) {}

void UI_JiBanDetails::onTouchEnded(engine::Touch* touch, engine::Event*) {
    const bool endsInside =
        frameBackground->getBoundingBox().containsPoint(contentLayer->convertToNodeSpace(touch->getLocation()));
    // One end inside the frame is enough to keep the popup open, so a scroll drag that leaves the
    // frame does not close it.
    if (!beganInside && !endsInside) closeUI(nullptr);
    beganInside = false;
}

void UI_JiBanDetails::onTouchCancelled(engine::Touch*, engine::Event*) { beganInside = false; }

void UI_JiBanDetails::closeUI(engine::Ref*) {
    Tool::playSoundEffect("a_TouchButton");
    // Ends a drop-in still under way, which would otherwise pull the layer back against the
    // closing movement.
    contentLayer->stopAllActions();
    contentLayer->runAction(engine::Sequence::create(engine::MoveTo::create(0.08f, engine::Vec2(0, -20)),
                                                     engine::MoveTo::create(0.1f, engine::Vec2(0, winSize.height)),
                                                     engine::CallFunc::create([this] { closeUICallBack(); }), nullptr));
}

void UI_JiBanDetails::closeUICallBack() {
    // The owner is told before the removal, since removing the popup may release its last
    // reference; no member may be touched after that.
    if (closedCallBack) closedCallBack();
    removeFromParentAndCleanup(true);
}
