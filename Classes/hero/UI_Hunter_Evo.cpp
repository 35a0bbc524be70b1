/*
 * Shows a popup that drops in from above the screen and, on the first press of its button, tries
 * to put one free item from the bag on one hero. initUI builds a content layer that holds the
 * picture and its button, and showUI and closeUI move that layer while the dark backdrop stays
 * still. The button and touches outside the picture both end in closeUI, whose slide finishes in
 * closeUICallBack and detaches the popup. The equip attempt has no say in the closing, so a
 * refused one closes just the same.
 */
#include "hero/UI_Hunter_Evo.h"

#include "engine/ActionInstant.h"
#include "engine/ActionTransform.h"
#include "engine/AutoreleasePool.h"
#include "engine/Director.h"
#include "engine/Layer.h"
#include "engine/Menu.h"
#include "engine/MenuItemSprite.h"
#include "engine/RefPtr.h"
#include "log/PlatformLog.h"
#include "engine/Sequence.h"
#include "engine/Sprite.h"
#include "engine/Touch.h"

#include "data/GameGlobal.h"
#include "data/Game_Unpack.h"
#include "hero/HeroButton.h"
#include "hero/HeroEquip.h"
#include "tool/Tool.h"

namespace {
const char* const kTag = "UI_Hunter_Evo";
}

UI_Hunter_Evo* UI_Hunter_Evo::createUI() {
    return engine::createWith<UI_Hunter_Evo>([](UI_Hunter_Evo& popup) { return popup.initUI(); });
}

UI_Hunter_Evo::~UI_Hunter_Evo() { TouchListeners::remove(touchListener); }

bool UI_Hunter_Evo::initUI() {
    winSize = engine::Director::getInstance()->getWinSize();
    if (!initWithColor(engine::Color4B(0, 0, 0, blackLayerNum), winSize.width, winSize.height)) return false;
    used = false;
    if (!touchListener) touchListener = TouchListeners::addOwn(this, true);
    content = engine::Layer::create();
    addChild(content);
    picture = engine::Sprite::create(kPicture);
    // An empty sprite stands in when the picture cannot be loaded, because the button's menu hangs
    // on this node.
    if (!picture) picture = engine::Sprite::create();
    picture->setPosition(winSize.width / 2, winSize.height / 2);
    content->addChild(picture, 0);
    engine::Menu* menu = engine::Menu::create();
    menu->setPosition(0, 0);
    picture->addChild(menu, 2);
    button = HeroButton::make("menu_msg_sub", [this](engine::Ref* s) { touchBtn(s); });
    button->setPosition(picture->getContentSize().width / 2, 15);
    menu->addChild(button);
    showUI();
    return true;
}

void UI_Hunter_Evo::onExit() {
    // The destructor removes the listener too; doing it here stops the touches as soon as the
    // popup leaves the scene, even if something still holds it.
    TouchListeners::remove(touchListener);
    engine::LayerColor::onExit();
}

void UI_Hunter_Evo::showUI() {
    Tool::playSoundEffect("a_UiTC");
    content->stopAllActions();
    content->setPosition(0, winSize.height);
    // Falls from one screen height up to 20 below the resting place, then settles back to 0.
    content->runAction(engine::Sequence::create(engine::MoveTo::create(0.12f, engine::Vec2(0, -20)),
                                                engine::MoveTo::create(0.08f, engine::Vec2(0, 0)), nullptr));
}

bool UI_Hunter_Evo::equipEvolutionItem(std::vector<FIGHT_NPC_INFO>& heroes) {
    FIGHT_NPC_INFO* hero = nullptr;
    for (FIGHT_NPC_INFO& h : heroes)
        if (h.id == kHero && h.owned) hero = &h;
    if (!hero || hero->hp_lvl < kMinLevel || hero->atk_lvl < kMinLevel || hero->def_lvl < kMinLevel) return false;
    // Of the free copies the later one in the bag; never a removed one, nor
    // one another hero wears.
    USER_GOODS_INFO* item = nullptr;
    for (USER_GOODS_INFO& owned : userGoodsList)
        if (owned.gid == kItem && owned.state == 0 && owned.goods_info) item = &owned;
    if (!item) return false;
    // Looks at the slot this item would fill, so a hero already wearing the same item does not use
    // up a second copy.
    const USER_GOODS_INFO* worn = HeroEquip::wornItem(*hero, item->goods_info->type);
    if (worn && worn->gid == kItem) return false;
    if (!HeroEquip::equip(*hero, item)) {
        PLOG_E(kTag, "the evolution item was not put on; nothing changed");
        return false;
    }
    Game_Unpack::unpackFightNPCPro(*hero, 0);
    return true;
}

void UI_Hunter_Evo::touchBtn(engine::Ref* sender) {
    if (!used) {
        // Set before the attempt, so a failed attempt also counts and a second press during the
        // closing slide cannot equip again.
        used = true;
        std::vector<FIGHT_NPC_INFO> heroes = Game_Unpack::unpackFightNPCInfoList(1, 0);
        equipEvolutionItem(heroes);
    }
    closeUI(sender);
}

bool UI_Hunter_Evo::inPicture(engine::Touch* touch) const {
    // The picture's box is in the content layer's space, so the touch is converted to it; the test
    // therefore stays right while the layer is moving.
    return picture->getBoundingBox().containsPoint(content->convertToNodeSpace(touch->getLocation()));
}

bool UI_Hunter_Evo::onTouchBegan(engine::Touch* touch, engine::Event*) {
    beganInside = inPicture(touch);
    return true;
}

void UI_Hunter_Evo::onTouchEnded(engine::Touch* touch, engine::Event*) {
    // Both ends of the touch must lie outside: a drag that starts or ends on the picture leaves
    // the popup open.
    const bool outside = !beganInside && !inPicture(touch);
    beganInside = false;
    if (outside) closeUI();
}

void UI_Hunter_Evo::onTouchCancelled(engine::Touch*, engine::Event*) { beganInside = false; }

void UI_Hunter_Evo::closeUI(engine::Ref*) {
    Tool::playSoundEffect("a_TouchButton");
    // Stops a drop-in or an earlier closing slide first, so that two moves do not pull at the same
    // layer.
    content->stopAllActions();
    content->runAction(engine::Sequence::create(engine::MoveTo::create(0.08f, engine::Vec2(0, -20)),
                                                engine::MoveTo::create(0.1f, engine::Vec2(0, winSize.height)),
                                                engine::CallFunc::create([this] { closeUICallBack(); }), nullptr));
}

void UI_Hunter_Evo::closeUICallBack() {
    engine::RefPtr<UI_Hunter_Evo> keep(this);  // removed from inside one of its own actions
    removeFromParentAndCleanup(true);
}
