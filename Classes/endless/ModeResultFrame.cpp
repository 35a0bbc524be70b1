/*
 * Runs the shared course of a fight's result layer, from the dimming of the screen to the tap that
 * leaves it. enterResult() starts the music stop, the sound, the touch listener and the timed dim,
 * whose last action hands over to the derived class through showBG(). Touches are caught from then
 * on, but tapEnabled keeps them without effect until startTapHint(). onTouchEnded() then either
 * opens an offer or leaves. initResultLayer() must come before initFrameChildren(), which places
 * its children by winSize, and closeFrame() makes the same object ready for another enterResult().
 */
#include "endless/ModeResultFrame.h"

#include "engine/ActionInstant.h"
#include "engine/ActionInterval.h"
#include "engine/ActionTint.h"
#include "engine/ActionTransform.h"
#include "engine/Armature.h"
#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/EventListenerTouchOneByOne.h"
#include "engine/Label.h"
#include "engine/Layer.h"
#include "engine/Menu.h"
#include "log/PlatformLog.h"
#include "engine/Repeat.h"
#include "engine/Sequence.h"
#include "engine/Spawn.h"
#include "engine/Sprite.h"

#include "data/GameGlobal.h"
#include "net/OfferPopups.h"
#include "tool/AwaitedMovement.h"
#include "tool/Tool.h"

namespace {
const char* kTag = "ModeResultFrame";
const engine::Color3B kWhite(255, 255, 255);
} // namespace

// The listener's callbacks hold a bare this, so it must not outlive the layer.
ModeResultFrame::~ModeResultFrame() { removeTouchListener(); }

bool ModeResultFrame::initResultLayer() {
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    if (!initWithColor(engine::Color4B(0, 0, 0, 0), win.width, win.height)) return false;
    tapEnabled = false;
    winSize = win;
    return true;
}

// The hint and the flash may be missing, and later code tests them for null; menu and goodsLayer
// are used without a test.
void ModeResultFrame::initFrameChildren(int burstZ) {
    tapHint = Tool::getTxtLable(Tool::getString("STR_DJJX"), 30, kWhite, engine::TextHAlignment::CENTER,
                                engine::TextVAlignment::CENTER);
    if (tapHint) {
        tapHint->setPosition(engine::Vec2(winSize.width / 2, winSize.height * 0.1f));
        tapHint->setVisible(false);
        tapHint->setOpacity(0);
        addChild(tapHint, kHintZ);
    }
    goodsBurst = engine::Armature::create("F_R_G_Xing");
    if (goodsBurst) {
        goodsBurst->setPosition(engine::Vec2(winSize.width / 2, winSize.height / 2));
        goodsBurst->setVisible(false);
        goodsBurst->getAnimation()->setMovementEventCallFunc(
            [this](engine::Armature* a, engine::MovementEventType e, const std::string& m) {
                pushGoodsArmCheck(a, e, m);
            });
        addChild(goodsBurst, burstZ);
    }
    menu = engine::Menu::create();
    menu->setPosition(engine::Vec2(0, 0));
    addChild(menu, kMenuZ);
    goodsLayer = engine::Layer::create();
    addChild(goodsLayer, kGoodsLayerZ);
    offerShown = false;
}

// Visibility is left alone here, so a layer hidden by closeFrame() has to be shown by its caller.
void ModeResultFrame::enterResult(bool win) {
    isWin = win;
    offerShown = false;
    Tool::stopBackGroundMusic();
    // Drops a listener left from an earlier result, so that one tap is not handled twice.
    removeTouchListener();
    touchListener = engine::EventListenerTouchOneByOne::create();
    touchListener->onTouchBegan = [this](engine::Touch* t, engine::Event* e) { return onTouchBegan(t, e); };
    touchListener->onTouchMoved = [this](engine::Touch* t, engine::Event* e) { onTouchMoved(t, e); };
    touchListener->onTouchEnded = [this](engine::Touch* t, engine::Event* e) { onTouchEnded(t, e); };
    touchListener->setSwallowTouches(true);
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(touchListener.get(), this);
    Tool::playSoundEffect(win ? "f_ResultWin" : "f_ResultLose", false);
    // showBG() comes 1.0 + 0.5 = 1.5 s after this call. The sequence runs on the layer itself, so
    // the stopAllActions() in closeFrame() also cancels a showBG() still to come.
    runAction(engine::Sequence::create(
        {engine::DelayTime::create(kDimDelay), engine::FadeTo::create(kDimTime, blackLayerNum),
         engine::CallFuncN::create([this](engine::Node* layer) { showBG(layer); })}));
}

void ModeResultFrame::addAmountLabel(engine::Sprite* icon, int amount) {
    if (!icon) return;
    engine::Label* label = Tool::getTxtLable(std::to_string(amount), 26, kWhite, engine::TextHAlignment::CENTER,
                                             engine::TextVAlignment::CENTER);
    if (!label) return;
    label->setAnchorPoint(engine::Vec2(1.0f, 0.5f));
    // With the anchor at the middle of the right edge, a label 30 high on an icon 80 wide sits at
    // (77, 18): 3 units in from the right and 3 up from the bottom.
    label->setPosition(engine::Vec2(icon->getContentSize().width - 3, label->getContentSize().height / 2 + 3));
    icon->addChild(label, 1);
}

