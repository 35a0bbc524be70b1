/*
 * Shows one hero's property page: figure, stats, worn items, tier rows, and an unlock offer when
 * the hero is not owned. The page is built once, hidden, and reused; updatePro sets shownHero,
 * fills the page and zooms it in, and closeUI plays the way out before closeUICallBack clears it.
 * Nearly everything reads shownHero, so it must be set before filling, and clearHero must run
 * before another hero is shown. The base stats are a snapshot of the hero, against which
 * updateBaseData measures gains and floats them up one after another.
 */
#include "hero/UI_HuoBan_Pro.h"

#include <algorithm>

#include "engine/ActionInstant.h"
#include "engine/ActionInterval.h"
#include "engine/ActionTint.h"
#include "engine/ActionTransform.h"
#include "engine/Armature.h"
#include "engine/ArmatureAnimation.h"
#include "engine/AutoreleasePool.h"
#include "engine/Director.h"
#include "engine/Label.h"
#include "engine/LayerColor.h"
#include "engine/Menu.h"
#include "engine/MenuItemSprite.h"
#include "log/PlatformLog.h"
#include "engine/Repeat.h"
#include "engine/Sequence.h"
#include "engine/Spawn.h"
#include "engine/Sprite.h"
#include "engine/SpriteBatchNode.h"
#include "engine/Touch.h"

#include "data/GameGlobal.h"
#include "data/Game_Unpack.h"
#include "hero/HeroActions.h"
#include "hero/HeroButton.h"
#include "hero/HeroGrant.h"
#include "hero/HuoBanHallHost.h"
#include "hero/UI_HuoBan_Goods.h"
#include "hero/UI_HuoBan_XF.h"
#include "hero/UI_Unlock_NPC.h"
#include "net/CurlHttp.h"
#include "net/NetActTable.h"
#include "net/NetPayload.h"
#include "net/QuickPayTool.h"
#include "scene/SceneIds.h"
#include "tool/Tool.h"
#include "tool/TouchListeners.h"
#include "tool/UI_Help.h"
#include "tool/UI_MsgBox.h"

namespace {

const char* kTag = "UI_HuoBan_Pro";
constexpr int kHelpTrigger = 3;
// Message boxes must lie above the sub-pages, which sit at 1000 and 1100, and the armature at
// 1001.
constexpr int kBoxZ = 1000000;
constexpr int kGoodsPageZ = 1000;
constexpr int kXFPageZ = 1100;
constexpr int kHappyZ = 1001;
constexpr int kChangeZ = 200;
// Tags of the three panels of a row, with the row number added: row 2 has 202, 302 and 402. The
// gaps of 100 keep the kinds apart for rows 0 to 3.
constexpr int kFaceTag = 200;
constexpr int kCostTag = 300;
constexpr int kMaxTag = 400;
// Light tags are this plus ten times the row plus the tier, so they run from 101 to 135. They
// belong to the batch node and cannot clash with tags in the content layer.
constexpr int kLightTagBase = 100;
const engine::Color3B kWhite(255, 255, 255);
const engine::Color3B kGreen(0, 255, 34);
const engine::Color3B kGrey(130, 130, 130);
const engine::Color3B kRed(233, 72, 52);
const engine::Color3B kGold(255, 241, 141);

engine::Label* outlined(const std::string& text, float size, const engine::Color3B& colour) {
    engine::Label* label =
        Tool::getTxtLableNoShaDow(text, size, colour, engine::TextHAlignment::LEFT, engine::TextVAlignment::TOP);
    label->enableOutline(engine::Color4B(0, 0, 0, 255), 2);
    return label;
}

engine::Label* shadowed(const std::string& text, float size, const engine::Color3B& colour) {
    engine::Label* label =
        Tool::getTxtLableNoShaDow(text, size, colour, engine::TextHAlignment::CENTER, engine::TextVAlignment::TOP);
    label->enableShadow(engine::Color4B(0, 0, 0, 255), engine::Size(2, -2));
    return label;
}

} // namespace

// The cap and the hall are stored before initPro, because building the rows greys tiers by the cap
// and the sub-pages are handed the hall.
UI_HuoBan_Pro* UI_HuoBan_Pro::createHuoBanPro(int cap, HuoBanHallHost* host) {
    return engine::createWith<UI_HuoBan_Pro>([cap, host](UI_HuoBan_Pro& page) {
        if (!page.engine::Layer::init()) return false;
        page.levelCap = cap;
        page.hall = host;
        return page.initPro();
    });
}

// The network callback captures the page, so it has to be removed here or a later reply would call
// into a destroyed object. The touch refs are released for the same reason.
UI_HuoBan_Pro::~UI_HuoBan_Pro() {
    if (xfListener) CurlHttp::removeEventListener(NetAct::kFifthItem, xfListener);
    TouchListeners::remove(touchListener);
    TouchListeners::remove(happyBlocker);
}

// ---------------------------------------------------------------- building

bool UI_HuoBan_Pro::initPro() {
    // The window size comes first, since the builders place everything from it.
    winSize = engine::Director::getInstance()->getWinSize();
    // Registered for the page's whole life, not just while it is open. Replies therefore also
    // arrive while the page is hidden, and the callback itself has to check for that.
    xfListener =
        CurlHttp::addEventListener(NetAct::kFifthItem, [this](const NetPayload& p) { toNetHuoBanXFCallBack(p); });
    engine::LayerColor* dim =
        engine::LayerColor::create(engine::Color4B(0, 0, 0, blackLayerNum), winSize.width, winSize.height);
    addChild(dim, 0);
    bottomLayer = engine::Layer::create();
    addChild(bottomLayer, 10);
    topLayer = engine::Layer::create();
    addChild(topLayer, 10);
    contentLayer = engine::Layer::create();
    addChild(contentLayer, 1);
    shownCoins = Game_Unpack::getMoney();
    shownPremium = Game_Unpack::getGold();
    // The starting steps are the same 100 and 40 that rollLabels passes along for the two
    // counters.
    coinStep = 100;
    premiumStep = 40;

    // The order of the builders matters: buildBackground sets the positions the others start from,
    // and buildButtons reads lockPicture, which buildRows creates.
    buildBackground();
    buildRows();
    buildButtons();
    goodsPage = UI_HuoBan_Goods::createHuoBanGoods(this, hall);
    if (goodsPage) {
        goodsPage->setPosition(0, 0);
        addChild(goodsPage, kGoodsPageZ);
    }
    xfPage = UI_HuoBan_XF::createHuoBanXF(this, hall);
    if (xfPage) addChild(xfPage, kXFPageZ);
    happy = engine::Armature::create(Tool::getResNameWithLanguage("Happy"));
    if (happy) {
        happy->setPosition(winSize.width / 2, winSize.height / 2);
        happy->setVisible(false);
        happy->getAnimation()->setMovementEventCallFunc(
            [this](engine::Armature* a, engine::MovementEventType e, const std::string& m) { happyCheck(a, e, m); });
        addChild(happy, kHappyZ);
    }
    buildBottomMenu();
    buildTopBar();
    buildArrows();
    if (background) {
        fifthGlow = engine::Armature::create("HB_XF_DH");
        if (fifthGlow) {
            fifthGlow->setPosition(background->getPositionX() - 332, background->getPositionY() - 59);
            fifthGlow->setVisible(false);
            fifthGlow->getAnimation()->playWithIndex(0);
            contentLayer->addChild(fifthGlow, 5);
        }
    }
    selectedRow = -1;
    baseHp = baseAp = baseDef = baseGs = 0;
    baseTx = 0.0f;
    // The closed pose: the top bar 100 above its place, the bottom bar 100 below, the content
    // shrunk to nothing. updatePro animates away from this pose and closeUI goes back to it.
    topLayer->setPosition(0, 100);
    bottomLayer->setPosition(0, -100);
    contentLayer->setScale(0.0f);
    setVisible(false);
    return true;
}

