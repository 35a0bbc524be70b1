/*
 * Runs the forge screen, where an item is put on the anvil and materials are ticked to raise its
 * level. scene() stores the ids, initDZ() builds the nodes, and preselect() sets the opening
 * state. A choice in the picker ends in updateEditInfo(), which redraws all that depends on
 * editGoods; a touch below then opens the material list, and each tick goes through touchChoIdx()
 * to the exp bar and the price. The flags chosen and listOpen record how far the player has come
 * and decide which touches and smith movements apply.
 */
#include "hero/Scene_DZ.h"

#include "engine/ActionInstant.h"
#include "engine/ActionTint.h"
#include "engine/ActionTransform.h"
#include "engine/Armature.h"
#include "engine/ArmatureAnimation.h"
#include "engine/AutoreleasePool.h"
#include "engine/Director.h"
#include "globals/GlobalReset.h"
#include "engine/Label.h"
#include "engine/Menu.h"
#include "engine/MenuItemSprite.h"
#include "engine/Repeat.h"
#include "engine/Scene.h"
#include "engine/Sequence.h"
#include "engine/Sprite.h"
#include "engine/StaticInstance.h"
#include "engine/Touch.h"

#include "data/GameGlobal.h"
#include "data/Game_Unpack.h"
#include "data/TextFormat.h"
#include "hero/HeroActions.h"
#include "hero/HeroButton.h"
#include "scene/SceneIds.h"
#include "tool/TouchListeners.h"
#include "hero/UI_Cho_DZ_Goods.h"
#include "hero/UI_DZ_EXP.h"
#include "hero/UI_Goods_Content.h"
#include "net/UI_Net_Main_Thread.h"
#include "tool/Tool.h"
#include "tool/UI_Show_Help.h"
#include "tool/UI_TV.h"

namespace {

engine::StaticInstance<Scene_DZ> forgeInstance;

const char* const kPlists[] = {"dzPlist", "gPlist", "aPlist"};
const char* const kXmls[] = {"TieJiang", "DZ_SJ_1", "DZ_SJ_2", "HeShang"};

constexpr int kBlockerZ = 2000;
constexpr int kHelpZ = 2000;
constexpr int kPickerZ = 500;
constexpr int kStars = 5;
const engine::Color3B kWhite(255, 255, 255);
const engine::Color3B kGrey(163, 163, 163);

// The text starts empty and is filled later, so a label can be placed before its value is known.
engine::Label* plainLabel(float size, const engine::Color3B& colour) {
    return Tool::getTxtLableNoShaDow("", size, colour, engine::TextHAlignment::CENTER, engine::TextVAlignment::CENTER);
}

engine::Menu* menuAt(engine::Node* parent, int z) {
    engine::Menu* menu = engine::Menu::create();
    // The menu sits at the parent's origin, so its buttons can use the same coordinates as the
    // sprites around them.
    menu->setPosition(0, 0);
    parent->addChild(menu, z);
    return menu;
}

} // namespace

ZAMO_RESET_TO_START(forgeInstance);

// ---------------------------------------------------------------- instance

engine::Scene* Scene_DZ::scene(int hero, int goods) {
    engine::Scene* scene = engine::Scene::create();
    if (!scene) return nullptr;
    Scene_DZ* forge = create();
    if (!forge) return nullptr;
    // Both ids must be set before initDZ(), because preselect() reads goodsId at the end of the
    // build.
    forge->heroId = hero;
    forge->goodsId = goods;
    forge->initDZ();
    // Registered after the build, so getInstance() does not yet return this forge while initDZ()
    // runs.
    forgeInstance.set(forge);
    scene->addChild(forge);
    return scene;
}

Scene_DZ* Scene_DZ::create() {
    return engine::createWith<Scene_DZ>([](Scene_DZ& forge) { return forge.engine::Layer::init(); });
}

Scene_DZ* Scene_DZ::getInstance() { return forgeInstance.get(); }

// Ids without a case of their own, SMITH_IDLE among them, fall to the resting movement z_daiji.
const char* Scene_DZ::smithMovement(int id) {
    switch (id) {
    case SMITH_SHAKE: return "z_yt";
    case SMITH_NOD: return "z_dt";
    case SMITH_NORMAL: return "z_ptdz_b";
    case SMITH_MASTER: return "z_dsdz_b";
    case SMITH_NO_ITEM: return "z_l";
    case SMITH_ITEM: return "z_d";
    case SMITH_READY: return "z_zbdz_b";
    case SMITH_READY_END: return "z_zbdz_e";
    default: return "z_daiji";
    }
}

