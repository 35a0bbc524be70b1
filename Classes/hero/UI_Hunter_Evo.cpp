#include "hero/UI_Hunter_Evo.h"

#include "AutoreleasePool.h"
#include "Director.h"
#include "EventDispatcher.h"
#include "EventListenerTouchOneByOne.h"
#include "Menu.h"
#include "MenuItemSprite.h"
#include "PlatformLog.h"
#include "Sprite.h"
#include "data/GameGlobal.h"
#include "data/Game_Unpack.h"
#include "tool/Tool.h"

namespace {

const char* const kTag = "UI_Hunter_Evo";
const char* const kPicture = "evolution_tip_bg_en.png";

engine::Sprite* frameOrEmpty(const char* name) {
    engine::Sprite* s = engine::Sprite::createWithSpriteFrameName(name);
    return s ? s : engine::Sprite::create();
}

int wornIdOfSlot(const FIGHT_NPC_INFO& hero, int slot) {
    switch (slot) {
    case 0: return hero.atk_arm;
    case 1: return hero.def_arm;
    case 2: return hero.jz_arm;
    case 3: return hero.hs_arm;
    case 4: return hero.xf_arm;
    default: return 0;
    }
}

USER_GOODS_INFO* ownedItem(int id, int state) {
    for (USER_GOODS_INFO& item : userGoodsList) {
        if ((id < 0 || item.id == id) && item.state == state) return &item;
    }
    return nullptr;
}

} // namespace

UI_Hunter_Evo* UI_Hunter_Evo::createUI() {
    return engine::createWith<UI_Hunter_Evo>([](UI_Hunter_Evo& popup) { return popup.initEvo(); });
}

UI_Hunter_Evo::~UI_Hunter_Evo() {
    if (touchListener) engine::Director::getInstance()->getEventDispatcher()->removeEventListener(touchListener.get());
}

bool UI_Hunter_Evo::initEvo() {
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    if (!initWithColor(engine::Color4B(0, 0, 0, blackLayerNum), win.width, win.height)) return false;
    touchListener = engine::EventListenerTouchOneByOne::create();
    touchListener->setSwallowTouches(true);
    touchListener->onTouchBegan = [](engine::Touch*, engine::Event*) { return true; };
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(touchListener.get(),
                                                                                                 this);
    picture = frameOrEmpty(kPicture);
    picture->setPosition(win.width / 2, win.height / 2);
    addChild(picture, 0);
    engine::Menu* menu = engine::Menu::create();
    menu->setPosition(0, 0);
    addChild(menu, 1);
    button = engine::MenuItemSprite::create(frameOrEmpty("menu_lib_get.png"), frameOrEmpty("menu_lib_get_t.png"),
                                            [this](engine::Ref* s) { touchEvolution(s); });
    button->setName("evolution_tip_button");
    button->setPosition(win.width / 2, win.height / 2 - picture->getContentSize().height / 2 + 60);
    menu->addChild(button);
    return true;
}

bool UI_Hunter_Evo::equipEvolutionItem() {
    for (const FIGHT_NPC_INFO& hero : Game_Unpack::unpackFightNPCInfoList(1, 0)) {
        if (hero.id != kHero || !hero.owned) continue;
        if (hero.hp_lvl <= kLevelAbove || hero.atk_lvl <= kLevelAbove || hero.def_lvl <= kLevelAbove) return false;
        USER_GOODS_INFO* item = nullptr;
        for (USER_GOODS_INFO& owned : userGoodsList) {
            if (owned.gid == kItem && owned.state == 0 && owned.goods_info) {
                item = &owned;
                break;
            }
        }
        if (!item) return false;
        const int worn = wornIdOfSlot(hero, item->goods_info->type);
        USER_GOODS_INFO* old = worn != 0 ? ownedItem(worn, 1) : nullptr;
        if (!Game_Unpack::updateUserNPCArming(kHero, item, old)) {
            PLOG_E(kTag, "the evolution item could not be put on");
            return false;
        }
        if (old) old->state = 0;
        item->state = 1;
        return true;
    }
    return false;
}

void UI_Hunter_Evo::touchEvolution(engine::Ref*) {
    Tool::playSoundEffect("a_TouchButton", false);
    equipEvolutionItem();
    if (touchListener) {
        engine::Director::getInstance()->getEventDispatcher()->removeEventListener(touchListener.get());
        touchListener = nullptr;
    }
    retain();  // the button's callback runs inside this popup
    if (getParent()) removeFromParent();
    autorelease();
}
