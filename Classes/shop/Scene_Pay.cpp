/*
 * Builds the shop screen and handles what is bought or claimed on it. Two tabs share one frame:
 * rows that are not priced in gold go to the payment worker, while gold-priced rows are exchanged
 * on the spot through a single grant order. scene() builds everything in a fixed order, because
 * later parts are placed by earlier ones, then picks a page and registers the screen. After that a
 * frame step polls the balances, and worker events and accepted redeem answers both end in
 * autoNetThreadCallBack, which takes away packs and offers already used up.
 */
#include "shop/Scene_Pay.h"

#include "engine/ActionInstant.h"
#include "engine/ActionInterval.h"
#include "engine/ActionTransform.h"
#include "engine/Armature.h"
#include "engine/ArmatureAnimation.h"
#include "engine/AutoreleasePool.h"
#include "engine/Director.h"
#include "engine/EventListenerTouchOneByOne.h"
#include "engine/Label.h"
#include "engine/LayerColor.h"
#include "engine/Menu.h"
#include "engine/MenuItemSprite.h"
#include "log/PlatformLog.h"
#include "engine/Repeat.h"
#include "engine/Scene.h"
#include "engine/Sequence.h"
#include "engine/Sprite.h"
#include "globals/GlobalReset.h"
#include "engine/StaticInstance.h"
#include "engine/Touch.h"
#include "data/GameGlobal.h"
#include "data/Game_Unpack.h"
#include "net/CurlHttp.h"
#include "net/NetPayload.h"
#include "net/UI_Net_Main_Thread.h"
#include "scene/Scene_Loading.h"
#include "shop/RedeemCodeReward.h"
#include "shop/ShopArt.h"
#include "shop/UI_LiBao.h"
#include "tool/GameEditBox.h"
#include "tool/Tool.h"
#include "tool/TouchListeners.h"
#include "tool/UI_MsgBox.h"
#include "tool/UI_TV.h"

#include <algorithm>
#include <iterator>

namespace {

const char* const kTag = "Scene_Pay";

// Set by scene() once the build has succeeded, not by create(), so getInstance() does not hand out
// a half-built screen.
engine::StaticInstance<Scene_Pay> shopInstance;
ZAMO_RESET_TO_START(shopInstance);

// The screen's resources (the sheets take the language suffix).
const char* const init_Scene_Pay_Plist[] = {"aPlist", "payPlist"};
const char* const init_Scene_Pay_XML[] = {"TB_HHLB", "TB_CZLB", "TB_ZGLB", "TB_DoubleJade"};
const char* const init_Scene_Pay_MUSIC_BG[] = {"buildBG"};
const char* const init_Scene_Pay_MUSIC_EFF[] = {"a_TouchButton"};

// Copies the literals into strings the object owns, since the constructor rewrites the sheet names
// in place. N is deduced from the array, so adding an entry needs no separate count.
template <size_t N>
std::vector<std::string> names(const char* const (&list)[N]) {
    return std::vector<std::string>(std::begin(list), std::end(list));
}

const char* const kNewYearFigure = "F_ShenXian";
const char* const kMainThreadKey = "pay_main";
const char* const kMusicKey = "pay_music";

// The pack ids tie a button to its removal and to its offer: addPackButton, removePack and
// openGiftPack must be given the same value for the same pack.
constexpr int kLuxuryPack = 80;
constexpr int kValuePack = 70;
constexpr int kUltimatePack = 82;
constexpr int kPremiumPayType = 1;
// Values of PAY_INFO::kind that touchDHIdx can deliver. A new kind needs a branch there, otherwise
// tapping its row ends without a charge.
constexpr int kExchangeCoins = 0;
constexpr int kExchangeStamina = 6;
// Drawing order on the screen: background 1, grids 4, frame 10, tab highlights 12, title 20, tip
// 21, then these. The grids lie under the frame so that its border covers rows scrolled past the
// edge, and the figures lie above the invisible hot spots they decorate.
constexpr int kMenuZ = 100;
constexpr int kFigureZ = 101;
constexpr int kCounterZ = 300;
constexpr int kNoticeZ = 20000;
constexpr int kGridZ = 4;

// An invisible hot spot: both pictures at scale 0.7 and opacity 0.
engine::MenuItemSprite* hotSpot(std::function<void(engine::Ref*)> handler) {
    engine::Sprite* normal = ShopArt::frame("p_dhm_dh.png");
    engine::Sprite* pressed = ShopArt::frame("p_dhm_dh_t.png");
    for (engine::Sprite* s : {normal, pressed}) {
        // The pictures are kept transparent because the player sees an armature placed at the same
        // spot instead. Turning the spot on or off is left to showItem.
        s->setScale(0.7f);
        s->setOpacity(0);
    }
    return engine::MenuItemSprite::create(normal, pressed, std::move(handler));
}

// Sets both flags together, so a hidden button cannot be tapped and a shown one is not dead. A
// null item is ignored.
void showItem(engine::MenuItemSprite* item, bool shown) {
    if (!item) return;
    item->setEnabled(shown);
    item->setVisible(shown);
}

// Returns null after a warning when the animation is not loaded. Callers add the button first and
// test the figure afterwards, so a missing animation costs only the picture and the button still
// works.
engine::Armature* figure(const std::string& name, float x, float y) {
    engine::Armature* arm = engine::Armature::create(name);
    if (!arm) {
        PLOG_W(kTag, "animation %s is not loaded", name.c_str());
        return nullptr;
    }
    arm->setPosition(x, y);
    return arm;
}

// The tab rectangle that takes a tap: a little narrower than the highlight.
bool tabHit(const engine::Sprite* tab, const engine::Vec2& p) {
    if (!tab) return false;
    const engine::Size s = tab->getContentSize();
    const engine::Vec2 at = tab->getPosition();
    const engine::Rect r(at.x - s.width / 2 - 5, at.y - s.height / 2, s.width - 10, s.height);
    return r.containsPoint(p);
}

// A row for the hero is not enough: its owned flag must be set too, as the list can also hold
// heroes the player lacks.
bool ownsHeroInList(const std::vector<FIGHT_NPC_INFO>& heroes, int id) {
    for (const FIGHT_NPC_INFO& hero : heroes) {
        if (hero.id == id && hero.owned) return true;
    }
    return false;
}

// Badge rank, highest first; equal ranks keep the table's order.
void sortByBadge(std::vector<PAY_INFO*>& list) {
    // For example, rows A, B, C, D with badges 0, 2, 1, 2 come out as B, D, C, A. A plain sort
    // could swap B and D from one visit to the next.
    std::stable_sort(list.begin(), list.end(), [](const PAY_INFO* a, const PAY_INFO* b) { return a->badge > b->badge; });
}

} // namespace