Scene_DZ::Scene_DZ() : plists(std::begin(kPlists), std::end(kPlists)), xmls(std::begin(kXmls), std::end(kXmls)) {
    // The member array itself is handed over before the caches load, so initResCache() and
    // removeResCache() later work with the same names.
    Tool::setArrayLanguage(plists.data(), static_cast<int>(plists.size()));
    initResCache();
}

Scene_DZ::~Scene_DZ() {
    TouchListeners::remove(touchListener);
    removeLayerNoTouch();
    Game_Unpack::cleanMarkRemoveUserGoods();
    removeResCache();
    // Clears the shared instance on condition that it is still this forge; a newer one that has
    // registered meanwhile stays.
    forgeInstance.clearIf(this);
}

void Scene_DZ::initResCache() {
    for (std::string& name : plists) Tool::initPlistCache(name, -1);
    for (std::string& name : xmls) Tool::initXMLCache(name, -1);
}

void Scene_DZ::removeResCache() {
    for (std::string& name : plists) Tool::removePlistCache(name, 0);
    for (std::string& name : xmls) Tool::removeXMLCache(name, 0);
}

void Scene_DZ::onEnter() {
    engine::Layer::onEnter();
    // The check keeps a single registration should the layer enter while it still holds a
    // listener.
    if (!touchListener) touchListener = TouchListeners::addOwn(this, false);
}

void Scene_DZ::onExit() {
    TouchListeners::remove(touchListener);
    engine::Layer::onExit();
}

// ---------------------------------------------------------------- building

void Scene_DZ::initDZ() {
    winSize = engine::Director::getInstance()->getWinSize();
    if (UI_Net_Main_Thread* worker = UI_Net_Main_Thread::createNetMainThread(
            nullptr, [this](int event, const NetPayload& data) { autoNetThreadCallBack(event, data); }))
        addChild(worker, UI_Net_Main_Thread::kWorkerZ);
    heroes = Game_Unpack::unpackFightNPCInfoList(1, 0);
    editGoods = nullptr;
    materialList = nullptr;
    ptPrice = dsPrice = 0;
    // The counters start at the real purse, so they have nothing to count up to when the screen
    // opens; later changes are followed by mainThread().
    shownMoney = Game_Unpack::getMoney();
    shownGold = Game_Unpack::getGold();
    moneyStep = 10;
    goldStep = 1;
    chosen = listOpen = false;
    blocker = engine::Layer::create();
    addChild(blocker, kBlockerZ);
    buildScreen();
    preselect();
    schedule([this](float dt) { mainThread(dt); }, "mainThread");
    // The music waits for a one-shot timer, so the whole screen is built before it starts.
    scheduleOnce([this](float dt) { initCallBack(dt); }, 0.01f, "initCallBack");
}