// Makes a one-shot effect that hides itself when its movement completes, so a caller only has to
// show and play it. Returns null when the armature cannot be created, which callers have to check
// before use.
engine::Armature* UI_HuoBan_Pro::addHidingArmature(const std::string& name, const engine::Vec2& at, int z) {
    engine::Armature* arm = engine::Armature::create(name);
    if (!arm) return nullptr;
    arm->setPosition(at);
    arm->setVisible(false);
    arm->getAnimation()->setMovementEventCallFunc(
        [](engine::Armature* a, engine::MovementEventType event, const std::string&) {
            if (event == engine::MovementEventType::COMPLETE) a->setVisible(false);
        });
    contentLayer->addChild(arm, z);
    return arm;
}

// Places the background and works out the coordinates the other builders use. A picture that fails
// to load is replaced by an empty sprite, so later code can use the pointers without testing them.
void UI_HuoBan_Pro::buildBackground() {
    background = Tool::getPNG("huoban_pro_bg");
    if (!background) background = engine::Sprite::create();
    const engine::Size bs = background->getContentSize();
    // Puts the top edge of the background 55.5 below the top of the window, whatever the picture's
    // height.
    background->setPosition(winSize.width / 2, winSize.height - bs.height / 2 - 55.5f);
    contentLayer->addChild(background, 0);
    const float bx = background->getPositionX(), by = background->getPositionY();
    underPanel = Tool::getPNG("huoban_pro_bg_u");
    if (!underPanel) underPanel = engine::Sprite::create();
    underPanel->setPosition(bx + 90, by - 18);
    underPanel->setVisible(false);
    contentLayer->addChild(underPanel, 10);

    // Hit areas of the weapon, armour and ring slots in content layer coordinates. showWornIcons
    // puts its icons at the same origins and the tutorial is given the same rectangles, so all
    // three move together.
    slotRects[0] = engine::Rect(bx - 354.5f, by - 175, 73, 73);
    slotRects[1] = engine::Rect(bx - 259.5f, by - 175, 73, 73);
    slotRects[2] = engine::Rect(bx - 163.5f, by - 175, 73, 73);
    const float ux = underPanel->getPositionX(), uy = underPanel->getPositionY();
    // Taken from the under panel, which sits at +90, -18 from the background's centre. Relative to
    // that centre the panel edge is therefore at x +248, the first light at x -11 and row zero at
    // y +112.
    panelEdgeX = ux + 158;
    firstLightX = ux - 101;
    rowZeroY = uy + 130;

    batch = engine::SpriteBatchNode::create("DUV_QOV_RPG/PNG/hbGNPlist" + languageSuffix + ".png", 29);
    if (batch) contentLayer->addChild(batch, 15);
    // Marks the hero's standing place as well as playing the change effect: showFigure puts the
    // figure at this armature's position.
    changeArm = addHidingArmature("F_Ch_Arm", engine::Vec2(bx - 230, by - 12), 3);
    nextTierArm = engine::Armature::create("HB_U_TS");
    if (nextTierArm) {
        nextTierArm->setVisible(false);
        contentLayer->addChild(nextTierArm, 50);
    }
    blink = engine::Sprite::create();
    blink->setVisible(false);
    contentLayer->addChild(blink, 15);
}

// Creates the four stat rows once, all hidden: five tier lights, three alternative panels stacked
// on one spot, a value and a gain label. Showing a hero then only switches visibility and text.
void UI_HuoBan_Pro::buildRows() {
    for (int r = 0; r < 4; ++r) {
        const float y = rowZeroY - kRowStep * r;
        for (int t = 1; t <= 5; ++t) {
            engine::Sprite* light = Tool::getPNG("huoban_pro_lvl_" + std::to_string(t));
            if (!light) continue;
            const float w = light->getContentSize().width;
            // Half the width is added because sprites are placed by their centre. The left edges
            // thus stay kLightStep apart even if the five pictures differ in width.
            light->setPosition(firstLightX + w / 2 + kLightStep * (t - 1), y);
            light->setVisible(false);
            // Tiers above the cap stay grey: with a cap of 3, lights 4 and 5 are greyed in each
            // row. This is set once here, from the cap given at creation.
            if (t > levelCap) light->setColor(kGrey);
            // The light for row 2, tier 3 gets tag 100 + 20 + 3 = 123, which getTierLight looks
            // up. Without a batch node no light is kept, and the lookup returns null.
            if (batch) batch->addChild(light, 0, kLightTagBase + 10 * r + t);
        }
        const char* panels[3] = {"huoban_pro_a_lvl", "huoban_pro_a_lvl_c", "huoban_pro_lvl_max"};
        const int tags[3] = {kFaceTag, kCostTag, kMaxTag};
        for (int k = 0; k < 3; ++k) {
            engine::Sprite* panel = Tool::getPNG(panels[k]);
            // An empty sprite still takes the tag, so getRowPanel finds a node for each row and
            // kind, and clearHero can hide it without a null test.
            if (!panel) panel = engine::Sprite::create();
            panel->setPosition(panelEdgeX - panel->getContentSize().width / 2, y);
            panel->setVisible(false);
            contentLayer->addChild(panel, 9, tags[k] + r);
        }
        valueLabels[r] = outlined("", 25, kWhite);
        valueLabels[r]->setAnchorPoint(engine::Vec2(0.0f, 0.5f));
        valueLabels[r]->setPosition(firstLightX + 10, y);
        contentLayer->addChild(valueLabels[r], 20);
        gainLabels[r] = outlined("", 25, kGreen);
        gainLabels[r]->setAnchorPoint(engine::Vec2(0.0f, 0.5f));
        gainLabels[r]->setVisible(false);
        contentLayer->addChild(gainLabels[r], 20);
    }
    const float bx = background->getPositionX(), by = background->getPositionY();
    transformBadge = Tool::getPNG("huoban_c_jj");
    if (!transformBadge) transformBadge = engine::Sprite::create();
    transformBadge->setPosition(bx - 165, by - 10);
    transformBadge->setVisible(false);
    contentLayer->addChild(transformBadge, 20);
    levelUpArm = addHidingArmature("ShengJi", engine::Vec2(), 30);
    lockPicture = Tool::getPNG("huoban_pro_lock");
    if (!lockPicture) lockPicture = engine::Sprite::create();
    lockPicture->setPosition(bx + 166, by + 60);
    lockPicture->setVisible(false);
    // A batch node can only hold sprites that use its own texture, so the lock joins the batch
    // when the textures match and goes directly into the content layer otherwise.
    if (batch && lockPicture->getTexture() == batch->getTexture())
        batch->addChild(lockPicture);
    else
        contentLayer->addChild(lockPicture, 15);
    lockText = Tool::getTxtLableNoShaDow("", 22, kRed, engine::TextHAlignment::CENTER, engine::TextVAlignment::TOP);
    // Unlock texts are formatted from strings of varying length, so they wrap at 400 instead of
    // running across the panel.
    lockText->setMaxLineWidth(400);
    lockText->setPosition(lockPicture->getPositionX(), by - 66);
    lockText->setVisible(false);
    contentLayer->addChild(lockText, 1);
}