// ---------------------------------------------------------------- building

engine::Scene* Scene_Pay::scene(int page, int backId) {
    engine::Scene* scene = engine::Scene::create();
    if (!scene) return nullptr;
    Scene_Pay* shop = create();
    if (!shop) return nullptr;
    // backId is stored before the build and read only when the close button is pressed. showUI has
    // to follow initPay because the grids it switches are created there, both hidden and with
    // touch paused.
    shop->backId = backId;
    if (!shop->initPay()) return nullptr;
    shop->showUI(page);
    shopInstance.set(shop);
    scene->addChild(shop);
    return scene;
}

Scene_Pay* Scene_Pay::create() { return engine::createAutoreleased<Scene_Pay>(); }

Scene_Pay* Scene_Pay::getInstance() { return shopInstance.get(); }

Scene_Pay::Scene_Pay() : dhmGuard(NetAct::kRedeemCode) {
    resources_.plists = names(init_Scene_Pay_Plist);
    resources_.xmls = names(init_Scene_Pay_XML);
    resources_.musicBGs = names(init_Scene_Pay_MUSIC_BG);
    resources_.musicEffs = names(init_Scene_Pay_MUSIC_EFF);
    // Must run before initResCache, which loads the names as they stand. The destructor releases
    // the same rewritten list, so the names must not change in between.
    Tool::setArrayLanguage(resources_.plists.data(), static_cast<int>(resources_.plists.size()));
    // The callback captures this, so the handle is kept and the destructor removes it; otherwise a
    // late answer would call into a destroyed screen.
    dhmListener = CurlHttp::addEventListener(NetAct::kRedeemCode, [this](const NetPayload& p) { toNetDHMCallBack(p); });
    initResCache();
}

Scene_Pay::~Scene_Pay() {
    // Everything registered outside the node tree is undone here by hand: the network listener and
    // the touch listeners of the screen and its three popups. Their callbacks or targets belong to
    // this object.
    CurlHttp::removeEventListener(NetAct::kRedeemCode, dhmListener);
    TouchListeners::remove(screenListener);
    TouchListeners::remove(dhmTouchListener);
    TouchListeners::remove(csTouchListener);
    TouchListeners::remove(doubleTouchListener);
    removeResCache();
    // Passing this matters when a second shop is built before the first is destroyed: the
    // registration then already belongs to the newer screen and has to stay.
    shopInstance.clearIf(this);
}

bool Scene_Pay::init() { return engine::Layer::init(); }

void Scene_Pay::initResCache() {
    resources_.load();
}

void Scene_Pay::removeResCache() {
    resources_.release();
}

// The order of the steps counts. The menu and its redeem button come first because the other
// buttons are placed from them, the new-year figure precedes the notices that grow out of it, the
// frame sets the list position used by the grids and the title used by the tip, and the lists are
// filled before the grids show them.
bool Scene_Pay::initPay() {
    if (!engine::Layer::init()) return false;
    winSize = engine::Director::getInstance()->getWinSize();
    packs.clear();
    curlHttp = CurlHttp::createCurlHttp();
    if (curlHttp) addChild(curlHttp, CurlHttp::kLayerZ);
    if (UI_Net_Main_Thread* worker = UI_Net_Main_Thread::createNetMainThread(
            curlHttp, [this](int event, const NetPayload& p) { autoNetThreadCallBack(event, p); }))
        addChild(worker, UI_Net_Main_Thread::kWorkerZ);
    buildMenu();
    buildNewYearButton();
    initCSLayer();
    // Lifts the coupon button above the redeem button, and higher when the new-year spot lies
    // between them. With a redeem button 90 high, its centre is at 50 and the new-year spot at
    // 145; the coupon goes to 150 without the new year and to 250 with it.
    float couponOffset = 100;
    if (Game_Unpack::isInNewYear()) {
        showCSLayer(nullptr);
        couponOffset = 200;
    } else {
        if (csArm) csArm->setVisible(false);
        showItem(csItem, false);
    }
    buildCouponButton(couponOffset);
    initDHMLayer();
    // The redeem button is built in either case and only hidden here, because others take their
    // position from it and worker event 4 may show it later.
    if (userSetting.s_h_gn == 0) showItem(dhmItem, false);
    buildCounters();
    buildFrame();
    buildLists();
    buildGrids();
    buildPurchaseTip();
    buildPackColumn();
    schedule([this](float dt) { mainThread(dt); }, kMainThreadKey);
    scheduleOnce([this](float dt) { initCallBack(dt); }, 1.0f, kMusicKey);
    return true;
}