// The nodes are laid out from one another, so the order is binding: the stars, buttons and top bar
// read the anvil's place, the forge buttons read the bottom plate's, and the item text reads the
// panel's. The z values stack the anvil at 5, the bottom plate at 10, the smith at 12 and the
// forge buttons at 13.
void Scene_DZ::buildScreen() {
    const float w = winSize.width, h = winSize.height;
    engine::Sprite* bg = HeroButton::frame("dz_bg");
    bg->setPosition(w / 2, h / 2);
    addChild(bg, 0);
    bottom = HeroButton::frame("dz_d_bk");
    // Half its own height puts the plate's lower edge on the bottom of the screen.
    bottom->setPosition(w / 2, bottom->getContentSize().height / 2);
    addChild(bottom, 10);
    smith = engine::Armature::create("TieJiang");
    if (smith) {
        smith->setPosition(w / 2, h / 2);
        smith->getAnimation()->setMovementEventCallFunc(
            [this](engine::Armature* a, engine::MovementEventType e, const std::string& m) { tieJiangArmCheck(a, e, m); });
        addChild(smith, 12);
    }
    anvil = HeroButton::frame("dz_g_bg");
    anvil->setPosition(w / 2 - 370, h / 2 + 150);
    addChild(anvil, 5);
    materialHint = HeroButton::frame("dz_cho_g_ts");
    materialHint->setPosition(w / 2 - 215, h / 2 - 212);
    addChild(materialHint, 11);
    noMaterialHint = HeroButton::frame("dz_cho_g_ts_null");
    // Both hints share one spot: the first invites the player to open the material list, this one
    // shows when that list turns out empty.
    noMaterialHint->setPosition(materialHint->getPosition());
    noMaterialHint->setVisible(false);
    addChild(noMaterialHint, 11);
    buildStars();
    anvilHighlight = HeroButton::frame("dz_g_bg_ts");
    anvilHighlight->setPosition(anvil->getPosition() + engine::Vec2(0, 5));
    addChild(anvilHighlight, 6);
    panelBg = HeroButton::frame("dz_c_bg");
    panelBg->setPosition(w / 2 + 126, h / 2 - 82);
    addChild(panelBg, 5);
    buildButtons();
    buildTopBar();
    content = UI_Goods_Content::createContent(23, engine::Vec2(panelBg->getPositionX() - 134, 0),
                                              panelBg->getPositionY() + 70, 32, false);
    if (content) addChild(content, 20);
    buildPrices();
    picker = UI_Cho_DZ_Goods::createChoDZGoods(this);
    if (picker) addChild(picker, kPickerZ);
    bar = UI_DZ_EXP::createDZEXP(engine::Vec2(w / 2 - 217, h / 2 - 36), this);
    if (bar) addChild(bar, 11);
}

// Each of the five places holds three stacked nodes: the earned star, the preview star and, when
// its armature loads, an effect above both. They are found again by tag base plus index, so the
// bases must lie at least five apart.
void Scene_DZ::buildStars() {
    for (int i = 0; i < kStars; ++i) {
        // The stars stand 24 px apart: star 0 lies 47 px left of the anvil's centre, star 4 at -47
        // + 96 = 49 px right of it.
        const engine::Vec2 at(anvil->getPositionX() - 47 + 24.0f * static_cast<float>(i), anvil->getPositionY() - 57.5f);
        engine::Sprite* star = HeroButton::frame("dz_g_star");
        star->setPosition(at);
        star->setVisible(false);
        addChild(star, 8, kStarTag + i);
        engine::Sprite* tmp = HeroButton::frame("dz_g_tmp_star");
        tmp->setPosition(at);
        tmp->setVisible(false);
        addChild(tmp, 8, kTmpStarTag + i);
        if (engine::Armature* effect = engine::Armature::create("DZ_SJ_2")) {
            effect->setPosition(at);
            effect->setVisible(false);
            effect->getAnimation()->setMovementEventCallFunc(
                [this](engine::Armature* a, engine::MovementEventType e, const std::string& m) { starArmCheck(a, e, m); });
            addChild(effect, 9, kStarArmTag + i);
        }
    }
}

void Scene_DZ::buildButtons() {
    const float w = winSize.width, h = winSize.height;
    engine::MenuItemSprite* close = HeroButton::make("menu_close", [this](engine::Ref* s) { toScene(s); });
    const engine::Size cs = close->getContentSize();
    close->setPosition(w - 5 - cs.width / 2, h - 5 - cs.height / 2);
    menuAt(this, 100)->addChild(close);
    engine::Menu* anvilMenu = menuAt(this, 5);
    chooseButton = HeroButton::make("dz_add_arm", [this](engine::Ref* s) { touchEditMenu(s); });
    // Anvil centre minus half its height is its lower edge; taking off half the button and 2 more
    // leaves a 2 px gap between them.
    const float buttonY = anvil->getPositionY() - anvil->getContentSize().height / 2 -
                          chooseButton->getContentSize().height / 2 - 2;
    chooseButton->setPosition(anvil->getPositionX(), buttonY);
    anvilMenu->addChild(chooseButton);
    changeButton = HeroButton::make("dz_change_arm", [this](engine::Ref* s) { touchEditMenu(s); });
    // The two buttons lie on the same spot and call the same handler; updateDZOrChMenuState()
    // switches them in opposite directions, so one is on at a time.
    changeButton->setPosition(chooseButton->getPosition());
    HeroButton::showEnabled(changeButton, false);
    anvilMenu->addChild(changeButton);
    engine::Menu* forgeMenu = menuAt(this, 13);
    ptButton = HeroButton::make("dz_pt_dz", [this](engine::Ref* s) { touchPTDZMenu(s); });
    ptButton->setPosition(bottom->getPositionX() + 178, bottom->getPositionY() - 75);
    forgeMenu->addChild(ptButton);
    dsButton = HeroButton::make("dz_tsj_dz", [this](engine::Ref* s) { touchDSDZMenu(s); });
    dsButton->setPosition(bottom->getPositionX() + 380, bottom->getPositionY() - 64);
    forgeMenu->addChild(dsButton);
    engine::MenuItemSprite* help = HeroButton::make("dz_help_menu", [this](engine::Ref* s) { touchSceneHelp(s); });
    help->setPosition(w / 2 + 426, h / 2 + 22);
    forgeMenu->addChild(help);
    masterGlow = HeroButton::frame("dz_tsj_dz_sg");
    masterGlow->setPosition(dsButton->getPosition());
    masterGlow->setVisible(false);
    // At z 12 the glow lies behind the button it surrounds, whose menu is at 13.
    addChild(masterGlow, 12);
}