engine::Sprite* ModeResultFrame::flyInIcon(engine::Sprite* icon, const engine::Vec2& target) {
    if (!icon) icon = Tool::getPNG("gItem_tb_null");
    if (!icon) {
        PLOG_E(kTag, "no reward icon, not even gItem_tb_null");
        return nullptr;
    }
    // Lets the amount label, a child of the icon, fade in together with it.
    icon->setCascadeOpacityEnabled(true);
    icon->setPosition(engine::Vec2(winSize.width / 2, winSize.height / 2));
    icon->setOpacity(0);
    icon->setScale(0.01f);
    icon->runAction(engine::Sequence::create(
        {engine::Spawn::create({engine::RotateBy::create(kFlyTime, 360.0f), engine::ScaleTo::create(kFlyTime, 1.0f),
                                engine::FadeTo::create(kFlyTime, 255), engine::MoveTo::create(kFlyTime, target)}),
         engine::CallFuncN::create([this](engine::Node* n) { boxPushGoodsCallBack(n); })}));
    goodsLayer->addChild(icon);
    return icon;
}

void ModeResultFrame::boxPushGoodsCallBack(engine::Node* icon) {
    Tool::playSoundEffect("f_ResultStar", false);
    if (!goodsBurst || !icon) return;
    // One flash serves all icons and moves to the latest landing. The icon's position is in
    // goodsLayer's coordinates and the flash's in this layer's, so they agree only while
    // goodsLayer stays unmoved and unscaled.
    goodsBurst->setPosition(icon->getPosition());
    goodsBurst->setVisible(true);
    // When no movement starts, no COMPLETE event would come to hide the flash, so it is hidden at
    // once.
    if (!AwaitedMovement::playFirst(goodsBurst, kTag)) goodsBurst->setVisible(false);
}

void ModeResultFrame::pushGoodsArmCheck(engine::Armature* armature, engine::MovementEventType event,
                                        const std::string&) {
    if (event == engine::MovementEventType::COMPLETE && armature) armature->setVisible(false);
}

void ModeResultFrame::startTapHint() {
    if (!tapHint) return;
    tapEnabled = true;
    tapHint->setVisible(true);
    // Keeps a repeated call from running two blinks on the same label.
    tapHint->stopAllActions();
    tapHint->runAction(engine::RepeatForever::create(
        engine::Sequence::create({engine::FadeIn::create(1.0f), engine::FadeOut::create(1.0f)})));
}

// Claiming every touch, even before taps count, makes onTouchEnded() follow and, as the listener
// swallows touches, keeps them from what lies beneath.
bool ModeResultFrame::onTouchBegan(engine::Touch*, engine::Event*) { return true; }

void ModeResultFrame::onTouchMoved(engine::Touch*, engine::Event*) {}

void ModeResultFrame::onTouchEnded(engine::Touch*, engine::Event*) {
    if (!tapEnabled) return;
    if (offerGiftPack()) return;
    // Removed before leaving, so a further tap cannot call leaveResult() a second time.
    removeTouchListener();
    leaveResult();
}

// After more than two counted defeats the counter starts again and the
// first pack not yet bought is offered, once per result.
bool ModeResultFrame::offerGiftPack() {
    // A count of 2 offers nothing, 3 does; a win never offers.
    if (offerShown || isWin || fightLoseTSGetLBNum <= kLossesBeforeOffer) return false;
    // Reset before a pack is chosen, so the count starts over even when both packs are bought or
    // no popup opens; the tap then goes on to leaveResult().
    fightLoseTSGetLBNum = 0;
    engine::Node* offer = nullptr;
    if (userSetting.pay_b_lb == 0)
        offer = OfferPopups::openGiftPack("lib_hh_bg.png", 80, 0);
    else if (userSetting.pay_s_lb == 0)
        offer = OfferPopups::openGiftPack("lib_cz_bg.png", 70, 1);
    if (!offer) return false;
    offerShown = true;
    addChild(offer, kOfferZ);
    return true;
}

void ModeResultFrame::closeFrame() {
    tapEnabled = false;
    stopAllActions();
    if (tapHint) {
        tapHint->stopAllActions();
        tapHint->setOpacity(0);
        tapHint->setVisible(false);
    }
    if (goodsBurst) goodsBurst->setVisible(false);
    // Takes away landed icons and those still in flight, so the next result starts with an empty
    // layer.
    goodsLayer->removeAllChildren();
    removeTouchListener();
    setOpacity(0);
    setVisible(false);
}

// Does nothing when no listener is held, so leaving, closing and destruction may each call it in
// turn.
void ModeResultFrame::removeTouchListener() {
    if (!touchListener) return;
    getEventDispatcher()->removeEventListener(touchListener.get());
    touchListener.reset();
}