// Creates the buttons inside the zooming content, plus the name and fifth-item labels. Needs
// lockPicture to exist, as the unlock button lines up under it.
void UI_HuoBan_Pro::buildButtons() {
    const float bx = background->getPositionX(), by = background->getPositionY();
    const engine::Size bs = background->getContentSize();
    engine::Menu* menu = engine::Menu::create();
    menu->setPosition(0, 0);
    contentLayer->addChild(menu, 1);
    closeButton = HeroButton::make("menu_close", [this](engine::Ref* s) { closeUI(s); });
    closeButton->setPosition(bx + bs.width / 2 - 20, by + bs.height / 2 - 20);
    unlockButton = HeroButton::make("huoban_unlock", [this](engine::Ref* s) { unlockNPC(s); });
    unlockButton->setPosition(lockPicture->getPositionX(), winSize.height / 2 - 125);
    // Stays off until showNotOwned finds an unlock kind that a button can serve.
    HeroButton::showEnabled(unlockButton, false);
    fifthButton = HeroButton::make("huoban_ckxf", [this](engine::Ref* s) { editXF(s); });
    fifthButton->setPosition(bx - 122, by - 58.5f);
    codexButton = HeroButton::make("huoban_rwxx", [this](engine::Ref* s) { rwxx(s); });
    codexButton->setPosition(bx + 138, by + 192.5f);
    petButton = HeroButton::make("huoban_rwbb", [this](engine::Ref* s) { editBB(s); });
    petButton->setPosition(bx - 138, by + 192.5f);
    for (engine::MenuItemSprite* item : {closeButton, unlockButton, fifthButton, codexButton, petButton})
        menu->addChild(item);

    nameLabel = shadowed("", 24, kGold);
    nameLabel->setPosition(bx, by + 194);
    contentLayer->addChild(nameLabel, 10);
    fifthLabel = shadowed("", 22, kRed);
    fifthLabel->setAnchorPoint(engine::Vec2(0.0f, 0.5f));
    fifthLabel->setPosition(bx - 290, by - 59);
    contentLayer->addChild(fifthLabel, 10);
}

// Creates the three slot buttons and the max button 40 below the background's lower edge. They
// live in bottomLayer, so they slide with that bar instead of zooming with the content, and start
// switched off.
void UI_HuoBan_Pro::buildBottomMenu() {
    const float y = background->getPositionY() - background->getContentSize().height / 2 - 40;
    engine::Menu* menu = engine::Menu::create();
    menu->setPosition(0, 0);
    bottomLayer->addChild(menu);
    slotButtons[0] = HeroButton::make("huoban_add_wuqi", [this](engine::Ref* s) { editWQ(s); });
    slotButtons[1] = HeroButton::make("huoban_add_fangju", [this](engine::Ref* s) { editZB(s); });
    slotButtons[2] = HeroButton::make("huoban_add_jiezhi", [this](engine::Ref* s) { editJZ(s); });
    maxButton = HeroButton::make("huoban_max_lvl", [this](engine::Ref* s) { qupLvl(s); });
    for (engine::MenuItemSprite* item : {slotButtons[0], slotButtons[1], slotButtons[2], maxButton}) {
        item->setPositionY(y);
        HeroButton::showEnabled(item, false);
        menu->addChild(item);
    }
}

void UI_HuoBan_Pro::buildTopBar() {
    const float y = winSize.height * topMenuPosyBase;
    const float left = background->getPositionX() - background->getContentSize().width / 2;
    // Lays out one counter from its left edge and returns the right edge of its plate. With iconX
    // 100, an icon 40 wide and a plate 120 wide, the icon is centred at 120, the plate spans 120
    // to 240, and 240 is returned, so the coin counter starts at 270.
    const auto place = [this, y](const char* icon, const char* plate, float iconX, engine::Label*& label,
                                 int value) -> float {
        engine::Sprite* i = Tool::getPNG(icon);
        engine::Sprite* p = Tool::getPNG(plate);
        if (!i) i = engine::Sprite::create();
        if (!p) p = engine::Sprite::create();
        const float x = iconX + i->getContentSize().width / 2;
        i->setPosition(x, y);
        p->setPosition(x + p->getContentSize().width / 2, y);
        // The plate starts at the icon's centre, so it has to be drawn below the icon, and the
        // number above both.
        topLayer->addChild(p, 298);
        topLayer->addChild(i, 299);
        label = Tool::getTxtLable(Tool::int2str(value), 25, kWhite, engine::TextHAlignment::CENTER,
                                  engine::TextVAlignment::TOP);
        label->setPosition(p->getPosition());
        topLayer->addChild(label, 300);
        return p->getPositionX() + p->getContentSize().width / 2;
    };
    const float premiumEnd = place("tb_gold", "tb_gold_bg", left, premiumLabel, shownPremium);
    place("tb_money", "tb_money_bg", premiumEnd + 30, coinLabel, shownCoins);
}