void Scene_DZ::buildTopBar() {
    const float top = winSize.height * topMenuPosyBase;
    engine::Sprite* goldIcon = HeroButton::frame("tb_gold");
    // Lines the icon's left edge up with the anvil's left edge.
    goldIcon->setPosition(anvil->getPositionX() - anvil->getContentSize().width / 2 +
                              goldIcon->getContentSize().width / 2,
                          top);
    addChild(goldIcon, 299);
    engine::Sprite* goldBack = HeroButton::frame("tb_gold_bg");
    goldBack->setPosition(goldIcon->getPositionX() + 62, top);
    addChild(goldBack, 298);
    engine::Sprite* moneyIcon = HeroButton::frame("tb_money");
    moneyIcon->setPosition(goldBack->getPositionX() + goldBack->getContentSize().width / 2 +
                               moneyIcon->getContentSize().width / 2 + 30,
                           top);
    addChild(moneyIcon, 299);
    engine::Sprite* moneyBack = HeroButton::frame("tb_money_bg");
    // The plate's left edge falls on the icon's centre, so the icon, one z higher, covers the
    // start of the plate.
    moneyBack->setPosition(moneyIcon->getPositionX() + moneyBack->getContentSize().width / 2, top);
    addChild(moneyBack, 298);
    goldLabel = plainLabel(25, kWhite);
    goldLabel->setString(Tool::int2str(shownGold));
    goldLabel->setPosition(goldBack->getPosition() - engine::Vec2(0, 2));
    addChild(goldLabel, 300);
    moneyLabel = plainLabel(25, kWhite);
    moneyLabel->setString(Tool::int2str(shownMoney));
    moneyLabel->setPosition(moneyBack->getPosition() - engine::Vec2(0, 2));
    addChild(moneyLabel, 300);
}

void Scene_DZ::buildPrices() {
    const float w = winSize.width, h = winSize.height;
    ptPriceLabel = plainLabel(25, kWhite);
    // Anchored at the right end, so a longer price grows to the left and its last digit stays in
    // place.
    ptPriceLabel->setAnchorPoint(engine::Vec2(1.0f, 0.5f));
    ptPriceLabel->setPosition(w / 2 + 226, h / 2 - 144);
    addChild(ptPriceLabel, 12);
    dsPriceLabel = plainLabel(25, kWhite);
    dsPriceLabel->setAnchorPoint(engine::Vec2(1.0f, 0.5f));
    dsPriceLabel->setPosition(w / 2 + 428, h / 2 - 111);
    addChild(dsPriceLabel, 12);
    ptNote = plainLabel(20, kGrey);
    // The note shares the price's row; updateDZTSFont() shows one and hides the other.
    ptNote->setPosition(w / 2 + 177, ptPriceLabel->getPositionY());
    addChild(ptNote, 12);
    dsNote = plainLabel(20, kGrey);
    dsNote->setPosition(w / 2 + 381, dsPriceLabel->getPositionY());
    addChild(dsNote, 12);
    smallCoin = HeroButton::frame("tb_money");
    smallCoin->setScale(0.7f);
    smallCoin->setPosition(w / 2 + 138, h / 2 - 143);
    addChild(smallCoin, 13);
    smallGold = HeroButton::frame("tb_gold");
    smallGold->setScale(0.7f);
    smallGold->setPosition(w / 2 + 343, h / 2 - 111);
    addChild(smallGold, 13);
}

