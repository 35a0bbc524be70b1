/*
 * Shows the forge items in a dimmed popup and sends the tapped entry's index to its ForgeHost. One
 * hidden instance is reused: showChoDZGoods registers the touch listener, unpacks the entries,
 * builds a new list and pops the panel in; closeUI shrinks the panel, and closeUICallBack then
 * undoes what the opening set up. The touch listener doubles as the open flag, so the popup still
 * counts as open while it shrinks.
 */
#include "hero/UI_Cho_DZ_Goods.h"

#include <cmath>

#include "engine/ActionInstant.h"
#include "engine/ActionTransform.h"
#include "engine/AutoreleasePool.h"
#include "engine/Director.h"
#include "engine/Sequence.h"
#include "engine/Sprite.h"
#include "engine/Touch.h"

#include "data/GameGlobal.h"
#include "data/Game_Unpack.h"
#include "hero/ForgeHost.h"
#include "hero/HeroButton.h"
#include "tool/TouchListeners.h"
#include "tool/UI_TV.h"

UI_Cho_DZ_Goods* UI_Cho_DZ_Goods::createChoDZGoods(ForgeHost* host) {
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    return engine::createWith<UI_Cho_DZ_Goods>([&](UI_Cho_DZ_Goods& popup) {
        if (!popup.initWithColor(engine::Color4B(0, 0, 0, blackLayerNum), win.width, win.height)) return false;
        popup.host = host;
        return popup.initChoDZGoods();
    });
}

UI_Cho_DZ_Goods::~UI_Cho_DZ_Goods() { TouchListeners::remove(touchListener); }

bool UI_Cho_DZ_Goods::initChoDZGoods() {
    winSize = engine::Director::getInstance()->getWinSize();
    list = nullptr;
    moved = false;
    panel = engine::Layer::create();
    addChild(panel, 1);
    background = HeroButton::frame("dz_cho_armlist_bg");
    background->setPosition(winSize.width / 2, winSize.height / 2);
    panel->addChild(background, 2);
    panel->setScale(0.0f);
    setVisible(false);
    return true;
}

void UI_Cho_DZ_Goods::showChoDZGoods() {
    // A call during the closing animation is dropped too, because the listener is still registered
    // then.
    if (isOpen() || !host) return;
    if (!touchListener) touchListener = TouchListeners::addOwn(this, true);
    closing = false;
    moved = false;
    entries.clear();
    entries = Game_Unpack::getUserDZGoodsList(host->getDZHeroes(), true, false, true, nullptr);
    list = UI_TV::create(viewSize, cellSize);
    if (list) {
        // The callback holds the host itself, not the popup, so the host has to outlive the list.
        ForgeHost* forge = host;
        list->initDZEditGoods(entries, [forge](int index) {
            forge->touchEditIdx(index);
            return true;
        });
        // Half of the 532 by 498 view is 266 by 249, so these offsets lead from the background's
        // centre to about the view's lower left corner.
        list->setPosition(background->getPositionX() - 268, background->getPositionY() - 249);
        panel->addChild(list, 10);
    }
    panel->stopAllActions();
    panel->runAction(engine::Sequence::create(engine::ScaleTo::create(0.15f, 1.15f), engine::ScaleTo::create(0.08f, 1.0f),
                                              nullptr));
    setVisible(true);
}

void UI_Cho_DZ_Goods::closeUI() {
    // Without the closing flag, each further tap outside would restart the shrink and delay the
    // teardown.
    if (!isOpen() || closing) return;
    closing = true;
    panel->stopAllActions();
    panel->runAction(engine::Sequence::create(engine::ScaleTo::create(0.08f, 1.15f), engine::ScaleTo::create(0.15f, 0.0f),
                                              engine::CallFunc::create([this] { closeUICallBack(); }), nullptr));
}

void UI_Cho_DZ_Goods::closeUICallBack() {
    TouchListeners::remove(touchListener);
    if (list) {
        list->removeFromParent();
        list = nullptr;
    }
    entries.clear();
    setVisible(false);
    closing = false;
    moved = false;
    // The host hears of it last, when the list, entries and flags are already reset.
    if (host) host->choGoodsClosed();
}

// ---------------------------------------------------------------- touches

bool UI_Cho_DZ_Goods::insideBackground(const engine::Vec2& point) const {
    // The background's box is in panel coordinates, so the touch is converted to them first.
    return background->getBoundingBox().containsPoint(panel->convertToNodeSpace(point));
}

bool UI_Cho_DZ_Goods::onTouchBegan(engine::Touch* touch, engine::Event*) {
    touchStart = touch->getLocation();
    moved = false;
    return true;
}

void UI_Cho_DZ_Goods::onTouchMoved(engine::Touch* touch, engine::Event*) {
    if (moved) return;
    const engine::Vec2 p = touch->getLocation();
    // Each axis is tested alone: 19 points right and 19 up is still a tap, 20 on one axis is a
    // drag. Once set, the flag holds even if the finger returns.
    if (std::fabs(p.x - touchStart.x) >= kMoveLimit || std::fabs(p.y - touchStart.y) >= kMoveLimit) moved = true;
}

void UI_Cho_DZ_Goods::onTouchEnded(engine::Touch* touch, engine::Event*) {
    const bool endedOutside = !insideBackground(touch->getLocation());
    // A tap that starts just inside and ends 10 points away outside still closes, since only the
    // end point counts for a tap.
    if (endedOutside && (!moved || !insideBackground(touchStart))) closeUI();
    moved = false;
}

void UI_Cho_DZ_Goods::onTouchCancelled(engine::Touch*, engine::Event*) { moved = false; }