void UI_HuoBan_Pro::buildArrows() {
    prevArrow = engine::Sprite::createWithSpriteFrameName("huoban_fx.png");
    nextArrow = engine::Sprite::createWithSpriteFrameName("huoban_fx.png");
    if (!prevArrow) prevArrow = engine::Sprite::create();
    if (!nextArrow) nextArrow = engine::Sprite::create();
    const float w = prevArrow->getContentSize().width;
    prevArrow->setPosition(w / 2 + 10, winSize.height / 2);
    // Both arrows use the same picture; the negative scale mirrors it for the left side.
    prevArrow->setScaleX(-1.0f);
    nextArrow->setPosition(winSize.width - 10 - w / 2, winSize.height / 2);
    for (engine::Sprite* arrow : {prevArrow, nextArrow}) {
        arrow->setVisible(false);
        addChild(arrow, 2);
    }
    // The hit areas are taken once, as the arrows never move. onTouchEnded tests them in content
    // layer coordinates, which agree with the page's own while the content is at scale 1.
    prevRect = prevArrow->getBoundingBox();
    nextRect = nextArrow->getBoundingBox();
    arrowsInUse = false;
}

// ---------------------------------------------------------------- opening and closing

void UI_HuoBan_Pro::tbData() {
    // Sets both counters to the current totals at once. rollLabels, by contrast, moves them there
    // in steps.
    shownCoins = Game_Unpack::getMoney();
    shownPremium = Game_Unpack::getGold();
    coinLabel->stopAllActions();
    premiumLabel->stopAllActions();
    coinLabel->setString(Tool::int2str(shownCoins));
    premiumLabel->setString(Tool::int2str(shownPremium));
}

// Moves both counters on towards the real totals and passes the call on to xfPage, so one call
// serves both pages.
void UI_HuoBan_Pro::rollLabels() {
    Tool::tbNumberData(shownCoins, coinStep, 100, 10, Game_Unpack::getMoney(), coinLabel, -1);
    Tool::tbNumberData(shownPremium, premiumStep, 40, 2, Game_Unpack::getGold(), premiumLabel, -1);
    if (xfPage) xfPage->rollLabels();
}

// Opens the page on a hero, or refills it if it is already open; without a hero nothing happens.
// When an item is given and the hero is owned, the slot page opens on top with that item chosen.
void UI_HuoBan_Pro::updatePro(FIGHT_NPC_INFO* hero, USER_GOODS_INFO* item) {
    if (!hero) return;
    Tool::playSoundEffect("a_UiTC");
    tbData();
    // The page can be open already, so the listener is only added when there is none;
    // closeUICallBack removes it.
    if (!touchListener) touchListener = TouchListeners::addOwn(this, true);
    setVisible(true);
    isClosing = false;
    HeroButton::showEnabled(closeButton, true);
    // A page still open on another hero is cleared first.
    if (shownHero && shownHero != hero) updateNPCProContent(1);
    // Must be set before the next two calls, which both read it: checkFX counts heroes with the
    // same owned state, and the fill draws this hero.
    shownHero = hero;
    checkFX();
    updateNPCProContent(0);
    // Also drops a closing sequence still under way. Otherwise its closeUICallBack would hide and
    // empty the page that was just reopened.
    contentLayer->stopAllActions();
    // The tutorial check waits for the zoom to end, 0.15 + 0.08 = 0.23 s, because the rectangles
    // it is given hold for the content at full size.
    contentLayer->runAction(engine::Sequence::create(engine::ScaleTo::create(0.15f, 1.15f),
                                                     engine::ScaleTo::create(0.08f, 1.0f),
                                                     engine::CallFunc::create([this] { checkHelp(); }), nullptr));
    for (engine::Layer* bar : {topLayer, bottomLayer}) {
        bar->stopAllActions();
        bar->runAction(engine::Sequence::create(engine::DelayTime::create(0.15f),
                                                engine::MoveTo::create(0.1f, engine::Vec2(0, 0)), nullptr));
    }
    // The item's type serves as the slot number, so the slot page opens where that item belongs.
    if (item && item->goods_info && hero->owned && goodsPage)
        goodsPage->showUI(hero, item->goods_info->type, item->id);
}

// Only starts the way out; the page stays filled until closeUICallBack runs 0.05 + 0.08 + 0.15 =
// 0.28 s later. Meanwhile isClosing makes touches and the unlock button do nothing.
void UI_HuoBan_Pro::closeUI(engine::Ref*) {
    Tool::playSoundEffect("a_TouchButton");
    isClosing = true;
    for (engine::MenuItemSprite* item : {slotButtons[0], slotButtons[1], slotButtons[2], maxButton, petButton,
                                         fifthButton, codexButton})
        item->setEnabled(false);
    topLayer->stopAllActions();
    bottomLayer->stopAllActions();
    topLayer->runAction(engine::MoveTo::create(0.1f, engine::Vec2(0, 100)));
    bottomLayer->runAction(engine::MoveTo::create(0.1f, engine::Vec2(0, -100)));
    // A second press during the animation drops the first sequence along with its callback, so the
    // clearing still happens once.
    contentLayer->stopAllActions();
    contentLayer->runAction(engine::Sequence::create(engine::DelayTime::create(0.05f),
                                                     engine::ScaleTo::create(0.08f, 1.15f),
                                                     engine::ScaleTo::create(0.15f, 0.0f),
                                                     engine::CallFunc::create([this] { closeUICallBack(); }), nullptr));
    if (arrowsInUse) {
        for (engine::Sprite* arrow : {prevArrow, nextArrow}) {
            arrow->stopAllActions();
            arrow->runAction(engine::FadeTo::create(0.2f, 0));
        }
    }
}

// Takes the page down after the closing animation. The hall is told that no hero is current before
// its own tutorial check runs, so that check sees the hall without an open page.
void UI_HuoBan_Pro::closeUICallBack() {
    TouchListeners::remove(touchListener);
    prevArrow->stopAllActions();
    nextArrow->stopAllActions();
    prevArrow->setVisible(false);
    nextArrow->setVisible(false);
    HeroButton::showEnabled(closeButton, false);
    setVisible(false);
    updateNPCProContent(1);
    if (hall) hall->setCurrentHero(-1);
    shownHero = nullptr;
    if (hall) hall->checkHelp();
}