// Sets the opening state: with a matching item the screen starts as if it had been picked,
// otherwise the anvil highlight pulses and both forge buttons give way to a note.
void Scene_DZ::preselect() {
    USER_GOODS_INFO* found = nullptr;
    if (goodsId > 0) {
        // An item deleted while another screen was open is no item any more.
        for (USER_GOODS_INFO& g : userGoodsList) {
            if (g.id != goodsId || g.state == -1) continue;
            // This is the address of the element in userGoodsList, not a copy, so what changes in
            // the list shows in editGoods too.
            found = &g;
            break;
        }
    }
    // Hidden in both cases; with an item, updateEditInfo() finds it invisible and starts its
    // pulse.
    materialHint->setVisible(false);
    if (found) {
        chosen = true;
        updateDZOrChMenuState(true);
        showTSDZGoodsAction(anvilHighlight, false, false);
        setNPCArmatureID(SMITH_ITEM);
        // Must be set before updateEditInfo(), which returns at once while editGoods is null.
        editGoods = found;
        updateEditInfo();
        return;
    }
    showTSDZGoodsAction(anvilHighlight, true, true);
    updateDZOrChMenuState(false);
    updateDZTSFont(0, kNoItem);
    updateDZTSFont(1, kNoItem);
    setNPCArmatureID(SMITH_NO_ITEM);
}

void Scene_DZ::initCallBack(float) { Tool::playBackGroundMusic("buildBG"); }

void Scene_DZ::autoNetThreadCallBack(int, const NetPayload&) {}

// Hands the shown numbers, their steps and labels to the counter helper together with the current
// purse, so spending anywhere reaches the top bar without a call from the spender.
void Scene_DZ::mainThread(float) {
    Tool::tbNumberData(shownGold, goldStep, 1, 1, Game_Unpack::getGold(), goldLabel, -1);
    Tool::tbNumberData(shownMoney, moneyStep, 10, 4, Game_Unpack::getMoney(), moneyLabel, -1);
}

// ---------------------------------------------------------------- small parts

void Scene_DZ::updateDZOrChMenuState(bool isChosen) {
    HeroButton::showEnabled(chooseButton, !isChosen);
    HeroButton::showEnabled(changeButton, isChosen);
}

// Covers four cases: pulse, show at once, fade out, hide at once. A null node is ignored, so
// callers can pass the result of a tag lookup directly.
void Scene_DZ::showTSDZGoodsAction(engine::Node* node, bool show, bool animate) {
    if (!node) return;
    // A running pulse repeats forever and would work against the new state if it were not stopped
    // first.
    node->stopAllActions();
    if (show && animate) {
        node->setVisible(true);
        node->setOpacity(0);
        // One round takes 3 seconds, 1.5 up and 1.5 down, starting from the opacity 0 set above.
        node->runAction(engine::RepeatForever::create(
            engine::Sequence::create(engine::FadeTo::create(1.5f, 255), engine::FadeTo::create(1.5f, 0), nullptr)));
    } else if (show) {
        node->setVisible(true);
        node->setOpacity(255);
    } else if (animate) {
        // The node counts as visible until Hide runs after 0.3 seconds; code that asks isVisible()
        // during the fade still gets true.
        node->runAction(engine::Sequence::create(engine::FadeTo::create(0.3f, 0), engine::Hide::create(), nullptr));
    } else {
        node->setVisible(false);
    }
}