void Scene_Pay::buildMenu() {
    menu = engine::Menu::create();
    ShopArt::addAt(this, menu, 0, 0, kMenuZ);
    closeItem = ShopArt::button("menu_close.png", "menu_close_t.png", [this](engine::Ref* s) { toBackScene(s); });
    const engine::Size c = closeItem->getContentSize();
    ShopArt::addAt(menu, closeItem, winSize.width - c.width / 2 - 5, winSize.height - c.height / 2 - 5, 0);
    dhmItem = ShopArt::button("p_dhm_dh.png", "p_dhm_dh_t.png", [this](engine::Ref* s) { toDHM(s); });
    const engine::Size r = dhmItem->getContentSize();
    ShopArt::addAt(menu, dhmItem, r.width / 2 + 5, r.height / 2 + 5, 0);
}

// Places the hot spot first and hangs the figure 60 below its centre. initXMLCache comes before
// the figure is created, since this animation is not among the names the constructor lists.
void Scene_Pay::buildNewYearButton() {
    const engine::Size r = dhmItem->getContentSize();
    csItem = hotSpot([this](engine::Ref* s) { showCSLayer(s); });
    ShopArt::addAt(menu, csItem, r.width / 2 + 5, r.height / 2 + 100, 0);
    std::string name = kNewYearFigure;
    Tool::initXMLCache(name, -1);
    csArm = figure(name, csItem->getPositionX(), csItem->getPositionY() - 60);
    if (!csArm) return;
    csArm->setScale(0.8f);
    addChild(csArm, kFigureZ);
    csArm->getAnimation()->play("b");
}

void Scene_Pay::buildCouponButton(float offset) {
    doubleItem = hotSpot([this](engine::Ref* s) { showDoubleLayer(s); });
    ShopArt::addAt(menu, doubleItem, dhmItem->getPositionX(), dhmItem->getPositionY() + offset, 0);
    doubleArm = figure("TB_DoubleJade", doubleItem->getPositionX(), doubleItem->getPositionY() - 20);
    if (doubleArm) {
        addChild(doubleArm, kFigureZ);
        doubleArm->getAnimation()->play("loop");
    }
    // The offer needs both the coupon flag and a zero payment total for -1. The notice is built
    // only in that case and opens by itself on entry; otherwise the button and figure exist but
    // stay hidden.
    const bool offered = Game_Unpack::isHasDoubleCoupon() && Game_Unpack::getUserPayRmb(-1) == 0;
    if (offered) initDoubleLayer();
    if (doubleArm) doubleArm->setVisible(offered);
    showItem(doubleItem, offered);
    if (offered) showDoubleLayer(nullptr);
}

void Scene_Pay::buildCounters() {
    // The shown values start at the real balances, so the counters do not roll on entry. The steps
    // 100 and 40 are the same numbers mainThread passes along with each frame's update.
    shownMoney = Game_Unpack::getMoney();
    shownGold = Game_Unpack::getGold();
    moneyStep = 100;
    goldStep = 40;
    refillMs = 0;
    const float y = winSize.height / 2 + 248;
    goldLabel = ShopArt::label(TextFormat::format("%i", {shownGold}), 25, engine::Color3B::WHITE, true, 0.5f, 0.5f);
    ShopArt::addAt(this, goldLabel, winSize.width / 2 + 175, y, kCounterZ);
    moneyLabel = ShopArt::label(TextFormat::format("%i", {shownMoney}), 25, engine::Color3B::WHITE, true, 0.5f, 0.5f);
    ShopArt::addAt(this, moneyLabel, winSize.width / 2 + 316, y, kCounterZ);
    tlzLabel = ShopArt::label(TextFormat::format("%i/%i", {Game_Unpack::getTLZ(), userSetting.m_tlz}), 25,
                              engine::Color3B::WHITE, true, 0.5f, 0.5f);
    ShopArt::addAt(this, tlzLabel, winSize.width / 2 + 45, y, kCounterZ);
}

void Scene_Pay::buildFrame() {
    const float cx = winSize.width / 2, cy = winSize.height / 2;
    ShopArt::addAt(this, ShopArt::frame("p_bg.png"), cx, cy, 1);
    engine::Sprite* frame = ShopArt::frame("p_bk.png");
    ShopArt::addAt(this, frame, cx, cy, 10);
    const float bx = frame->getPositionX(), by = frame->getPositionY();
    titleSprite = ShopArt::frame("p_pay_t.png");
    ShopArt::addAt(this, titleSprite, bx - 292, by, 20);
    czTab = ShopArt::frame("p_cho_cz.png");
    ShopArt::addAt(this, czTab, bx - 285, by + 247, 12);
    dhTab = ShopArt::frame("p_cho_dh.png");
    ShopArt::addAt(this, dhTab, bx - 160, by + 247, 12);
    // The view is exactly three rows high: 3 x 156 = 468. Changing one height without the other
    // would leave a row cut off at rest.
    listViewSize = engine::Size(565, 468);
    listCellSize = engine::Size(565, 156);
    listPos = engine::Vec2(bx - 128, by - 255);
}

