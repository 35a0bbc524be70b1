/*
 * Gives popups a black layer that claims touches, and a close in two stages: closing is set when
 * the pop-out starts, closed when closeUICallBack() gets through startClosing().
 */
#include "shop/ShopPopup.h"

#include "engine/Director.h"
#include "engine/Layer.h"
#include "engine/RefPtr.h"
#include "shop/ShopArt.h"
#include "tool/Tool.h"
#include "tool/TouchListeners.h"

ShopPopup::~ShopPopup() { removeTouchListener(); }

bool ShopPopup::onTouchBegan(engine::Touch*, engine::Event*) { return true; }

void ShopPopup::onTouchMoved(engine::Touch*, engine::Event*) {}

void ShopPopup::onTouchEnded(engine::Touch*, engine::Event*) {}

// The opacity is cut to one byte, so it must be 0 to 255; 256 would become 0. When the layer
// fails, contentLayer stays null and no listener is added.
bool ShopPopup::initPopup(int opacity) {
    winSize = engine::Director::getInstance()->getWinSize();
    if (!initWithColor(engine::Color4B(0, 0, 0, static_cast<uint8_t>(opacity)), winSize.width, winSize.height))
        return false;
    touchListener = TouchListeners::addOwn(this, true);
    contentLayer = engine::Layer::create();
    addChild(contentLayer);
    return true;
}

void ShopPopup::closeWithPopOut() {
    Tool::playSoundEffect("a_TouchButton", false);
    // Both flags are tested because closeUICallBack() can also be called directly, which closes
    // the popup without a pop-out.
    if (closed || closing) return;
    closing = true;
    ShopArt::popOut(contentLayer, [this] { closeUICallBack(); });
}

bool ShopPopup::startClosing() {
    if (closed) return false;
    closed = true;
    return true;
}

void ShopPopup::leaveParent() {
    engine::RefPtr<ShopPopup> keep(this);  // runs inside its own action: it must outlive leaving the parent
    if (getParent()) removeFromParent();
}

void ShopPopup::removeTouchListener() { TouchListeners::remove(touchListener); }