// Sets one side's price row, 0 for the normal forge and anything else for the master forge. The
// value is either one of three markers, which bring a note and switch the button off, or an
// amount.
void Scene_DZ::updateDZTSFont(int which, int value) {
    engine::Label* note = which == 0 ? ptNote : dsNote;
    engine::Label* price = which == 0 ? ptPriceLabel : dsPriceLabel;
    engine::Sprite* icon = which == 0 ? smallCoin : smallGold;
    engine::MenuItemSprite* button = which == 0 ? ptButton : dsButton;
    int& stored = which == 0 ? ptPrice : dsPrice;
    if (value == kNoItem || value == kNoMaterial || value == kMaxed) {
        stored = 0;
        const char* key = value == kNoItem ? "TS_DZ_NO_EDIT_GOODS"
                          : value == kNoMaterial ? "TS_DZ_NO_CHO_GOODS"
                                                 : "TS_DZ_GOODS_MAX_LVL";
        note->setString(Tool::getString(key));
        note->setVisible(true);
        price->setVisible(false);
        icon->setVisible(false);
        HeroButton::showEnabled(button, false);
        if (which == 1) showTSDZGoodsAction(masterGlow, false, true);
        return;
    }
    // The normal side gets exp and turns it into coins, so 50 exp at a rate of 10 would cost 500;
    // the master side gets its gold price ready made.
    stored = which == 0 ? value * dzExp2MoneyRate : value;
    const int purse = which == 0 ? Game_Unpack::getMoney() : Game_Unpack::getGold();
    price->setString(Tool::int2str(stored));
    // A purse equal to the price stays white, one coin less turns it red. The colour does not
    // affect the button, which is enabled either way.
    price->setColor(purse < stored ? engine::Color3B(255, 0, 0) : kWhite);
    note->setVisible(false);
    price->setVisible(true);
    icon->setVisible(true);
    HeroButton::showEnabled(button, true);
    if (which == 1) showTSDZGoodsAction(masterGlow, true, true);
}

// The prices with no material ticked: below the top level the normal side asks for material, while
// the master side already has a price, since that depends on the item alone. At the top level both
// show the note for it.
void Scene_DZ::showRestingPrices() {
    if (!editGoods) return;
    if (editGoods->lvl < kMaxLevel) {
        updateDZTSFont(0, kNoMaterial);
        updateDZTSFont(1, Game_Unpack::getDSJDZNedGold(editGoods));
    } else {
        updateDZTSFont(0, kMaxed);
        updateDZTSFont(1, kMaxed);
    }
}

bool Scene_DZ::inAnvil(const engine::Vec2& point) const {
    // Bounding boxes are in the parent's space, so the touch point is first brought into this
    // layer's.
    return anvil->getBoundingBox().containsPoint(convertToNodeSpace(point));
}

// ---------------------------------------------------------------- choosing the item

void Scene_DZ::touchEditMenu(engine::Ref*) {
    Tool::playSoundEffect("a_UiTC");
    if (picker) picker->showChoDZGoods();
    setNPCArmatureID(SMITH_IDLE);
}

void Scene_DZ::touchEditIdx(int index) {
    Tool::playSoundEffect("a_TouchButton");
    // An index outside the picker's entries changes nothing; only the click sound has played by
    // then.
    if (!picker || index < 0 || index >= static_cast<int>(picker->getEntries().size())) return;
    if (!chosen) {
        chosen = true;
        updateDZOrChMenuState(true);
    }
    editGoods = picker->getEntries()[static_cast<size_t>(index)].goods;
    // The screen is redrawn for the new item before the picker closes over it.
    updateEditInfo();
    picker->closeUI();
}

// Chooses the smith's movement from the state behind the picker: no item yet, material list open
// with or without exp ticked, or an item whose list is still closed.
void Scene_DZ::choGoodsClosed() {
    if (!chosen) {
        setNPCArmatureID(SMITH_NO_ITEM);
    } else if (listOpen) {
        setNPCArmatureID(bar && bar->getAddExp() > 0 ? SMITH_READY : SMITH_IDLE);
    } else {
        // The queued id is set before the nod starts, the same order as for the shakes in
        // touchChoIdx().
        queuedSmith = SMITH_ITEM;
        setNPCArmatureID(SMITH_NOD);
    }
}