// Splits the global table into the two pages. The lists hold pointers into gamePayList, so that
// table must not be resized or reallocated while the screen lives.
void Scene_Pay::buildLists() {
    payList.clear();
    dhList.clear();
    for (PAY_INFO& p : gamePayList) {
        // Runs before the filters on every row, so listed and gold_priced are read after the
        // refresh and not before it.
        Game_Unpack::refreshPayStoreInfo(p);
        if (p.listed != 1) continue;
        (p.gold_priced == 0 ? payList : dhList).push_back(&p);
    }
    // Sorting has to be finished before the grids are built: a tap reports a row index, and the
    // tap handlers look it up in these same vectors.
    sortByBadge(payList);
    sortByBadge(dhList);
}

void Scene_Pay::buildGrids() {
    dhTV = makeGrid(UI_TV::KIND_PAY_GOLD, dhList, &Scene_Pay::touchDHIdx);
    payTV = makeGrid(UI_TV::KIND_PAY_MONEY, payList, &Scene_Pay::touchPayIdx);
}

// Both grids start hidden with touch paused, so two overlapping lists never react to one tap;
// showUI then wakes the one that belongs to the page. The tap handler is a member pointer bound to
// this screen.
UI_TV* Scene_Pay::makeGrid(int kind, std::vector<PAY_INFO*>& list, bool (Scene_Pay::*tap)(int)) {
    UI_TV* grid = UI_TV::create(listViewSize, listCellSize);
    if (!grid) return nullptr;
    grid->initPay(kind, list, [this, tap](int i) { return (this->*tap)(i); });
    grid->setVisible(false);
    grid->pauseTouch();
    ShopArt::addAt(this, grid, listPos.x, listPos.y, kGridZ);
    return grid;
}

void Scene_Pay::buildPurchaseTip() {
    payTip = nullptr;
    // Picks one of three cases: the first-purchase tip while the type 1 payment total is below 1,
    // the new-year tip after that during the new year, otherwise no tip. A null payTip is
    // therefore normal, and updateTipAndCoupon checks for it.
    if (Game_Unpack::getUserPayRmb(kPremiumPayType) < 1)
        payTip = ShopArt::frame("p_f_pay_tb.png");
    else if (Game_Unpack::isInNewYear())
        payTip = Tool::getPNG("lunar_new_year_tip");
    if (!payTip) return;
    ShopArt::addAt(this, payTip, titleSprite->getPositionX(), titleSprite->getPositionY() - 145, 21);
    payTip->runAction(engine::RepeatForever::create(engine::Sequence::create(
        engine::ScaleTo::create(0.3f, 1.08f), engine::ScaleTo::create(0.3f, 1.0f), engine::DelayTime::create(1.2f),
        nullptr)));
}

// ---------------------------------------------------------------- gift-pack column

void Scene_Pay::buildPackColumn() {
    // The column hangs from just below the close button's centre. Packs are added from the top
    // down, and one that is skipped leaves no gap because the row comes from the number already
    // added.
    packTop = closeItem->getPositionY() - 20;
    if (userSetting.pay_b_lb == 0)
        addPackButton(kLuxuryPack, "lib_menu_hh_bg", "TB_HHLB", &Scene_Pay::menuPayBLB);
    if (userSetting.pay_s_lb == 0)
        addPackButton(kValuePack, "lib_menu_cz_bg", "TB_CZLB", &Scene_Pay::menuPaySLB);
    const std::vector<FIGHT_NPC_INFO> heroes = Game_Unpack::unpackFightNPCInfoList(1, 0);
    // The third pack is offered to a player who owns at least one of the first two heroes but not
    // the hero this pack brings. Owning neither, or already owning the third, hides it.
    const bool ultimate = (ownsHeroInList(heroes, CZLB_SEND_NPC_ID) || ownsHeroInList(heroes, HHLB_SEND_NPC_ID)) &&
                          !ownsHeroInList(heroes, ZGDLB_SEND_NPC_ID);
    if (ultimate) addPackButton(kUltimatePack, "lib_menu_cz_bg", "TB_ZGLB", &Scene_Pay::menuPayDLB);
}

void Scene_Pay::addPackButton(int payId, const char* picture, const char* figureName,
                              void (Scene_Pay::*handler)(engine::Ref*)) {
    engine::Sprite* normal = Tool::getPNG(picture);
    engine::Sprite* pressed = Tool::getPNG(picture);
    if (!normal) normal = engine::Sprite::create();
    if (!pressed) pressed = engine::Sprite::create();
    // Only the normal picture is transparent, because the figure is drawn there. The pressed
    // picture keeps its opacity and so gives the tap a visible response.
    normal->setOpacity(0);
    Pack pack;
    pack.payId = payId;
    pack.button = engine::MenuItemSprite::create(normal, pressed, [this, handler](engine::Ref* s) { (this->*handler)(s); });
    // The row index is packs.size() before the push below, so the first pack lands on packTop
    // itself. layOutPacks uses the same formula and must be kept in step with it.
    const float y = packTop - packStep * static_cast<float>(packs.size());
    const float x = packX + pack.button->getContentSize().width / 2;
    ShopArt::addAt(menu, pack.button, x, y, 0);
    pack.figure = figure(figureName, x, y);
    if (pack.figure) {
        addChild(pack.figure, kFigureZ);
        pack.figure->getAnimation()->playWithIndex(0, -1, 1);
    }
    packs.push_back(pack);
}