// ---------------------------------------------------------------- showing a hero

void UI_HuoBan_Pro::tbBaseData() {
    if (!shownHero) return;
    baseHp = shownHero->hp;
    baseAp = shownHero->ap;
    baseDef = shownHero->def;
    // Truncated to a whole number: an interval of 95.7 is kept as 95, so a later 95.2 does not
    // count as a gain in updateBaseData while 94.5 does.
    baseGs = static_cast<int>(shownHero->gs);
    baseTx = shownHero->tx;
}

void UI_HuoBan_Pro::updateNPCProContent(int clear) {
    // Zero fills the page from shownHero; other values empty it. Emptying does not read shownHero,
    // so the caller decides when to change it.
    if (clear == 0) {
        tbBaseData();
        showNPC();
        return;
    }
    clearHero();
}

// Hides or removes what showNPC puts up, leaving a blank page for the next hero. It leaves
// shownHero alone.
void UI_HuoBan_Pro::clearHero() {
    underPanel->setVisible(false);
    lockPicture->setVisible(false);
    lockText->setVisible(false);
    for (int r = 0; r < 4; ++r) {
        valueLabels[r]->setVisible(false);
        gainLabels[r]->setVisible(false);
        for (int k = 0; k < 3; ++k) getRowPanel(r, k)->setVisible(false);
        for (int t = 1; t <= 5; ++t)
            if (engine::Node* light = getTierLight(r, t)) light->setVisible(false);
    }
    nameLabel->setString("");
    fifthLabel->setString("");
    if (nextTierArm) nextTierArm->setVisible(false);
    blink->stopAllActions();
    blink->setVisible(false);
    for (engine::MenuItemSprite* item : {unlockButton, slotButtons[0], slotButtons[1], slotButtons[2], maxButton})
        HeroButton::showEnabled(item, false);
    // The pointer has to be reset as well: showFigure keeps an existing figure, so the next hero
    // would otherwise appear with this one's body.
    if (heroFigure) {
        heroFigure->removeFromParent();
        heroFigure = nullptr;
    }
    if (petFigure) {
        // A pet between two appearances has a 3 s wait pending, which must not start it again
        // after removal.
        petFigure->stopAllActions();
        petFigure->removeFromParent();
        petFigure = nullptr;
    }
    selectedRow = -1;
    // Worn icons and the star picture are made anew for each hero and kept by tag only, so this is
    // how they are found again.
    for (int tag : {kIconTagBase, kIconTagBase + 1, kIconTagBase + 2, kStarTag}) contentLayer->removeChildByTag(tag);
}

void UI_HuoBan_Pro::showNPC() {
    FIGHT_NPC_INFO* hero = shownHero;
    // The hero's type record supplies name, picture and star, so nothing can be drawn without it.
    if (!hero || !hero->npc) return;
    nameLabel->setString(hero->npc->name);
    if (hero->xf_goods) {
        fifthLabel->setString(hero->xf_goods->name);
        fifthLabel->setColor(UI_HuoBan_XF::getColor(hero->xf_goods->pz));
    } else {
        fifthLabel->setString(Tool::getString("STR_TS_XF_NULL"));
        fifthLabel->setColor(UI_HuoBan_XF::getColor(-1));
    }
    // Comes before showOwned, which prints the hero's stat fields.
    Game_Unpack::unpackFightNPCPro(*hero, 0);
    if (hall) hall->setCurrentHero(hero->id);
    // The figure comes first: showOwned plays it and places the pet by it, and showNotOwned dims
    // it.
    showFigure();
    if (hero->owned)
        showOwned();
    else
        showNotOwned();
    const float bx = background->getPositionX(), by = background->getPositionY();
    // A hero not yet owned has no star of its own to show, so its type's starting star is used.
    const int star = hero->owned ? hero->star : hero->npc->init_star;
    if (engine::Sprite* stars = Tool::getPNG("huoban_npc_star_" + std::to_string(star))) {
        stars->setPosition(bx - 340, by + 76);
        contentLayer->addChild(stars, 1, kStarTag);
    }
    transformBadge->setVisible(hero->npc->def_arm_nid != 0);
}

void UI_HuoBan_Pro::showFigure() {
    FIGHT_NPC_INFO* hero = shownHero;
    // The armature's resource is named after the type's picture, so a picture "abc" gives
    // "abc_HB". It has to be in the hall's cache before the armature is created from it.
    const std::string name = hero->npc->pic + "_HB";
    if (hall && !hall->hasNPCResCache(name)) hall->addNPCResCache(name);
    // A figure already standing is kept. Callers that need a new look, such as changeNPCContent,
    // remove it first.
    if (heroFigure) return;
    heroFigure = engine::Armature::create(name);
    if (!heroFigure) return;
    if (hero->atk_goods && hero->atk_goods->goods_info && hero->atk_goods->goods_info->isZs)
        Tool::changeAtkArmBone(hero->id, name, heroFigure, hero->atk_goods->goods_info->zs_res_num);
    // Both branches give the same spot, 230 left of and 12 below the background's centre; the
    // second serves when the change effect could not be created.
    heroFigure->setPosition(changeArm ? changeArm->getPosition()
                                      : engine::Vec2(background->getPositionX() - 230, background->getPositionY() - 12));
    contentLayer->addChild(heroFigure, 2);
}

void UI_HuoBan_Pro::showOwned() {
    FIGHT_NPC_INFO* hero = shownHero;
    for (engine::MenuItemSprite* item : {petButton, fifthButton, codexButton}) HeroButton::showEnabled(item, true);
    // The pet is placed by the hero's figure, so without one it is left out. An existing pet is
    // kept.
    if (hero->hs_goods && hero->hs_goods->goods_info && !petFigure && heroFigure) {
        petFigure = Tool::getHSArmature(hero->hs_goods->goods_info->eff_t, hero->hs_goods->goods_info->pz);
        if (petFigure) {
            petFigure->setPosition(heroFigure->getPosition());
            // Makes the pet come and go: when movement "e" completes it is hidden, waits 3 s and
            // plays again through playPet. The wait runs on the pet itself, so removing the pet
            // ends the cycle.
            petFigure->getAnimation()->setMovementEventCallFunc(
                [this](engine::Armature* pet, engine::MovementEventType event, const std::string& movement) {
                    if (event != engine::MovementEventType::COMPLETE || movement != "e") return;
                    pet->setVisible(false);
                    pet->runAction(engine::Sequence::create(engine::DelayTime::create(3.0f),
                                                            engine::CallFunc::create([this] { playPet(); }), nullptr));
                });
            contentLayer->addChild(petFigure, 3);
            playPet();
        }
    }
    if (heroFigure) {
        // A figure kept from showNotOwned would still be at opacity 120, so full opacity is set
        // again.
        heroFigure->setOpacity(255);
        heroFigure->getAnimation()->play(ARMATURE_DAIJI);
    }
    underPanel->setVisible(true);
    lockPicture->setVisible(false);
    lockText->setVisible(false);
    showRows();
    showWornIcons();
    showProData();
    // Reads whether maxButton is visible, so it has to follow the steps that settle that button.
    updateFifthGlow();
}