// Redraws everything that depends on editGoods. What the previous item left behind is cleared
// first: its icon, its lit stars, running previews and star effects.
void Scene_DZ::updateEditInfo() {
    if (!editGoods) return;
    // Remembers the level the item has now, before any forging on this screen raises it.
    starBaseLvl = editGoods->lvl;
    ptPrice = dsPrice = 0;
    // The icon is found by its tag, so without this the new one would be added on top of the old.
    removeChildByTag(kIconTag);
    for (int i = 0; i < kStars; ++i) {
        if (engine::Node* star = getChildByTag(kStarTag + i)) star->setVisible(false);
        if (engine::Node* tmp = getChildByTag(kTmpStarTag + i)) {
            tmp->stopAllActions();
            tmp->setVisible(false);
        }
        if (auto* effect = dynamic_cast<engine::Armature*>(getChildByTag(kStarArmTag + i))) {
            effect->stopAllActions();
            effect->getAnimation()->stop();
            effect->setVisible(false);
        }
    }
    if (bar) bar->showExp(editGoods);
    showTSDZGoodsAction(anvilHighlight, false, true);
    // The materials are selected for the item on the anvil, so an open list is rebuilt, without
    // sliding as it is already in place. With the list closed the hint is started just when
    // hidden, which leaves a running pulse undisturbed.
    if (listOpen)
        initChoTV(false);
    else if (!materialHint->isVisible())
        showTSDZGoodsAction(materialHint, true, true);
    // An item without its goods_info falls back to pid 0; a pid of 12 gives the frame
    // "gItem_tb_12".
    const int pid = editGoods->goods_info ? editGoods->goods_info->pid : 0;
    engine::Sprite* icon = HeroButton::frame(TextFormat::format("gItem_tb_%i", {pid}));
    icon->setPosition(anvil->getPosition() + engine::Vec2(0, 6));
    addChild(icon, 6, kIconTag);
    updateEditGoodsInfo(editGoods);
    updateEditGoodsStar(editGoods->lvl);
    // Comes last and replaces the zero prices set at the top with the ones for this item.
    showRestingPrices();
}

void Scene_DZ::updateEditGoodsInfo(USER_GOODS_INFO* item) {
    if (!content || !item) return;
    // The old text is hidden first, then the base lines and the lines for the current level are
    // shown.
    content->hiddenContFont();
    content->showBaseCont(item);
    content->showStarCont(item, item->lvl);
}

void Scene_DZ::updateEditGoodsStar(int level) {
    // Level 3 lights stars 0 to 2; a level above five lights no more than the five that exist.
    for (int i = 0; i < level && i < kStars; ++i) {
        engine::Node* star = getChildByTag(kStarTag + i);
        if (!star) continue;
        star->setVisible(true);
        star->setOpacity(255);
        star->setScale(0.9f);
        // Each star pops from 0.9 to 1.1 and settles at 1.0, 0.3 seconds in all.
        star->runAction(engine::Sequence::create(engine::ScaleTo::create(0.2f, 1.1f), engine::ScaleTo::create(0.1f, 1.0f),
                                                 nullptr));
    }
}

void Scene_DZ::showStarCont(int level) {
    if (content && editGoods) content->showStarCont(editGoods, level);
}

// Previews the level that the ticked material would reach. With from 2 and count 4, stars 2 and 3
// pulse, star 4 fades out, and the item text shows level 4. Stars below from are left alone, and a
// negative from counts as 0.
void Scene_DZ::updateTmpEditGoodsInfoStar(int from, int count) {
    for (int i = from < 0 ? 0 : from; i < kStars; ++i)
        showTSDZGoodsAction(getChildByTag(kTmpStarTag + i), i < count, true);
    showStarCont(count);
}

// ---------------------------------------------------------------- materials

void Scene_DZ::initChoTV(bool slide) {
    if (!editGoods) return;
    materials = Game_Unpack::getUserDZGoodsList(heroes, false, true, false, editGoods);
    if (materialList) {
        materialList->removeFromParent();
        // Cleared at once, so after the early return below a null pointer means that there is no
        // list to tick.
        materialList = nullptr;
    }
    if (materials.empty()) {
        showTSDZGoodsAction(noMaterialHint, true, true);
        return;
    }
    if (noMaterialHint->isVisible()) showTSDZGoodsAction(noMaterialHint, false, true);
    materialList = UI_TV::create(listSize, cellSize);
    if (!materialList) return;
    materialList->initDZChoGoods(materials, [this](int index) { return touchChoIdx(index); });
    const engine::Vec2 at(winSize.width / 2 - 463, 0);
    // A sliding list starts 100 px lower and rises to its place in 0.1 seconds.
    materialList->setPosition(slide ? at - engine::Vec2(0, 100) : at);
    addChild(materialList, 100);
    if (slide) materialList->runAction(engine::MoveTo::create(0.1f, at));
}

// The tick itself is the record: a cell counts as chosen when it carries the mark child. The
// result holds indexes into materials in ascending order and is empty without a list.
std::vector<int> Scene_DZ::tickedMaterials() const {
    std::vector<int> ticked;
    if (!materialList) return ticked;
    for (size_t i = 0; i < materials.size(); ++i) {
        engine::Sprite* cell = materialList->getCell(static_cast<int>(i));
        if (cell && cell->getChildByTag(UI_TV::CHILD_MARK)) ticked.push_back(static_cast<int>(i));
    }
    return ticked;
}