// Removes the button and figure from their parents before dropping the entry that holds their
// pointers. An id that is not in the column changes nothing, so repeated worker events do no harm.
// The caller closes the gap with layOutPacks.
void Scene_Pay::removePack(int payId) {
    for (auto it = packs.begin(); it != packs.end(); ++it) {
        if (it->payId != payId) continue;
        if (it->button) it->button->removeFromParent();
        if (it->figure) it->figure->removeFromParent();
        packs.erase(it);
        return;
    }
}

// Moves the remaining packs up after a removal. With a top of 600 and a step of 100, three packs
// stand at 600, 500 and 400; once the first is gone, the others move to 600 and 500.
void Scene_Pay::layOutPacks() {
    for (size_t i = 0; i < packs.size(); ++i) {
        const float y = packTop - packStep * static_cast<float>(i);
        if (packs[i].button) packs[i].button->setPositionY(y);
        if (packs[i].figure) packs[i].figure->setPositionY(y);
    }
}

engine::MenuItemSprite* Scene_Pay::getPackButton(int payId) const {
    for (const Pack& p : packs) {
        if (p.payId == payId) return p.button;
    }
    return nullptr;
}

engine::Armature* Scene_Pay::getPackFigure(int payId) const {
    for (const Pack& p : packs) {
        if (p.payId == payId) return p.figure;
    }
    return nullptr;
}

void Scene_Pay::menuPayBLB(engine::Ref* sender) { openGiftPack("lib_hh_bg.png", kLuxuryPack, sender); }

void Scene_Pay::menuPaySLB(engine::Ref* sender) { openGiftPack("lib_cz_bg.png", kValuePack, sender); }

void Scene_Pay::menuPayDLB(engine::Ref* sender) { openGiftPack("lib_ultimate_bg.png", kUltimatePack, sender); }

void Scene_Pay::openGiftPack(const char* bgFrame, int payId, engine::Ref* sender) {
    Tool::playSoundEffect("a_UiTC", false);
    UI_LiBao* offer = UI_LiBao::createLiBao(bgFrame, payId);
    if (!offer) return;
    // A menu tap passes its item and gives 1; a call from code with a null sender gives 0.
    offer->showLiBao(sender ? 1 : 0);
    addChild(offer, kPopupZ);
}

// ---------------------------------------------------------------- pages and touches

void Scene_Pay::showUI(int shown) {
    // Visibility and touch are switched together for each grid, since a hidden grid that still
    // took touches would answer taps meant for the other page. The page is remembered for the tab
    // test and for resertGTV.
    page = shown;
    const bool topUp = page == kPageTopUp;
    if (dhTV) {
        dhTV->setVisible(!topUp);
        topUp ? dhTV->pauseTouch() : dhTV->resumeTouch();
    }
    if (payTV) {
        payTV->setVisible(topUp);
        topUp ? payTV->resumeTouch() : payTV->pauseTouch();
    }
    if (czTab) czTab->setVisible(topUp);
    if (dhTab) dhTab->setVisible(!topUp);
}

void Scene_Pay::onEnter() {
    engine::Layer::onEnter();
    // Entering again without an exit in between keeps the existing listener, so one touch is not
    // handled twice.
    if (screenListener) return;
    screenListener = TouchListeners::addOwn(this, false);
}

void Scene_Pay::onExit() {
    TouchListeners::remove(screenListener);
    engine::Layer::onExit();
}

// Tabs switch on touch down, not on release. Tapping the tab already open does nothing and plays
// no sound. The touch is claimed either way.
bool Scene_Pay::onTouchBegan(engine::Touch* touch, engine::Event*) {
    const engine::Vec2 p = convertToNodeSpace(touch->getLocation());
    if (tabHit(czTab, p) && page != kPageTopUp) {
        Tool::playSoundEffect("a_TouchButton", false);
        showUI(kPageTopUp);
    } else if (tabHit(dhTab, p) && page != kPageExchange) {
        Tool::playSoundEffect("a_TouchButton", false);
        showUI(kPageExchange);
    }
    return true;
}

void Scene_Pay::onTouchMoved(engine::Touch*, engine::Event*) {}

void Scene_Pay::onTouchEnded(engine::Touch*, engine::Event*) {}

// ---------------------------------------------------------------- buying and exchanging

bool Scene_Pay::touchPayIdx(int index) {
    Tool::playSoundEffect("a_TouchButton", false);
    // Hands over only the row's id; nothing is credited here. An index outside the list is
    // ignored, and the tap still counts as handled.
    if (index >= 0 && index < static_cast<int>(payList.size())) UI_Net_Main_Thread::toPay(payList[index]->id);
    return true;
}

