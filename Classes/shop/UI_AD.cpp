/*
 * Shows an advertisement picture under a close button on a black layer, and opens the link when a
 * touch ends on the picture. createADLayer() sets the window size and the link, then initADLayer()
 * places the children. Closing drops the touch listener first, slides both children out and
 * removes the layer when the picture has gone.
 */
#include "shop/UI_AD.h"

#include "engine/ActionInstant.h"
#include "engine/ActionTransform.h"
#include "engine/AutoreleasePool.h"
#include "engine/Director.h"
#include "engine/Menu.h"
#include "engine/MenuItemSprite.h"
#include "engine/RefPtr.h"
#include "engine/Sequence.h"
#include "engine/Sprite.h"
#include "engine/Texture2D.h"
#include "engine/Touch.h"
#include "data/GameGlobal.h"
#include "net/ToolBridge.h"
#include "shop/ShopArt.h"
#include "tool/TouchListeners.h"

UI_AD* UI_AD::createADLayer(engine::Texture2D* texture, const std::string& link) {
    return engine::createWith<UI_AD>([&](UI_AD& ad) {
        ad.winSize = engine::Director::getInstance()->getWinSize();
        if (!ad.initWithColor(engine::Color4B(0, 0, 0, blackLayerNum), ad.winSize.width, ad.winSize.height)) return false;
        ad.link = link;
        ad.initADLayer(texture);
        return true;
    });
}

UI_AD::~UI_AD() { TouchListeners::remove(touchListener); }

// Places from the top down with gaps of 10. In a window 640 high with a button 60 high, the
// button's centre is at 600; a picture 400 high then has its top at 560 and its centre at 360.
// Without a texture the sprite is empty.
void UI_AD::initADLayer(engine::Texture2D* texture) {
    const float w = winSize.width, h = winSize.height;
    touchListener = TouchListeners::addOwn(this, true);
    engine::Menu* menu = engine::Menu::create();
    menu->setPosition(0, 0);
    addChild(menu, 100);
    closeItem = ShopArt::button("a_menu_exit.png", "a_menu_exit_t.png", [this](engine::Ref* s) { closeUI(s); });
    const engine::Size c = closeItem->getContentSize();
    closeItem->setPosition(w / 2, h - c.height / 2 - 10);
    menu->addChild(closeItem);
    picture = texture ? engine::Sprite::createWithTexture(texture) : engine::Sprite::create();
    const engine::Size p = picture->getContentSize();
    picture->setPosition(w / 2, closeItem->getPositionY() - c.height / 2 - 10 - p.height / 2);
    addChild(picture, 1);
}

void UI_AD::onEnter() { engine::LayerColor::onEnter(); }
void UI_AD::onExit() { engine::LayerColor::onExit(); }

// Claiming the touch here is what lets onTouchEnded() receive its end.
bool UI_AD::onTouchBegan(engine::Touch*, engine::Event*) { return true; }
void UI_AD::onTouchMoved(engine::Touch*, engine::Event*) {}

void UI_AD::onTouchEnded(engine::Touch* touch, engine::Event*) {
    if (!touch || !picture) return;
    // The picture's bounding box is in this layer's coordinates, so the touch is converted to the
    // same space before the test.
    const engine::Vec2 at = convertTouchToNodeSpace(touch);
    if (picture->getBoundingBox().containsPoint(at)) Tool::appSendRedirect(link);
}

void UI_AD::closeUI(engine::Ref*) {
    // The listener also marks the ad as open: without one, there is nothing to close. Removing it
    // at once keeps a tap on the sliding picture from opening the link.
    if (!touchListener) return;
    TouchListeners::remove(touchListener);
    closeItem->setEnabled(false);
    const float h = winSize.height;
    closeItem->runAction(engine::MoveTo::create(
        0.08f, engine::Vec2(closeItem->getPositionX(), h + closeItem->getContentSize().height / 2)));
    // The picture takes 0.15 s and the button 0.08 s, so the callback hangs on the slower one and
    // both are out of the window when the layer goes.
    picture->runAction(engine::Sequence::create(
        engine::MoveTo::create(0.15f, engine::Vec2(picture->getPositionX(), -picture->getContentSize().height / 2)),
        engine::CallFunc::create([this] { closeUICallBack(); }), nullptr));
}

void UI_AD::closeUICallBack() {
    // Leaving the parent could otherwise destroy the layer and the picture while the picture's
    // action is still running.
    engine::RefPtr<UI_AD> keep(this);  // runs inside its own child's action
    if (getParent()) removeFromParent();
}