void UI_HuoBan_Pro::playPet() {
    if (!petFigure) return;
    petFigure->setVisible(true);
    petFigure->getAnimation()->play("e");
}

// Shows the dimmed figure under a lock with the unlock condition. The text key ends in the unlock
// kind, so kind 3 uses STR_QOV_UNLOCK_TYPE_3, filled with the type's un_d.
void UI_HuoBan_Pro::showNotOwned() {
    FIGHT_NPC_INFO* hero = shownHero;
    const NPC_INFO* type = hero->npc;
    for (engine::MenuItemSprite* item : {petButton, fifthButton, codexButton}) HeroButton::showEnabled(item, false);
    if (heroFigure) heroFigure->setOpacity(120);
    lockPicture->setVisible(true);
    lockText->setVisible(true);
    const int kind = type->un_t;
    const std::string key = "STR_QOV_UNLOCK_TYPE_" + std::to_string(kind);
    bool offered = true;
    if (kind == 6) {
        // Kind 6 is offered only with a cap above 1 and the setting switched on. Otherwise the
        // "_1" text is shown and the button stays off.
        if (levelCap > 1 && userSetting.s_h_gn != 0) {
            lockText->setString(Tool::getStringFormat(key.c_str(), {userSetting.fx_num, type->un_d}));
        } else {
            lockText->setString(Tool::getString((key + "_1").c_str()));
            offered = false;
        }
    } else {
        lockText->setString(Tool::getStringFormat(key.c_str(), {type->un_d}));
    }
    // These are the kinds unlockNPC can act on. For other kinds the text alone explains the
    // condition.
    const bool button = offered && (kind == 2 || kind == 3 || kind == 4 || kind == 6);
    HeroButton::showEnabled(unlockButton, button);
    if (fifthGlow) fifthGlow->setVisible(false);
}

void UI_HuoBan_Pro::showWornIcons() {
    USER_GOODS_INFO* worn[3] = {shownHero->atk_goods, shownHero->def_goods, shownHero->jz_goods};
    for (int k = 0; k < 3; ++k) {
        USER_GOODS_INFO* item = worn[k];
        // An empty slot gets no icon, which leaves the slot's own picture on the background in
        // view.
        if (!item || !item->goods_info) continue;
        engine::Sprite* icon =
            Tool::getGoodsSprite("gItem_tb_" + std::to_string(item->goods_info->pid) + ".png", item->lvl);
        if (!icon) continue;
        // The slot rectangle's origin is its lower left corner, so the icon is anchored by the
        // same corner.
        icon->setAnchorPoint(engine::Vec2(0.0f, 0.0f));
        icon->setScale(0.9f);
        icon->setPosition(slotRects[k].origin);
        contentLayer->addChild(icon, 10, kIconTagBase + k);
    }
}

void UI_HuoBan_Pro::showProData() {
    if (!shownHero) return;
    // The fourth stat is a fraction shown as a percentage: 0.25 becomes 25, and digits beyond that
    // are cut off.
    const int values[4] = {shownHero->hp, shownHero->ap, shownHero->def, static_cast<int>(shownHero->tx * 100.0f)};
    for (int r = 0; r < 4; ++r) {
        valueLabels[r]->setString(Tool::int2str(values[r]));
        valueLabels[r]->setVisible(true);
    }
}

void UI_HuoBan_Pro::updateFifthGlow() {
    if (!fifthGlow) return;
    // The same condition under which editXF sends its request instead of showing the explanation,
    // so the two must be changed together.
    fifthGlow->setVisible(!maxButton->isVisible() && levelCap > 5);
}

// Redraws the hero after its look has changed and covers the swap with the change effect. Figure,
// pet, icons and star are removed first, since showNPC would keep the old figure and pet and add a
// second set of icons.
void UI_HuoBan_Pro::changeNPCContent() {
    coinLabel->setString(Tool::int2str(Game_Unpack::getMoney()));
    premiumLabel->setString(Tool::int2str(Game_Unpack::getGold()));
    if (heroFigure) {
        heroFigure->removeFromParent();
        heroFigure = nullptr;
    }
    if (petFigure) {
        petFigure->stopAllActions();
        petFigure->removeFromParent();
        petFigure = nullptr;
    }
    for (int tag : {kIconTagBase, kIconTagBase + 1, kIconTagBase + 2, kStarTag}) contentLayer->removeChildByTag(tag);
    showNPC();
    // The new look is the base the next tier's gains are measured from.
    tbBaseData();
    if (changeArm) {
        // The effect lies at z 3, above the figure at z 2, and hides itself when it has finished.
        changeArm->setVisible(true);
        changeArm->getAnimation()->playWithIndex(0);
    }
}

void UI_HuoBan_Pro::unlockNPCCallBackNoArmChange() {
    // A full clear is needed after an unlock: filling alone would keep the old figure and leave
    // the unlock button up.
    updateNPCProContent(1);
    updateNPCProContent(0);
    // The hero now counts among the owned ones, so whether there is another hero to flip to has to
    // be worked out again.
    checkFX();
}

// ---------------------------------------------------------------- arrows

void UI_HuoBan_Pro::checkFX() {
    // Arrows need at least two heroes with the same owned state, for example two not yet owned. A
    // single one leaves nothing to flip to.
    if (!shownHero || !hall || hall->getUserStateNPCInfoNum(shownHero->owned) < 2) {
        arrowsInUse = false;
        prevArrow->setVisible(false);
        nextArrow->setVisible(false);
        return;
    }
    arrowsInUse = true;
    for (engine::Sprite* arrow : {prevArrow, nextArrow}) {
        arrow->setVisible(true);
        setFXAction(arrow, 0.3f);
    }
}

// Fades an arrow in from nothing after the delay, then hands it to fxActionCallBack. The endless
// pulse is started from a callback because a RepeatForever has no end and cannot be a step in a
// Sequence.
void UI_HuoBan_Pro::setFXAction(engine::Node* arrow, float delay) {
    arrow->stopAllActions();
    arrow->setOpacity(0);
    arrow->runAction(engine::Sequence::create(engine::DelayTime::create(delay), engine::FadeTo::create(0.5f, 255),
                                              engine::CallFuncN::create([this](engine::Node* n) { fxActionCallBack(n); }),
                                              nullptr));
}