// Ticks or unticks one material. The mark on the cell tells which of the two it is, and the same
// exp goes to the bar with a plus or a minus, so a material of 30 adds 30 and later takes 30 back.
bool Scene_DZ::touchChoIdx(int index) {
    Tool::playSoundEffect("a_TouchButton");
    if (!editGoods || !bar || !materialList || index < 0 || index >= static_cast<int>(materials.size())) return true;
    engine::Sprite* cell = materialList->getCell(index);
    if (!cell) return true;
    const bool deselect = cell->getChildByTag(UI_TV::CHILD_MARK) != nullptr;
    const int amount = deselect ? -materials[static_cast<size_t>(index)].exp : materials[static_cast<size_t>(index)].exp;
    // An item already at the top level takes no material: the smith shakes his head and the cell
    // keeps its state.
    if (editGoods->lvl >= kMaxLevel) {
        queuedSmith = SMITH_IDLE;
        setNPCArmatureID(SMITH_SHAKE);
        return true;
    }
    // Once the preview has reached the top level further ticks are refused, but unticking still
    // passes, so the player can change the selection.
    if (!deselect && bar->getTmpLvl() >= kMaxLevel) {
        queuedSmith = SMITH_READY;
        setNPCArmatureID(SMITH_SHAKE);
        return true;
    }
    bar->addTmpExpNum(amount);
    if (bar->getAddExp() > 0) {
        // getAddExp() decides here whether any material counts, while the price is worked out from
        // getUserChoGoodsYXExp().
        updateDZTSFont(0, bar->getUserChoGoodsYXExp());
        // Without this check each further tick would start the ready movement again from its
        // beginning.
        if (smithId != SMITH_READY && smithId != SMITH_READY_END) setNPCArmatureID(SMITH_READY);
    } else {
        updateDZTSFont(0, kNoMaterial);
        setNPCArmatureID(SMITH_IDLE);
    }
    // Changed last, so a refused tick, which returned earlier, leaves the mark as it was.
    materialList->updateDZGoodsCho(cell, deselect ? 0 : 1);
    return true;
}

// ---------------------------------------------------------------- touches

bool Scene_DZ::onTouchBegan(engine::Touch* touch, engine::Event*) {
    const engine::Vec2 p = touch->getLocation();
    if (inAnvil(p)) {
        touchEditMenu(nullptr);
        return true;
    }
    if (!chosen || listOpen) return true;
    const engine::Vec2 local = convertToNodeSpace(p);
    // The same left edge and size as the list that initChoTV() places, so the two must change
    // together. On a window 1136 wide it starts at 568 - 463 = 105.
    const engine::Rect area(winSize.width / 2 - 463, 0, listSize.width, listSize.height);
    if (!area.containsPoint(local)) return true;
    // Set before the list is built, so an item changed later makes updateEditInfo() rebuild the
    // list, and this branch is not entered again.
    listOpen = true;
    showTSDZGoodsAction(materialHint, false, true);
    initChoTV(true);
    queuedSmith = SMITH_IDLE;
    setNPCArmatureID(SMITH_NOD);
    return true;
}

void Scene_DZ::onTouchMoved(engine::Touch*, engine::Event*) {}

void Scene_DZ::onTouchEnded(engine::Touch*, engine::Event*) {}

// ---------------------------------------------------------------- help and back

void Scene_DZ::touchSceneHelp(engine::Ref*) {
    Tool::playSoundEffect("a_UiTC");
    UI_Show_Help* help = UI_Show_Help::createHelp("dz_help" + languageSuffix + ".png", 1);
    if (!help) return;
    addChild(help, kHelpZ);
    // The timer belongs to the help node itself, so it cannot fire on a help page that is already
    // gone.
    help->scheduleOnce([help](float dt) { help->showHelp(dt); }, 0.01f, "showHelp");
}

void Scene_DZ::toScene(engine::Ref*) {
    Tool::playSoundEffect("a_TouchButton");
    // Either id being set means the forge was opened for a hero or an item, and the way back is
    // the partner hall. With hero 0 and item 7 it still goes there, passing hero 0; with neither
    // it goes to the world.
    HeroActions::travel(heroId > 0 || goodsId > 0 ? SceneId::kPartnerHall : SceneId::kWorld, heroId, 0);
}