bool Scene_Pay::touchDHIdx(int index) {
    Tool::playSoundEffect("a_TouchButton", false);
    if (index < 0 || index >= static_cast<int>(dhList.size())) return true;
    const PAY_INFO& p = *dhList[index];
    const bool affordable = p.gold_priced == 1 && Game_Unpack::getGold() >= p.price;
    if (!affordable) {
        if (UI_MsgBox* box = UI_MsgBox::createMsgBox()) {
            // The box offers the way to more gold: its handler ignores the box's own argument and
            // passes this screen to goToPayGold, which opens the top-up page.
            box->initShowContentUseEvent(Tool::getString("STR_QOV_NO_GOLD"),
                                         [this](void*) { return goToPayGold(this); }, engine::TextHAlignment::LEFT);
            addChild(box, kPopupZ);
        }
        return true;
    }
    // The price and the goods go into one order, so a single grant call settles both. A row with
    // amount 100 and bonus 20 delivers 120, and the message then shows +120.
    const int total = p.amount + p.bonus;
    Game_Unpack::GrantOrder order("shop exchange");
    order.charge(Game_Unpack::GrantPremium, p.price);
    const char* word = nullptr;
    if (p.kind == kExchangeCoins) {
        order.reward(Game_Unpack::GrantCoins, total);
        word = "MONEY_STR";
    } else if (p.kind == kExchangeStamina) {
        order.reward(Game_Unpack::GrantStamina, total);
        word = "TLZ_STR";
    } else {
        // A kind with no reward branch leaves before the grant, so the charge already noted in the
        // order is never carried out.
        return true;
    }
    // The success text is shown only for the Granted outcome; any other outcome shows the
    // save-failed message instead.
    if (Game_Unpack::grant(order) != Game_Unpack::GrantOutcome::Granted) {
        showMessage(Tool::getString("STR_TS_SAVE_FAILED"));
        return true;
    }
    showMessage(TextFormat::format("%s\n%s+%i",
                                   {Tool::getString("STR_QOV_DH_OK_GXNHD"), Tool::getString(word), total}));
    return true;
}

bool Scene_Pay::goToPayGold(void* shop) {
    if (shop) static_cast<Scene_Pay*>(shop)->showUI(kPageTopUp);
    return true;
}

void Scene_Pay::showMessage(const std::string& text) {
    UI_MsgBox* box = UI_MsgBox::createMsgBox();
    if (!box) return;
    box->initShowContentNoEvent(text, engine::TextHAlignment::CENTER);
    addChild(box, kPopupZ);
}

void Scene_Pay::toBackScene(engine::Ref*) {
    Tool::playSoundEffect("a_TouchButton", false);
    Tool::stopBackGroundMusic();
    if (engine::Scene* next = Scene_Loading::scene(backId, 0, 0)) engine::Director::getInstance()->replaceScene(next);
}

// ---------------------------------------------------------------- worker events and frames

void Scene_Pay::autoNetThreadCallBack(int event, const NetPayload&) {
    // Event 1 checks the purchase flags again and drops the packs already bought; event 4 only
    // shows or hides the redeem button. grantRedeemAnswer also calls this with event 1, so the
    // payload must stay unneeded here.
    if (event == 1) {
        if (userSetting.pay_b_lb == 1) removePack(kLuxuryPack);
        if (userSetting.pay_s_lb == 1) removePack(kValuePack);
        if (Tool::hasSXById(ZGDLB_SEND_NPC_ID)) removePack(kUltimatePack);
        // Runs once after all three removals, because each of them may leave a gap in the column.
        layOutPacks();
        updateTipAndCoupon();
    } else if (event == 4) {
        showItem(dhmItem, userSetting.s_h_gn != 0);
    }
}

void Scene_Pay::updateTipAndCoupon() {
    // Nothing changes until a type 1 payment exists. Outside the new year the tip is deleted and
    // its pointer cleared, so later events stop at this line.
    if (Game_Unpack::getUserPayRmb(kPremiumPayType) <= 0 || !payTip) return;
    if (Game_Unpack::isInNewYear()) {
        payTip->setSpriteFrame("lunar_new_year_tip.png");
    } else {
        // The tip runs an endless pulse, which is stopped before the node is removed.
        payTip->stopAllActions();
        payTip->removeFromParent();
        payTip = nullptr;
    }
    if (doubleArm) doubleArm->setVisible(false);
    showItem(doubleItem, false);
}

void Scene_Pay::mainThread(float dt) {
    Tool::tbNumberData(shownGold, goldStep, 40, 2, Game_Unpack::getGold(), goldLabel, -1);
    Tool::tbNumberData(shownMoney, moneyStep, 100, 10, Game_Unpack::getMoney(), moneyLabel, -1);
    if (tlzLabel) tlzLabel->setString(TextFormat::format("%i/%i", {Game_Unpack::getTLZ(), userSetting.m_tlz}));
    // Adds up whole milliseconds, so a frame of 0.0167 s counts as 16. Once kRefillMs is reached
    // the count restarts at zero and the stamina refill runs once, however long the frame was.
    refillMs += static_cast<int>(dt * 1000);
    if (refillMs >= kRefillMs) {
        refillMs = 0;
        Game_Unpack::sysTimeAddTLZ();
    }
}

void Scene_Pay::initCallBack(float) { Tool::playBackGroundMusic("buildBG"); }