// Pulses between opacity 80 and 255, two seconds a round, until the arrow's actions are stopped.
void UI_HuoBan_Pro::fxActionCallBack(engine::Node* arrow) {
    arrow->runAction(engine::RepeatForever::create(
        engine::Sequence::create(engine::FadeTo::create(1.0f, 80), engine::FadeTo::create(1.0f, 255), nullptr)));
}

void UI_HuoBan_Pro::flip(bool forward) {
    if (!hall || !shownHero) return;
    FIGHT_NPC_INFO* next = hall->getNextNPCInfo(shownHero, forward);
    // With no other hero in that direction the page stays as it is, without a sound. That also
    // covers touches on the arrow areas while the arrows are hidden.
    if (!next || next == shownHero) return;
    Tool::playSoundEffect("a_TouchButton");
    // The old hero is cleared before shownHero changes and the new one is drawn after, as the fill
    // reads shownHero.
    updateNPCProContent(1);
    shownHero = next;
    updateNPCProContent(0);
}

// ---------------------------------------------------------------- gains

void UI_HuoBan_Pro::updateBaseData() {
    FIGHT_NPC_INFO* hero = shownHero;
    if (!hero) return;
    const auto gain = [this](const char* key, const char* sign, int amount) {
        addDataChange(Tool::getString(key) + sign + Tool::int2str(amount), kGreen);
    };
    // Only rises are announced: hp going from 100 to 130 queues "+30", while a fall queues nothing
    // and just shows in the redrawn values.
    if (hero->hp > baseHp) gain("GOODS_INFO_TS_HP", "+", hero->hp - baseHp);
    if (hero->ap > baseAp) gain("GOODS_INFO_TS_AP", "+", hero->ap - baseAp);
    if (hero->def > baseDef) gain("GOODS_INFO_TS_DEF", "+", hero->def - baseDef);
    // A shorter attack interval is the gain.
    if (hero->gs < static_cast<float>(baseGs))
        gain("GOODS_INFO_TS_GS", "-", static_cast<int>(static_cast<float>(baseGs) - hero->gs));
    if (hero->tx > baseTx) gain("GOODS_INFO_TS_TX", "+", static_cast<int>((hero->tx - baseTx) * 100.0f));
    // Done after the comparisons, so the next call measures from these values and does not
    // announce the same gain twice.
    tbBaseData();
    showProData();
    // Passing null means no float has just ended; it only starts the queue if nothing is running.
    changeDataCallBack(nullptr);
}

// Adds a hidden label to the end of the queue. Being invisible marks it as waiting, which
// changeDataCallBack relies on; the labels share one starting spot and so must not run together.
void UI_HuoBan_Pro::addDataChange(const std::string& text, const engine::Color3B& colour) {
    engine::Label* label =
        Tool::getTxtLableNoShaDow(text, 35, colour, engine::TextHAlignment::CENTER, engine::TextVAlignment::TOP);
    label->enableOutline(engine::Color4B(0, 0, 0, 255), 2);
    label->setPosition(winSize.width / 2, winSize.height * 0.7f);
    label->setVisible(false);
    addChild(label, kChangeZ);
    changeQueue.push_back(label);
}

void UI_HuoBan_Pro::changeDataCallBack(engine::Node* finished) {
    if (finished) {
        auto it = std::find(changeQueue.begin(), changeQueue.end(), finished);
        // Taken out of the queue before it leaves its parent, so the queue never holds a label
        // that may be gone.
        if (it != changeQueue.end()) changeQueue.erase(it);
        finished->removeFromParent();
    }
    if (changeQueue.empty()) return;
    engine::Label* first = changeQueue.front();
    // A float already running goes on.
    if (first->isVisible()) return;
    const engine::Vec2 p = first->getPosition();
    first->setVisible(true);
    first->setOpacity(0);
    // Each float lasts 0.2 + 0.25 + 0.3 = 0.75 s: up 20 while fading in, a rest, then on to 100
    // above the start while fading out. The last step calls back here to start the next, so three
    // gains take about 2.25 s.
    first->runAction(engine::Sequence::create(
        engine::Spawn::create(engine::MoveTo::create(0.2f, p + engine::Vec2(0, 20)), engine::FadeTo::create(0.2f, 255),
                              nullptr),
        engine::DelayTime::create(0.25f),
        engine::Spawn::create(engine::MoveTo::create(0.3f, p + engine::Vec2(0, 100)), engine::FadeTo::create(0.3f, 0),
                              nullptr),
        engine::CallFuncN::create([this](engine::Node* n) { changeDataCallBack(n); }), nullptr));
}

// ---------------------------------------------------------------- buttons

void UI_HuoBan_Pro::editSlot(int slot) {
    Tool::playSoundEffect("a_TouchButton");
    // The 0 names no particular item, so the slot page falls back to the worn one.
    if (goodsPage) goodsPage->showUI(shownHero, slot, 0);
}

void UI_HuoBan_Pro::editWQ(engine::Ref*) { editSlot(0); }

void UI_HuoBan_Pro::editZB(engine::Ref*) { editSlot(1); }

void UI_HuoBan_Pro::editJZ(engine::Ref*) { editSlot(2); }

void UI_HuoBan_Pro::editBB(engine::Ref*) { editSlot(3); }

void UI_HuoBan_Pro::editXF(engine::Ref*) {
    Tool::playSoundEffect("a_TouchButton");
    // While the max button is showing or the cap is 5 or less, the player gets an explanation and
    // no request is sent.
    if (maxButton->isVisible() || levelCap <= 5) {
        if (UI_MsgBox* box = UI_MsgBox::createMsgBox()) {
            box->initShowContentNoEvent(Tool::getStringFormat("STR_TS_XF_GET", {"\n", "\n", "\n\n"}),
                                        engine::TextHAlignment::LEFT);
            addChild(box, kBoxZ);
        }
        return;
    }
    // The page does not open xfPage here; that happens in toNetHuoBanXFCallBack when the reply
    // comes. Without a request layer the press has no further effect.
    if (CurlHttp* request = hall ? hall->getRequestLayer() : nullptr) request->sendData(NetAct::kFifthItem, 8);
}

void UI_HuoBan_Pro::toNetHuoBanXFCallBack(const NetPayload&) {
    // A reply that comes after the page closed (or moved off a hero) opens nothing.
    if (!isVisible() || !shownHero || !xfPage) return;
    // Uses the hero shown when the reply arrives, which may differ from the one shown at the press
    // if the player flipped in between.
    xfPage->showUI(shownHero);
}

void UI_HuoBan_Pro::rwxx(engine::Ref*) {
    Tool::playSoundEffect("a_TouchButton");
    if (!shownHero) return;
    HeroActions::travel(SceneId::kCodex, shownHero->id, 0);
}

// Acts on the unlock kind: 4 goes to the hall's random unlock, 6 travels to the world scene, 2
// costs coins and 3 premium currency. Other kinds do nothing, in step with the button rule in
// showNotOwned.
void UI_HuoBan_Pro::unlockNPC(engine::Ref*) {
    FIGHT_NPC_INFO* hero = shownHero;
    if (isClosing || !hero || !hero->npc || hero->owned) return;
    const int kind = hero->npc->un_t;
    if (kind == 4) {
        if (hall) hall->toRandomUnlock();
        return;
    }
    if (kind == 6) {
        HeroActions::travel(SceneId::kWorld, 2, 0);
        return;
    }
    if (kind != 2 && kind != 3) return;
    const int currency = kind == 3 ? HeroGrant::PREMIUM : HeroGrant::COINS;
    const int price = hero->npc->un_d;
    const int have = currency == HeroGrant::PREMIUM ? Game_Unpack::getGold() : Game_Unpack::getMoney();
    // Having exactly the price is enough. With less, the quick pay window opens for the missing
    // currency and the unlock ends here; the player has to press again afterwards.
    if (have < price) {
        Tool::showQuickPayUI(this, currency, SceneId::kPartnerHall, -1, -1);
        return;
    }
    if (!HeroGrant::grant(*hero, currency, price)) {
        PLOG_E(kTag, "hero %i was not unlocked", hero->id);
        return;
    }
    // The figure's resource is loaded before the summon dialog appears and before the page redraws
    // with it.
    const std::string figure = hero->npc->pic + "_HB";
    if (hall && !hall->hasNPCResCache(figure)) hall->addNPCResCache(figure);
    // Only the id goes into the callback, not the record: the dialog may end after the page has
    // closed or changed hero, and the id can still be compared then.
    const int id = hero->id;
    UI_Unlock_NPC* dialog = hall ? hall->getSummonDialog() : nullptr;
    if (dialog)
        dialog->showUnlockNPC(id, [this, id] { unlockNPCCallBack(id); });
    else
        unlockNPCCallBack(id);
}

void UI_HuoBan_Pro::unlockNPCCallBack(int heroId) {
    // The page may have closed meanwhile; the hall still shows the hero owned.
    if (shownHero && shownHero->id == heroId) {
        // The counters are set to the new totals first, then the page is redrawn as owned, and the
        // tutorial looks at the finished page last.
        tbData();
        unlockNPCCallBackNoArmChange();
        checkHelp();
    }
    if (hall) hall->updateNPCById(heroId, true);
}

// ---------------------------------------------------------------- touches

bool UI_HuoBan_Pro::onTouchBegan(engine::Touch*, engine::Event*) { return true; }

// Dragging has no effect. onTouchBegan accepts the touch, so the release is what counts.
void UI_HuoBan_Pro::onTouchMoved(engine::Touch*, engine::Event*) {}

void UI_HuoBan_Pro::onTouchEnded(engine::Touch* touch, engine::Event*) {
    if (!shownHero || isClosing) return;
    // Slots, arrows and rows were laid out in content layer coordinates, so the touch is converted
    // once and the first match wins: slots, then arrows, then rows.
    const engine::Vec2 p = contentLayer->convertToNodeSpace(touch->getLocation());
    // Slots and rows answer only for an owned hero; the arrows work for both.
    if (shownHero->owned) {
        for (int k = 0; k < 3; ++k) {
            if (!slotRects[k].containsPoint(p)) continue;
            editSlot(k);
            return;
        }
    }
    if (prevRect.containsPoint(p)) {
        flip(false);
        return;
    }
    if (nextRect.containsPoint(p)) {
        flip(true);
        return;
    }
    if (shownHero->owned) touchRow(p);
}

// ---------------------------------------------------------------- tutorial (trigger 3)

void UI_HuoBan_Pro::checkHelp() {
    USER_HELP_INFO* step = UI_Help::checkHelp(kHelpTrigger, this);
    // Most of the time there may be no step due, and without the hall there is no overlay to show
    // one on.
    if (!step || !hall) return;
    UI_Help* overlay = hall->getHelpOverlay();
    if (!overlay) return;
    // The callback captures the hall and not the page, so calling it does not depend on the page's
    // state.
    HuoBanHallHost* host = hall;
    overlay->showHelp(step, kHelpTrigger, this, [host](bool shown) { host->updateHelpStateTouch(shown); });
}

bool UI_HuoBan_Pro::helpSlotRect(int slot, engine::Rect* out) {
    // Only the three pictured slots have a rectangle; the pet, slot 3, is reached by a button and
    // gives false. A null `out` just asks whether the slot has one.
    if (slot < 0 || slot > 2) return false;
    if (out) *out = slotRects[slot];
    return true;
}

// Gives the first row's position and the distance between rows, from which the others follow: row
// 2 lies two steps below the top. Outputs the caller does not need may be null.
bool UI_HuoBan_Pro::helpLevelRows(float* x, float* top, float* spacing) {
    if (x) *x = panelEdgeX;
    if (top) *top = rowZeroY;
    if (spacing) *spacing = kRowStep;
    return true;
}

engine::Node* UI_HuoBan_Pro::helpCloseButton() { return closeButton; }

// Rows count from 0 and tiers from 1. Callers must expect null, as the batch or a single picture
// may have failed to load.
engine::Node* UI_HuoBan_Pro::getTierLight(int row, int tier) const {
    return batch ? batch->getChildByTag(kLightTagBase + 10 * row + tier) : nullptr;
}

// Kind 0 is the plain panel, 1 the cost panel and 2 the one for a finished row. The row is not
// checked here, so callers keep it within 0 to 3.
engine::Node* UI_HuoBan_Pro::getRowPanel(int row, int kind) const {
    const int tags[3] = {kFaceTag, kCostTag, kMaxTag};
    if (kind < 0 || kind > 2) return nullptr;
    return contentLayer->getChildByTag(tags[kind] + row);
}

engine::Rect UI_HuoBan_Pro::getRowRect(int row) const {
    return engine::Rect(panelEdgeX, rowZeroY - 30 - kRowStep * row, 136, 52);
}