// Replaces the top-up grid with a new one over the same payList. makeGrid returns it hidden and
// paused, so showUI is called with the current page to bring it back if that page is open.
void Scene_Pay::resertGTV() {
    if (payTV) payTV->removeFromParent();
    payTV = makeGrid(UI_TV::KIND_PAY_MONEY, payList, &Scene_Pay::touchPayIdx);
    showUI(page);
}

// ---------------------------------------------------------------- notices

engine::Vec2 Scene_Pay::noticeAnchor() const {
    // Turns the figure's place into a fraction of the window, so a notice scales out of the figure
    // and back into it. With the origin at (60, 100), a box of 68 x 92 and a window of 1280 x 960,
    // the anchor is (0.1, 0.2). Without a figure or a window size the centre is used.
    if (!csArm || winSize.width <= 0 || winSize.height <= 0) return engine::Vec2(0.5f, 0.5f);
    const engine::Vec2 origin = csArm->convertToWorldSpace(engine::Vec2(0, 0));
    const engine::Size box = csArm->getBoundingBox().size;
    return engine::Vec2((origin.x + box.width) / winSize.width, (origin.y + box.height) / winSize.height);
}

// Shared by the new-year and coupon notices. The panel is a child of the dim layer, so hiding the
// dim layer hides the whole notice. It is left hidden at scale 0, the state from which showNotice
// grows it.
void Scene_Pay::buildNotice(engine::LayerColor*& dim, engine::Layer*& panel, engine::Node* picture,
                            void (Scene_Pay::*close)(engine::Ref*)) {
    dim = engine::LayerColor::create(engine::Color4B(0, 0, 0, blackLayerNum), winSize.width, winSize.height);
    addChild(dim, kNoticeZ);
    dim->setVisible(false);
    panel = engine::Layer::create();
    dim->addChild(panel, 1);
    ShopArt::addAt(panel, picture, winSize.width / 2, winSize.height / 2, 0);
    engine::Menu* noticeMenu = engine::Menu::create();
    ShopArt::addAt(panel, noticeMenu, 0, 0, kMenuZ);
    engine::MenuItemSprite* closeNotice =
        ShopArt::button("menu_close.png", "menu_close_t.png", [this, close](engine::Ref* s) { (this->*close)(s); });
    ShopArt::addAt(noticeMenu, closeNotice, winSize.width - 50, winSize.height - 50, 0);
    panel->setAnchorPoint(noticeAnchor());
    panel->setScale(0);
}

void Scene_Pay::initCSLayer() {
    engine::Sprite* picture = Tool::getPNG("lunar_new_year");
    buildNotice(csBgLayer, csLayer, picture ? picture : engine::Sprite::create(), &Scene_Pay::hideCSLayer);
}

void Scene_Pay::initDoubleLayer() {
    // Builds the notice at most once; a second build would leave two dim layers on the screen.
    if (doubleBgLayer) return;
    engine::Sprite* picture = engine::Sprite::create("DUV_QOV_RPG/PNG/DoubleJadeCoupon" + languageSuffix + ".png");
    buildNotice(doubleBgLayer, doubleLayer, picture ? picture : engine::Sprite::create(), &Scene_Pay::hideDoubleLayer);
}

void Scene_Pay::showNotice(engine::LayerColor* dim, engine::Layer* panel,
                           engine::RefPtr<engine::EventListenerTouchOneByOne>& listener) {
    // A notice that was not built has null layers, and both show and hide then do nothing.
    if (!dim || !panel) return;
    // Showing an open notice again keeps its one touch blocker instead of stacking another.
    if (!listener) listener = TouchListeners::blocker(dim);
    dim->setVisible(true);
    // Also cancels a hide still under way, whose last step would otherwise make the dim layer
    // invisible just after it was shown.
    panel->stopAllActions();
    panel->runAction(engine::ScaleTo::create(0.1f, 1.0f));
}

void Scene_Pay::hideNotice(engine::LayerColor* dim, engine::Layer* panel,
                           engine::RefPtr<engine::EventListenerTouchOneByOne>& listener) {
    if (!dim || !panel) return;
    // Touches are released at once, while the panel still shrinks for 0.1 s. The dim layer
    // disappears only in the last step, so the shrinking stays visible.
    TouchListeners::remove(listener);
    panel->stopAllActions();
    panel->runAction(engine::Sequence::create(engine::ScaleTo::create(0.1f, 0.0f),
                                              engine::CallFunc::create([dim] { dim->setVisible(false); }), nullptr));
}

void Scene_Pay::showCSLayer(engine::Ref*) { showNotice(csBgLayer, csLayer, csTouchListener); }

void Scene_Pay::hideCSLayer(engine::Ref*) { hideNotice(csBgLayer, csLayer, csTouchListener); }

void Scene_Pay::showDoubleLayer(engine::Ref*) { showNotice(doubleBgLayer, doubleLayer, doubleTouchListener); }

void Scene_Pay::hideDoubleLayer(engine::Ref*) { hideNotice(doubleBgLayer, doubleLayer, doubleTouchListener); }

// ---------------------------------------------------------------- redeem codes

void Scene_Pay::initDHMLayer() {
    // Built apart from buildNotice because it has an input box and a claim button and pops in from
    // the centre. It too starts hidden at scale 0.
    dhmBgLayer = engine::LayerColor::create(engine::Color4B(0, 0, 0, blackLayerNum), winSize.width, winSize.height);
    dhmLayer = engine::Layer::create();
    dhmBgLayer->addChild(dhmLayer, 1);
    engine::Sprite* bg = ShopArt::frame("p_dhm_bg.png");
    ShopArt::addAt(dhmLayer, bg, winSize.width / 2, winSize.height / 2, 1);
    const float bx = bg->getPositionX(), by = bg->getPositionY();
    const engine::Size bs = bg->getContentSize();
    const std::string placeHolder = Tool::getString("STR_TS_OUTPUT_DHM");
    dhmEditBox = GameEditBox::createEditBox(
        "p_dhm_eb_bg.png", engine::Size(300, 60), "", 36, engine::Color3B::WHITE, 10, placeHolder.c_str(),
        engine::EditBox::InputMode::SINGLE_LINE, engine::EditBox::InputFlag::SENSITIVE,
        engine::EditBox::KeyboardReturnType::DONE, engine::Vec2(bx, by + 10));
    if (dhmEditBox) dhmLayer->addChild(dhmEditBox, 100);
    engine::Menu* dhmMenu = engine::Menu::create();
    ShopArt::addAt(dhmLayer, dhmMenu, 0, 0, 100);
    dhmCloseItem = ShopArt::button("menu_close.png", "menu_close_t.png", [this](engine::Ref* s) { closeDHM(s); });
    ShopArt::addAt(dhmMenu, dhmCloseItem, bx + bs.width / 2 - 20, by + bs.height / 2 - 70, 0);
    dhmClaimItem = ShopArt::button("p_dhm_lj.png", "p_dhm_lj_t.png", [this](engine::Ref* s) { lqDHM(s); });
    ShopArt::addAt(dhmMenu, dhmClaimItem, bx, by - 85, 0);
    addChild(dhmBgLayer, kNoticeZ);
    dhmBgLayer->setVisible(false);
    dhmLayer->setScale(0);
}

void Scene_Pay::toDHM(engine::Ref*) {
    dhmBgLayer->setVisible(true);
    if (!dhmTouchListener) dhmTouchListener = TouchListeners::blocker(dhmBgLayer);
    Tool::playSoundEffect("a_UiTC", false);
    // Starts from a small visible size for the pop-in, since a previous close leaves the panel at
    // 0.02.
    dhmLayer->setScale(0.2f);
    ShopArt::popIn(dhmLayer);
}

void Scene_Pay::closeDHM(engine::Ref*) {
    // Stops a running pop-in or an earlier close first, so the two do not fight over the scale.
    // Unlike the notices, touches stay blocked for the full 0.23 s, until dhmCloseCallBack runs.
    dhmLayer->stopAllActions();
    dhmLayer->runAction(engine::Sequence::create(
        engine::ScaleTo::create(0.08f, 1.15f), engine::ScaleTo::create(0.15f, 0.02f),
        engine::CallFuncN::create([this](engine::Node* n) { dhmCloseCallBack(n); }), nullptr));
}

void Scene_Pay::dhmCloseCallBack(engine::Node*) {
    dhmBgLayer->setVisible(false);
    TouchListeners::remove(dhmTouchListener);
    // Resetting the field here, after the shrink, keeps the typed code from vanishing while the
    // panel is still in view.
    if (dhmEditBox) dhmEditBox->resertPlaceHolder();
}

void Scene_Pay::lqDHM(engine::Ref*) {
    Tool::playSoundEffect("a_TouchButton", false);
    // With no input box an empty code is sent. The popup stays open until toNetDHMCallBack accepts
    // an answer.
    const std::string code = dhmEditBox ? dhmEditBox->getText() : std::string();
    dhmGuard.send(curlHttp, NetMode::kModal, 0, 0, 0, 0, 0, code.c_str(), nullptr, nullptr);
}

void Scene_Pay::toNetDHMCallBack(const NetPayload& payload) {
    // The guard decides whether this answer belongs to the request sent. On null the popup stays
    // as it is and nothing is granted.
    const engine::JsonValue* child = dhmGuard.accept(payload);
    if (!child) return;
    closeDHM(nullptr);
    grantRedeemAnswer(*child);
}

void Scene_Pay::grantRedeemAnswer(const engine::JsonValue& child) {
    const RedeemCodeReward reward = RedeemCodeReward::read(child);
    // The log line does not end the handling; valid() below decides whether anything is granted.
    if (reward.refused()) PLOG_W(kTag, "redeem answer refused: %s", reward.refusal().c_str());
    if (!reward.valid()) {
        showMessage(Tool::getString("STR_TS_DHM_WUXIAO"));
        return;
    }
    std::string message;
    // Building the order also fills the message, but it is shown only after the grant went
    // through. An invalid answer and a failed grant give the player the same text.
    const Game_Unpack::GrantOrder order = reward.grantOrder(&message);
    if (Game_Unpack::grant(order) != Game_Unpack::GrantOutcome::Granted) {
        showMessage(Tool::getString("STR_TS_DHM_WUXIAO"));
        return;
    }
    // A code can carry purchase records, so the packs, tip and coupon are brought up to date just
    // as after a purchase event. This must follow the grant, since the update reads the stored
    // state.
    if (!order.payRecords().empty()) autoNetThreadCallBack(1, NetPayload());
    showMessage(message);
}
