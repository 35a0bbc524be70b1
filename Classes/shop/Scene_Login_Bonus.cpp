/*
 * Runs a prize cannon from a button press to the winnings landing on the counters. A shot moves
 * through the phases Idle, Aiming, Swinging, Firing, Landing, Monkeys and Result and back to Idle,
 * pushed on by animation ends, by the stop button and by the monkeys. The charge and the prizes
 * are saved in one grant at the moment of the stop, so what follows is display: monkeys, flash,
 * floating texts and falling drops. The counters keep a shown number and a target apart; drops
 * raise the targets and the frame tick rolls the shown numbers after them. Where an animation
 * cannot be awaited, the code calls the next step directly, so a missing resource does not stall
 * the sequence.
 */
#include "shop/Scene_Login_Bonus.h"

#include <iterator>

#include "engine/ActionInstant.h"
#include "engine/ActionInterval.h"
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
#include "log/PlatformLog.h"
#include "engine/ProgressTimer.h"
#include "engine/Scene.h"
#include "engine/Sequence.h"
#include "engine/Spawn.h"
#include "engine/Sprite.h"
#include "engine/SpriteBatchNode.h"
#include "engine/StaticInstance.h"
#include "engine/Touch.h"
#include "data/GameGlobal.h"
#include "data/Game_Unpack.h"
#include "data/LoginBonusRules.h"
#include "net/CurlHttp.h"
#include "net/NetPayload.h"
#include "net/QuickPayTool.h"
#include "net/UI_Net_Main_Thread.h"
#include "scene/SceneIds.h"
#include "scene/Scene_Loading.h"
#include "shop/Scene_Pay.h"
#include "tool/AwaitedMovement.h"
#include "shop/LBMonkey.h"
#include "shop/ShopArt.h"
#include "shop/UI_7D.h"
#include "shop/UI_LB_Drop_Goods.h"
#include "tool/Tool.h"
#include "tool/TouchListeners.h"
#include "tool/UI_MsgBox.h"
#include "tool/UI_Show_Help.h"

namespace {

const char* const kTag = "Scene_Login_Bonus";

// The screen currently registered, for code that reaches it through getInstance; scene() sets it
// and the destructor clears it.
engine::StaticInstance<Scene_Login_Bonus> screenInstance;
ZAMO_RESET_TO_START(screenInstance);

// The screen's resources (the sheets pass through the language list).
const char* const init_Scene_Login_Bonus_Plist[] = {"lbPlist", "aPlist", "gPlist"};
const char* const init_Scene_Login_Bonus_AN_XML[] = {"DropGoods"};
const char* const init_Scene_Login_Bonus_XML[] = {"DL_Monkey", "DL_Pao",      "DL_GuangHuan", "DL_MK_Guang",
                                                  "DL_CiJian", "DL_AnNiuGuang", "HeShang"};
const char* const init_Scene_Login_Bonus_MUSIC_BG[] = {"huobanBG"};
const char* const init_Scene_Login_Bonus_MUSIC_EFF[] = {"lb_DaPao", "f_BsShanGuang", "f_DropGoods"};

// Takes the array by reference so that its length N is deduced; adding a name to a list above
// needs no count to be changed.
template <size_t N>
std::vector<std::string> names(const char* const (&list)[N]) {
    return std::vector<std::string>(std::begin(list), std::end(list));
}

const char* const kMainThread = "lb_main";
const char* const kDropThread = "lb_drops";
const char* const kBeginKey = "lb_begin";
const char* const kHelpKey = "lb_help";

// Within the top bar the plates lie lowest, the icons above them and the numbers on top, because
// each icon overlaps the left end of its plate.
constexpr int kTopZ = 299;
constexpr int kPlateZ = 298;
constexpr int kCounterZ = 300;
constexpr int kMenuZ = 100;
constexpr int kGlowZ = 101;
constexpr int kPrizeZ = 5;
constexpr int kCannonZ = 12;
constexpr int kFlashZ = 300;
constexpr int kGaugeBgZ = 10;
constexpr int kGaugeZ = 11;
constexpr int kDropZ = 900;
constexpr int kHelpZ = 2000;
constexpr int kFloatZ = 120000;
// Compared with ">", so a refill falls due once 15000 whole milliseconds have been added up.
constexpr int kRefillMs = 14999;
// Value of one falling coin drop. checkOnceShowData divides by it and dropArrived adds it back, so
// both must use this same constant; kStaminaPerDrop works the same way.
constexpr int kCoinsPerDrop = 100;
constexpr int kStaminaPerDrop = 5;
constexpr float kGaugeSpeed = 180.0f;  // percentage points a second
const engine::Color3B kFreeColour(184, 93, 0);
const engine::Color3B kPaidColour(16, 143, 26);
const engine::Color3B kCoinColour(255, 239, 101);
const engine::Color3B kGainColour(131, 255, 82);

// A picture of a frame named without ".png"; empty when it is not loaded.
engine::Sprite* picture(const std::string& name) { return ShopArt::frame(name + ".png"); }

// A button of "<name>" / "<name>_t", named after its picture.
engine::MenuItemSprite* button(const std::string& name, std::function<void(engine::Ref*)> handler) {
    engine::MenuItemSprite* item = ShopArt::button(name + ".png", name + "_t.png", std::move(handler));
    item->setName(name);
    return item;
}

// Visibility and enabling change together because the start and stop buttons share one position:
// the hidden one must not take the press meant for the other. A null item is accepted.
void showItem(engine::MenuItemSprite* item, bool shown) {
    if (!item) return;
    item->setVisible(shown);
    item->setEnabled(shown);
}

// Types 2 and 3 are the boxes, which buildPrizes shows without an amount; an unlisted type falls
// back to the coin picture.
const char* prizePicture(int resType) {
    switch (resType) {
    case 1: return "lb_b_gold.png";
    case 2: return "lb_b_small_box.png";
    case 3: return "lb_b_big_box.png";
    case 4: return "lb_b_tlz.png";
    default: return "lb_b_money.png";
    }
}

// Any kind other than 0 and 1 counts as stamina. checkOnceShowData sorts the winnings by the same
// split, and the two must agree or the texts and drops would show something other than what was
// granted.
Game_Unpack::GrantKind grantKindOf(int btype) {
    if (btype == 0) return Game_Unpack::GrantCoins;
    if (btype == 1) return Game_Unpack::GrantPremium;
    return Game_Unpack::GrantStamina;
}

// May return null after logging; callers test the result and leave that animation out, so each
// later use of such a member needs its own null check.
engine::Armature* animation(const char* name) {
    engine::Armature* arm = engine::Armature::create(name);
    if (!arm) PLOG_E(kTag, "animation %s is not loaded; the screen goes on without it", name);
    return arm;
}

} // namespace

// ---------------------------------------------------------------- building

engine::Scene* Scene_Login_Bonus::scene() {
    // The layer is filled by initLoginBonus before it is registered and added, so getInstance does
    // not hand out a half-built screen from here. Returns null when either object cannot be made.
    engine::Scene* scene = engine::Scene::create();
    if (!scene) return nullptr;
    Scene_Login_Bonus* layer = create();
    if (!layer) return nullptr;
    layer->initLoginBonus();
    screenInstance.set(layer);
    scene->addChild(layer);
    return scene;
}

Scene_Login_Bonus* Scene_Login_Bonus::create() { return engine::createAutoreleased<Scene_Login_Bonus>(); }

Scene_Login_Bonus* Scene_Login_Bonus::getInstance() { return screenInstance.get(); }

Scene_Login_Bonus::Scene_Login_Bonus() {
    plistNames = names(init_Scene_Login_Bonus_Plist);
    anXmlNames = names(init_Scene_Login_Bonus_AN_XML);
    xmlNames = names(init_Scene_Login_Bonus_XML);
    musicBGNames = names(init_Scene_Login_Bonus_MUSIC_BG);
    musicEffNames = names(init_Scene_Login_Bonus_MUSIC_EFF);
    // Must run before initResCache: it works on the names in place, and the destructor later
    // releases the sheets under these same stored names.
    Tool::setArrayLanguage(plistNames.data(), static_cast<int>(plistNames.size()));
    initResCache();
}

// Drops the references to monkeys and waiting texts before the cached resources are released.
// clearIf is given this screen, so the registration is tied to the instance being destroyed.
Scene_Login_Bonus::~Scene_Login_Bonus() {
    TouchListeners::remove(touchListener);
    monkeys.clear();
    floatQueue.clear();
    removeResCache();
    screenInstance.clearIf(this);
}

bool Scene_Login_Bonus::init() { return engine::Layer::init(); }

void Scene_Login_Bonus::initResCache() {
    for (std::string& name : plistNames) Tool::initPlistCache(name, -1);
    for (std::string& name : anXmlNames) Tool::initAnXMLCache(name);
    for (std::string& name : xmlNames) Tool::initXMLCache(name, -1);
    for (std::string& name : musicBGNames) Tool::initMusicBGCache(name);
    for (std::string& name : musicEffNames) Tool::initMusicEffCache(name, -1);
}

void Scene_Login_Bonus::removeResCache() {
    for (std::string& name : plistNames) Tool::removePlistCache(name, 0);
    for (std::string& name : anXmlNames) Tool::removeAnXMLCache(name);
    for (std::string& name : xmlNames) Tool::removeXMLCache(name, 0);
    for (std::string& name : musicBGNames) Tool::removeMusicBGCache(name);
    for (std::string& name : musicEffNames) Tool::removeMusicEffCache(name, 0);
}

void Scene_Login_Bonus::initLoginBonus() {
    winSize = engine::Director::getInstance()->getWinSize();
    // Shown numbers and targets start equal, so the counters stand still until a charge, a drop, a
    // refill or a purchase moves a target.
    shownMoney = moneyTarget = Game_Unpack::getMoney();
    shownGold = goldTarget = Game_Unpack::getGold();
    shownTLZ = tlzTarget = Game_Unpack::getTLZ();
    moneyStep = 10;
    goldStep = 1;
    gaugeUp = true;
    gaugeRunning = false;
    pendingMoney = pendingGold = pendingTLZ = 0;
    flyingMoney = flyingGold = flyingTLZ = 0;
    floatCounter = 0;
    refillMs = 0;
    paidNoticeShown = floatRunning = resultShown = false;
    phase = Phase::Idle;

    curlHttp = CurlHttp::createCurlHttp();
    if (curlHttp) addChild(curlHttp, CurlHttp::kLayerZ);
    // The callback captures this screen; the worker is added as its child and so belongs to the
    // same node tree.
    if (UI_Net_Main_Thread* worker = UI_Net_Main_Thread::createNetMainThread(
            curlHttp, [this](int event, const NetPayload& p) { autoNetThreadCallBack(event, p); }))
        addChild(worker, UI_Net_Main_Thread::kWorkerZ);
    // Has to be known before buildTries and updateTSNumCont, which choose the icon poses and the
    // price text from it.
    freeShots = LoginBonusRules::freeShotsPerDay();

    // The build order matters: buildTries lines its plate up with the stamina icon made here, and
    // updateTSNumCont writes to the label that buildTries makes.
    buildTopBar();
    ShopArt::addAt(this, ShopArt::frame("lb_bg.png"), winSize.width / 2, winSize.height / 2, 0);
    engine::Sprite* panel = ShopArt::frame("lb_p_bg.png");
    ShopArt::addAt(this, panel, winSize.width / 2, panel->getContentSize().height / 2, 15);
    buildButtons();
    buttonGlow = animation("DL_AnNiuGuang");
    if (buttonGlow) {
        // Lies one level above the button menu so that the glow covers the start button;
        // showBeginButton hides and shows both together.
        ShopArt::addAt(this, buttonGlow, panel->getPositionX(), panel->getPositionY() - 8, kGlowZ);
        buttonGlow->getAnimation()->playWithIndex(0);
    }
    buildTries();
    updateTSNumCont(userSetting.lb_num, false);
    buildPrizes();
    buildCannonAndGauge();
    dropBatch = engine::SpriteBatchNode::create("DUV_QOV_RPG/ACT/DropGoods.png", 29);
    if (dropBatch) ShopArt::addAt(this, dropBatch, 0, 0, kDropZ);
    // Music, frame tick and the first animation wait for a short timer, so they begin once the
    // finished screen is running and not while it is still being built.
    scheduleOnce([this](float dt) { beginLoginBonus(dt); }, 0.01f, kBeginKey);
}

// Lays the bar out from left to right, each position taken from the piece before. With a 60 wide
// icon its centre is at 45; a 120 wide plate starts at that centre, is centred at 105 and ends at
// 165, and the next icon is centred 40 further on, at 205.
void Scene_Login_Bonus::buildTopBar() {
    const float y = winSize.height * topMenuPosyBase;
    tlzIcon = picture("tb_tlz");
    ShopArt::addAt(this, tlzIcon, tlzIcon->getContentSize().width / 2 + 15, y, kTopZ);
    engine::Sprite* tlzPlate = picture("tb_tlz_bg");
    ShopArt::addAt(this, tlzPlate, tlzIcon->getPositionX() + tlzPlate->getContentSize().width / 2, y, kPlateZ);
    goldIcon = picture("tb_gold");
    ShopArt::addAt(this, goldIcon, tlzPlate->getPositionX() + tlzPlate->getContentSize().width / 2 + 40, y, kTopZ);
    engine::Sprite* goldPlate = picture("tb_gold_bg");
    ShopArt::addAt(this, goldPlate, goldIcon->getPositionX() + goldPlate->getContentSize().width / 2, y, kPlateZ);
    moneyIcon = picture("tb_money");
    ShopArt::addAt(this, moneyIcon, goldPlate->getPositionX() + goldPlate->getContentSize().width / 2 + 40, y, kTopZ);
    engine::Sprite* moneyPlate = picture("tb_money_bg");
    ShopArt::addAt(this, moneyPlate, moneyIcon->getPositionX() + moneyPlate->getContentSize().width / 2, y, kPlateZ);

    tlzLabel = ShopArt::label(TextFormat::format("%i/%i", {shownTLZ, userSetting.m_tlz}), 25, engine::Color3B::WHITE,
                              true, 0.5f, 0.5f);
    ShopArt::addAt(this, tlzLabel, tlzPlate->getPositionX(), y - 2, kCounterZ);
    goldLabel = ShopArt::label(TextFormat::format("%i", {shownGold}), 25, engine::Color3B::WHITE, true, 0.5f, 0.5f);
    ShopArt::addAt(this, goldLabel, goldPlate->getPositionX(), y - 2, kCounterZ);
    moneyLabel = ShopArt::label(TextFormat::format("%i", {shownMoney}), 25, engine::Color3B::WHITE, true, 0.5f, 0.5f);
    ShopArt::addAt(this, moneyLabel, moneyPlate->getPositionX(), y - 2, kCounterZ);
}

void Scene_Login_Bonus::buildButtons() {
    engine::Menu* menu = engine::Menu::create();
    ShopArt::addAt(this, menu, 0, 0, kMenuZ);
    closeItem = button("menu_close", [this](engine::Ref* s) { toScene(s); });
    const engine::Size c = closeItem->getContentSize();
    ShopArt::addAt(menu, closeItem, winSize.width - 5 - c.width / 2, winSize.height - 5 - c.height / 2, 0);
    sevenDayItem = button("lb_7d_menu", [this](engine::Ref* s) { touch7DayBonus(s); });
    ShopArt::addAt(menu, sevenDayItem, closeItem->getPositionX(), sevenDayItem->getContentSize().height / 2 + 5, 0);
    beginItem = button("lb_p_begin", [this](engine::Ref* s) { touchGoItem(s); });
    ShopArt::addAt(menu, beginItem, winSize.width / 2, beginItem->getContentSize().height / 2, 0);
    // Placed exactly over the start button and hidden at first; goToStart and backToIdle swap the
    // two.
    stopItem = button("lb_p_stop", [this](engine::Ref* s) { touchStopItem(s); });
    ShopArt::addAt(menu, stopItem, beginItem->getPositionX(), beginItem->getPositionY(), 0);
    showItem(stopItem, false);

    // A menu of its own at level 1 keeps the help button beneath the prizes, the cannon and the
    // panel, while the other buttons stay above them.
    engine::Menu* helpMenu = engine::Menu::create();
    ShopArt::addAt(this, helpMenu, 0, 0, 1);
    helpItem = button("lb_help_menu", [this](engine::Ref* s) { touchHelp(s); });
    ShopArt::addAt(helpMenu, helpItem, winSize.width / 2, winSize.height / 2 + 86, 0);
}

void Scene_Login_Bonus::buildTries() {
    triesPlate = picture("lb_p_ts_num_bg");
    const engine::Size p = triesPlate->getContentSize();
    const float plateX = tlzIcon->getPositionX() - tlzIcon->getContentSize().width / 2 + p.width / 2;
    ShopArt::addAt(this, triesPlate, plateX, p.height / 2 + 18, 1);
    triesLabel = ShopArt::label("", languageType == 1 ? 16 : 24, kFreeColour, false, 0.5f, 0.5f);
    triesLabel->enableShadow(engine::Color4B(0, 0, 0, 155), engine::Size(0, -1));
    ShopArt::addAt(this, triesLabel, triesPlate->getPositionX(), triesPlate->getPositionY(), 1);
    // The touch area for the purchase hint: the plate plus 60 above it, because the try icons sit
    // 40 higher than the plate's centre.
    triesRect = engine::Rect(triesPlate->getPositionX() - p.width / 2, triesPlate->getPositionY() - p.height / 2,
                             p.width, p.height + 60);
    // Three icons at 65 left of the plate's centre, on it and 65 right of it. With one free shot a
    // day, already used, icon 0 plays "e" and icons 1 and 2 play "e_1"; a free shot still open
    // gets no movement here.
    for (int i = 0; i < 3; ++i) {
        engine::Armature* icon = animation("DL_CiJian");
        if (!icon) continue;
        icon->setPosition(triesPlate->getPositionX() + 65.0f * static_cast<float>(i) - 65.0f,
                          triesPlate->getPositionY() + 40);
        addChild(icon, 1, kTryIconTag + i);
        if (i >= freeShots)
            icon->getAnimation()->play("e_1");
        else if (i < userSetting.lb_num)
            icon->getAnimation()->play("e");
    }
}

// Keeps a copy of the prize table for the whole stay, with prizePictures in the same order, so one
// index serves both lists. The draw and the monkeys' neighbour search use this copy too.
void Scene_Login_Bonus::buildPrizes() {
    prizeTable = Game_Unpack::getLoginBonusList();
    prizePictures.clear();
    for (const LOGIN_BONUS_INFO& row : prizeTable) {
        engine::Sprite* pic = ShopArt::frame(prizePicture(row.res_type));
        const engine::Size s = pic->getContentSize();
        const bool box = row.res_type == 2 || row.res_type == 3;
        // The amount comes from the first bonus entry alone, so an empty list has to be ruled out
        // before front() is called.
        if (!box && !row.bonus_list.empty()) {
            engine::Label* amount = ShopArt::label(TextFormat::format("%i", {row.bonus_list.front().bnum}), 25,
                                                   engine::Color3B::WHITE, false, 1.0f, 0.5f);
            amount->enableOutline(engine::Color4B(0, 0, 0, 255), 1);
            ShopArt::addAt(pic, amount, s.width / 2 + 30, s.height / 2 - 12, 1);
        }
        // The table's offsets count from the screen centre, and bposy names the picture's lower
        // edge; half the height is added to get its middle.
        ShopArt::addAt(this, pic, winSize.width / 2 + row.bposx, winSize.height / 2 + row.bposy + s.height / 2,
                       kPrizeZ);
        if (row.dir != 0) pic->setScaleX(-1);
        prizePictures.push_back(pic);
    }
}

// Cannon, flash and gauge are each optional. The swing's value lives in gaugePercent, not in the
// timer node, so a shot can be played and scored even if the gauge could not be created.
void Scene_Login_Bonus::buildCannonAndGauge() {
    cannon = animation("DL_Pao");
    if (cannon) {
        ShopArt::addAt(this, cannon, winSize.width / 2, winSize.height / 2, kCannonZ);
        cannon->getAnimation()->setMovementEventCallFunc(
            [this](engine::Armature* a, engine::MovementEventType t, const std::string& m) { paoArmCheck(a, t, m); });
    }
    flash = animation("DL_MK_Guang");
    if (flash) {
        ShopArt::addAt(this, flash, winSize.width / 2, winSize.height / 2, kFlashZ);
        flash->getAnimation()->setMovementEventCallFunc(
            [this](engine::Armature* a, engine::MovementEventType t, const std::string& m) { mkGuangCheck(a, t, m); });
        flash->setVisible(false);
    }
    gaugeBg = ShopArt::frame("lb_p_pro_bg.png");
    ShopArt::addAt(this, gaugeBg, winSize.width / 2, winSize.height / 2 - 127.5f, kGaugeBgZ);
    gaugeBg->setVisible(false);
    engine::Sprite* sweep = engine::Sprite::create("DUV_QOV_RPG/PNG/LB_Pao_Loading_BG.png");
    // An empty sprite stands in when the picture is not found, so the timer is still given a
    // sprite to work with.
    gauge = engine::ProgressTimer::create(sweep ? sweep : engine::Sprite::create());
    if (gauge) {
        gauge->setType(engine::ProgressTimer::Type::RADIAL);
        gauge->setPercentage(0);
        gauge->setReverseDirection(false);
        gauge->setRotation(-50);
        ShopArt::addAt(this, gauge, gaugeBg->getPositionX(), gaugeBg->getPositionY() - 175, kGaugeZ);
        gauge->setVisible(false);
    }
    gaugePercent = 0.0f;
}

void Scene_Login_Bonus::beginLoginBonus(float) {
    Tool::playBackGroundMusic("huobanBG");
    schedule([this](float dt) { mainThread(dt); }, kMainThread);
    // Opens the seven day popup without a press when a bonus is waiting; the null sender marks
    // nothing special, as the handler ignores it.
    if (UI_7D::checkCanGet7DBonus()) touch7DayBonus(nullptr);
    playIdle();
}

// The cannon appears, then idles.
void Scene_Login_Bonus::playIdle() {
    // The end of "chuxian" brings paoArmCheck to start "daiji_1". If that end cannot be awaited,
    // the idle movement starts at once; without a cannon nothing is played.
    if (!AwaitedMovement::play(cannon, "chuxian", kTag) && cannon) cannon->getAnimation()->play("daiji_1");
}

// ---------------------------------------------------------------- touches

void Scene_Login_Bonus::onEnter() {
    engine::Layer::onEnter();
    // Keeps a second onEnter from registering another listener while one is still held.
    if (touchListener) return;
    touchListener = TouchListeners::addOwn(this, false);
}

void Scene_Login_Bonus::onExit() {
    TouchListeners::remove(touchListener);
    engine::Layer::onExit();
}

// Returning true claims the touch; without that, onTouchEnded would not be called for it.
bool Scene_Login_Bonus::onTouchBegan(engine::Touch*, engine::Event*) { return true; }

void Scene_Login_Bonus::onTouchMoved(engine::Touch*, engine::Event*) {}

// A tap on the tries area explains how a purchase gives more free shots. With three or more there
// is nothing left to offer, as the screen has three icons, and the tap does nothing.
void Scene_Login_Bonus::onTouchEnded(engine::Touch* touch, engine::Event*) {
    if (!touch || !triesRect.containsPoint(convertToNodeSpace(touch->getLocation()))) return;
    if (freeShots > 2) return;
    const char* key = gameClnPayShowType == 1 ? "TS_PAY_TO_LOGIN_BONUS_MAX_NUM_FANTI" : "TS_PAY_TO_LOGIN_BONUS_MAX_NUM";
    UI_MsgBox* box = UI_MsgBox::createMsgBox();
    if (!box) return;
    box->initShowContentUseEvent(
        Tool::getStringFormat(key, {userSetting.festival_goal / 100, 2 * UserLoginBonusNedGold}),
        [this](void* d) { return goToScenePay(d); }, engine::TextHAlignment::LEFT);
    addChild(box, kPopupZ);
}

// ---------------------------------------------------------------- a shot

void Scene_Login_Bonus::touchGoItem(engine::Ref*) { goToStart(nullptr); }

// Starts a shot if the screen is idle, there are prizes and the price can be paid. Nothing is
// charged here; touchStopItem does that. The result tells whether a shot began, and the notice
// below calls back into this method.
bool Scene_Login_Bonus::goToStart(void*) {
    if (phase != Phase::Idle) return false;
    if (prizeTable.empty()) {
        showMessage(Tool::getString("TS_LOGIN_BONUS_NO_PRIZE"));
        return false;
    }
    int price = 0;
    if (userSetting.lb_num >= freeShots) {
        // The price notice appears once per stay on the screen. The first paid press shows it and
        // stops; confirming it enters again with the flag set and goes on to the balance check.
        // Later paid presses go straight there.
        if (!paidNoticeShown) {
            paidNoticeShown = true;
            if (UI_MsgBox* box = UI_MsgBox::createMsgBox()) {
                box->initShowContentUseEvent(
                    Tool::getStringFormat("TS_TODAY_GET_LOGIN_BONUS_FULL", {UserLoginBonusNedGold}),
                    [this](void* d) {
                        goToStart(d);
                        return true;  // the notice closes whether or not the shot starts
                    },
                    engine::TextHAlignment::LEFT);
                addChild(box, kPopupZ);
            }
            return false;
        }
        price = UserLoginBonusNedGold;
    }
    // For a free shot the price is still 0 here, so an empty balance passes.
    if (Game_Unpack::getGold() < price) {
        Tool::showQuickPayUI(this, 1, SceneId::kLoginBonus, -1, -1);
        return false;
    }
    // The swing begins at a random point up to about 27.7 percent, so the same delay before
    // pressing stop does not give the same result every time.
    setGaugePercentage(static_cast<float>(Tool::random(2770)) / 100);
    showStopButton(true);
    showBeginButton(false);
    // Set before the movement is played, because startSwing may be called directly on the next
    // line and accepts no other phase.
    phase = Phase::Aiming;
    if (!AwaitedMovement::play(cannon, "daiji_2", kTag)) startSwing();
    return true;
}

// Reached from the end of "daiji_2" or directly from goToStart. The phase check drops a late
// animation end, for instance when stop was pressed while the cannon was still aiming.
void Scene_Login_Bonus::startSwing() {
    if (phase != Phase::Aiming) return;
    phase = Phase::Swinging;
    gaugeRunning = true;
    gaugeUp = true;
    if (gauge) gauge->setVisible(true);
    if (gaugeBg) gaugeBg->setVisible(true);
    if (cannon) cannon->getAnimation()->play("gundong");
}

// The single place where the gauge value is written, which keeps gaugePercent and the picture in
// step.
void Scene_Login_Bonus::setGaugePercentage(float percentage) {
    gaugePercent = percentage;
    if (gauge) gauge->setPercentage(percentage);
}

// Moves the gauge by dt, turning round at either end. At 60 frames a second one step is 3 points.
void Scene_Login_Bonus::runGauge(float dt) {
    if (!gaugeRunning) return;
    const float p = gaugePercent;
    // The direction is chosen from the value before the step, so an end can be overrun by one
    // step: falling from 1.5 gives -1.5, and the next frame rises to 1.5 again. prizeCount may
    // therefore be handed a value slightly outside the range.
    if (p >= LoginBonusRules::kGaugeTop)
        gaugeUp = false;
    else if (p <= 0)
        gaugeUp = true;
    setGaugePercentage(gaugeUp ? p + kGaugeSpeed * dt : p - kGaugeSpeed * dt);
}

// Decides the shot: the gauge gives the number of prizes, the draw picks them and one grant saves
// everything. It is accepted while aiming as well as swinging; before the swing the gauge still
// holds its starting value.
void Scene_Login_Bonus::touchStopItem(engine::Ref*) {
    if (phase != Phase::Aiming && phase != Phase::Swinging) return;
    // The price is worked out anew instead of being carried over from goToStart, because a
    // purchase event can change freeShots while the gauge swings.
    const int price = LoginBonusRules::shotPrice(freeShots);
    if (Game_Unpack::getGold() < price) return;  // the gauge keeps swinging
    const bool free = price == 0;
    const int prizes = LoginBonusRules::prizeCount(gaugePercent);
    drawnPrizes = LoginBonusRules::drawPrizes(prizeTable, prizes, [](int n) { return Tool::random(n); });
    if (drawnPrizes.empty()) {
        refuseShot("TS_LOGIN_BONUS_NO_PRIZE");
        return;
    }
    // The charge, every prize and the shot counter: all kept, or none.
    Game_Unpack::GrantOrder order("login bonus");
    if (price > 0) order.charge(Game_Unpack::GrantPremium, price);
    for (const LOGIN_BONUS_INFO& prize : drawnPrizes) {
        for (const LOGIN_BONUS_BINFO& b : prize.bonus_list) order.reward(grantKindOf(b.btype), b.bnum);
    }
    // Only free shots are counted; a paid one leaves lb_num as it is.
    if (free) order.settings([](USER_SETTING& s) { s.lb_num += 1; });
    // Until the grant succeeds no counter has moved and no animation has been started, so a
    // refusal needs nothing undone beyond the drawn list.
    if (Game_Unpack::grant(order) != Game_Unpack::GrantOutcome::Granted) {
        drawnPrizes.clear();
        refuseShot("STR_TS_SAVE_FAILED");
        return;
    }
    // Only the charge reaches a counter now. The winnings are already in the saved balance, but
    // their targets rise later, when the drops land.
    goldTarget -= price;
    Tool::playSoundEffect("lb_DaPao", false);
    gaugeRunning = false;
    // The grant has already raised lb_num, so the number passed includes this shot.
    if (free) updateTSNumCont(userSetting.lb_num, true);
    showStopButton(false);
    phase = Phase::Firing;
    // The number of prizes picks the cannon's movement: two prizes play "2_b" and later "2_e". If
    // the first cannot be awaited, onFired takes over immediately.
    if (!AwaitedMovement::play(cannon, TextFormat::format("%i_b", {prizes}), kTag)) onFired(prizes);
}

// Ends a shot that was not granted: the gauge stops and disappears, the player is told why, and
// the start button returns.
void Scene_Login_Bonus::refuseShot(const char* textKey) {
    gaugeRunning = false;
    if (gauge) gauge->setVisible(false);
    if (gaugeBg) gaugeBg->setVisible(false);
    showMessage(Tool::getString(textKey));
    backToIdle();
}

// The phase check lets one call through per shot, so a repeated or late animation end cannot play
// the landing twice. The phase moves on before the movement starts, since releaseMonkeys may
// follow directly.
void Scene_Login_Bonus::onFired(int prizes) {
    if (phase != Phase::Firing) return;
    if (gauge) gauge->setVisible(false);
    if (gaugeBg) gaugeBg->setVisible(false);
    phase = Phase::Landing;
    if (!AwaitedMovement::play(cannon, TextFormat::format("%i_e", {prizes}), kTag)) releaseMonkeys();
}

// Turns the cannon's finished movements into the next step of the shot. Looping movements such as
// "daiji_1" and "gundong" are not matched and cause nothing.
void Scene_Login_Bonus::paoArmCheck(engine::Armature*, engine::MovementEventType type, const std::string& movement) {
    if (type != engine::MovementEventType::COMPLETE) return;
    if (movement == "chuxian") {
        if (cannon) cannon->getAnimation()->play("daiji_1");
    } else if (movement == "daiji_2") {
        startSwing();
    } else if (movement == "1_b" || movement == "2_b" || movement == "3_b") {
        // The first character is the number of prizes, so "2_b" passes on 2.
        onFired(movement[0] - '0');
    } else if (movement == "1_e" || movement == "2_e" || movement == "3_e") {
        if (phase == Phase::Landing) releaseMonkeys();
    }
}

// ---------------------------------------------------------------- monkeys and result

void Scene_Login_Bonus::releaseMonkeys() {
    // Sends out one monkey per drawn prize. The prizes are already saved, so neither a monkey's
    // route nor a failure to make one changes what the player receives.
    phase = Phase::Monkeys;
    for (size_t i = 0; i < drawnPrizes.size(); ++i) {
        const int prizeId = drawnPrizes[i].id;
        int aimed = prizeId;
        // In roughly three cases out of ten the monkey is aimed at a neighbour in the table,
        // before or after with about equal chance. The real prize id is passed along separately
        // and stays the one that was drawn.
        if (Tool::random(1000) <= 300) {
            const int step = Tool::random(1000) >= 500 ? 1 : -1;
            aimed = getNextLBInfo(prizeId, step).id;
        }
        // The first argument grows with the index, 500, 700, 900, so the monkeys of one shot do
        // not all get the same value.
        LBMonkey* monkey = LBMonkey::createLBMonkey(200 * static_cast<int>(i) + 500, aimed, prizeId);
        if (!monkey) {
            PLOG_E(kTag, "no monkey for prize %d; its prize is credited all the same", prizeId);
            continue;
        }
        addChild(monkey, kMonkeyZ);
        // The list holds its own reference, so a monkey stays valid here even after leaving the
        // node tree, until mainThread erases it.
        monkeys.push_back(engine::RefPtr<LBMonkey>(monkey));
    }
    // With no monkey acting there is none to wait for; without this call the shot would stay in
    // the Monkeys phase and the start button would not return.
    if (liveMonkeys(LBMonkey::kActing) == 0) checkOnceShowData();
}

int Scene_Login_Bonus::liveMonkeys(int state) const {
    int n = 0;
    for (const engine::RefPtr<LBMonkey>& m : monkeys) {
        if (m->getState() == state) ++n;
    }
    return n;
}

std::vector<LBMonkey*> Scene_Login_Bonus::getMonkeys() const {
    std::vector<LBMonkey*> out;
    for (const engine::RefPtr<LBMonkey>& m : monkeys) out.push_back(m.get());
    return out;
}

// Lets the cheering monkeys leave together once none is acting any more. It does nothing while one
// is still under way or when none is cheering.
void Scene_Login_Bonus::checkMonkeyToData() {
    const int cheering = liveMonkeys(LBMonkey::kCheering);
    // Every monkey of the shot that was made: a prize whose monkey could not
    // be made must not hold the others.
    if (cheering < 1 || liveMonkeys(LBMonkey::kActing) > 0) return;
    // Walks over a copy of the list, so the loop does not depend on what jumpToRemove does to the
    // member. The pointers are plain; ownership stays with monkeys.
    const std::vector<LBMonkey*> leaving = getMonkeys();
    for (LBMonkey* m : leaving) {
        if (m->getState() == LBMonkey::kCheering) m->jumpToRemove();
    }
}

// Shows the result of a shot once, however many monkeys report: the first call sets the flag and
// moves the phase on, and later ones return at the top.
void Scene_Login_Bonus::checkOnceShowData() {
    if (resultShown || phase != Phase::Monkeys) return;
    resultShown = true;
    phase = Phase::Result;
    int coins = 0, premium = 0, stamina = 0;
    for (const LOGIN_BONUS_INFO& prize : drawnPrizes) {
        for (const LOGIN_BONUS_BINFO& b : prize.bonus_list) {
            if (b.btype == 0)
                coins += b.bnum;
            else if (b.btype == 1)
                premium += b.bnum;
            else
                stamina += b.bnum;
        }
    }
    if (coins > 0) addDataChange(TextFormat::format("%s+%i", {Tool::getString("MONEY_STR"), coins}), kCoinColour);
    if (premium > 0) addDataChange(TextFormat::format("%s+%i", {Tool::getString("GOLD_STR"), premium}), kGainColour);
    if (stamina > 0) addDataChange(TextFormat::format("%s+%i", {Tool::getString("TLZ_STR"), stamina}), kGainColour);
    // Winnings become whole drops, added to any still waiting from an earlier shot. 250 coins make
    // 2 drops and 12 stamina make 2 as well; the 50 coins and 2 stamina left over reach the
    // counters through settleTargets. Premium falls one by one.
    pendingMoney += coins / kCoinsPerDrop;
    pendingGold += premium;
    pendingTLZ += stamina / kStaminaPerDrop;
    Tool::playSoundEffect("f_BsShanGuang", false);
    if (flash) flash->setVisible(true);
    // Without a flash to wait for, afterFlash runs at once, so the drops fall and the next shot
    // becomes possible either way.
    if (!AwaitedMovement::playFirst(flash, kTag)) afterFlash();
}

// Goes on at the end of "b" and only in the Result phase, so an end that arrives at another time
// does not release the drops again.
void Scene_Login_Bonus::mkGuangCheck(engine::Armature*, engine::MovementEventType type, const std::string& movement) {
    if (type != engine::MovementEventType::COMPLETE || movement != "b") return;
    if (phase == Phase::Result) afterFlash();
}

// Closes the shot and starts the drops. The screen is idle again while they are still falling, so
// a new shot may overlap them; that is why the pending numbers are added up and not overwritten.
void Scene_Login_Bonus::afterFlash() {
    Tool::playSoundEffect("f_DropGoods", false);
    schedule([this](float dt) { dropDataThread(dt); }, kDropThread);
    if (flash) flash->setVisible(false);
    resultShown = false;
    drawnPrizes.clear();
    // Marks the monkeys as finished without erasing them here; mainThread takes them out of the
    // list on its next pass.
    for (const engine::RefPtr<LBMonkey>& m : monkeys) {
        if (m->getState() == LBMonkey::kCheering) m->setState(LBMonkey::kFinished);
    }
    backToIdle();
}

// The common end of granted and refused shots. The Idle phase is what lets goToStart accept a
// press again.
void Scene_Login_Bonus::backToIdle() {
    phase = Phase::Idle;
    playIdle();
    showStopButton(false);
    showBeginButton(true);
}

void Scene_Login_Bonus::showBeginButton(bool shown) {
    showItem(beginItem, shown);
    if (buttonGlow) buttonGlow->setVisible(shown);
}

void Scene_Login_Bonus::showStopButton(bool shown) { showItem(stopItem, shown); }

// An unknown id yields the first row and an empty table a default record, so the caller always
// gets a value and cannot tell a miss from a hit.
LOGIN_BONUS_INFO Scene_Login_Bonus::getLBInfo(int id) const {
    for (const LOGIN_BONUS_INFO& row : prizeTable) {
        if (row.id == id) return row;
    }
    return prizeTable.empty() ? LOGIN_BONUS_INFO() : prizeTable.front();
}

// The row a number of steps away from the given id, going round at both ends. An id that is not
// found is treated as the first row.
LOGIN_BONUS_INFO Scene_Login_Bonus::getNextLBInfo(int id, int step) const {
    if (prizeTable.empty()) return LOGIN_BONUS_INFO();
    const int n = static_cast<int>(prizeTable.size());
    int at = 0;
    for (int i = 0; i < n; ++i) {
        if (prizeTable[static_cast<size_t>(i)].id == id) {
            at = i;
            break;
        }
    }
    // The remainder of a negative number is negative in C++, hence the added n. With 8 rows, one
    // step back from row 0 gives -1, then 7, the last row.
    const int next = ((at + step) % n + n) % n;
    return prizeTable[static_cast<size_t>(next)];
}

// ---------------------------------------------------------------- drops and counters

void Scene_Login_Bonus::dropDataThread(float) {
    // Releases at most one drop of each kind per call, which spreads the winnings into a stream.
    spawnDrop(UI_LB_Drop_Goods::kCoins, pendingMoney, flyingMoney);
    spawnDrop(UI_LB_Drop_Goods::kPremium, pendingGold, flyingGold);
    spawnDrop(UI_LB_Drop_Goods::kStamina, pendingTLZ, flyingTLZ);
    // Stops once nothing is waiting, though drops may still be in the air; then settleTargets
    // returns early and the last landing settles. A win of 50 coins makes no drop at all and is
    // settled right here.
    if (pendingMoney > 0 || pendingGold > 0 || pendingTLZ > 0) return;
    unschedule(kDropThread);
    settleTargets();
}

void Scene_Login_Bonus::spawnDrop(int kind, int& pending, int& flying) {
    if (pending <= 0) return;
    // Counted down before the drop is made, so a failed creation cannot keep the timer running for
    // ever. The value it would have carried is made good by settleTargets.
    --pending;
    UI_LB_Drop_Goods* drop = UI_LB_Drop_Goods::createGoods(kind);
    if (!drop || !dropBatch) return;
    dropBatch->addChild(drop);
    // Counts the drop as flying only if the batch really took it. One that never lands would
    // otherwise hold settleTargets back for good.
    if (drop->getParent() == dropBatch) ++flying;
}

// Books a landed drop: its value goes to the counter's target and it leaves the flying count,
// which does not go below zero. The last landing brings the targets to the exact balances.
void Scene_Login_Bonus::dropArrived(int kind) {
    if (kind == UI_LB_Drop_Goods::kCoins) {
        addMemMoney(kCoinsPerDrop);
        if (flyingMoney > 0) --flyingMoney;
    } else if (kind == UI_LB_Drop_Goods::kPremium) {
        addMemGold(1);
        if (flyingGold > 0) --flyingGold;
    } else if (kind == UI_LB_Drop_Goods::kStamina) {
        addMemTLZ(kStaminaPerDrop);
        if (flyingTLZ > 0) --flyingTLZ;
    }
    settleTargets();
}

// Waits until nothing is pending or flying. Copying the full balance earlier would count the
// remaining drops twice, as each still adds its value on landing.
void Scene_Login_Bonus::settleTargets() {
    if (getPendingDrops() > 0 || getFlyingDrops() > 0) return;
    // The drops carry whole units only; the balances hold the full winnings.
    moneyTarget = Game_Unpack::getMoney();
    goldTarget = Game_Unpack::getGold();
    tlzTarget = Game_Unpack::getTLZ();
}

void Scene_Login_Bonus::addMemMoney(int n) { moneyTarget += n; }

void Scene_Login_Bonus::addMemGold(int n) { goldTarget += n; }

void Scene_Login_Bonus::addMemTLZ(int n) { tlzTarget += n; }

// The top bar icon that belongs to a kind of drop; null for an unknown kind.
engine::Sprite* Scene_Login_Bonus::getCounterIcon(int kind) const {
    if (kind == UI_LB_Drop_Goods::kCoins) return moneyIcon;
    if (kind == UI_LB_Drop_Goods::kPremium) return goldIcon;
    if (kind == UI_LB_Drop_Goods::kStamina) return tlzIcon;
    return nullptr;
}

// The frame tick. Targets change before the counters roll, and finished monkeys are erased before
// the rest are scaled. Erasing happens here and not in the monkeys' own calls, so a monkey does
// not lose its list reference while its own code is running.
void Scene_Login_Bonus::mainThread(float dt) {
    runGauge(dt);
    // Whole milliseconds are added up and the fraction is dropped, so a frame of 16.7 ms counts as
    // 16.
    refillMs += static_cast<int>(dt * 1000);
    if (refillMs > kRefillMs) {
        refillMs = 0;
        tlzTarget += Game_Unpack::sysTimeAddTLZ();
    }
    rollCounters();
    if (!floatRunning) startFloatingText();
    for (auto it = monkeys.begin(); it != monkeys.end();) {
        if ((*it)->getState() == LBMonkey::kFinished)
            it = monkeys.erase(it);
        else
            ++it;
    }
    scaleHoppingMonkeys();
}

// Moves each shown number towards its target and updates its label. Stamina also hands over
// userSetting.m_tlz, the number behind the slash in its label; the other two pass -1 there.
void Scene_Login_Bonus::rollCounters() {
    Tool::tbNumberData(shownGold, goldStep, 1, 1, goldTarget, goldLabel, -1);
    Tool::tbNumberData(shownMoney, moneyStep, 100, 10, moneyTarget, moneyLabel, -1);
    Tool::tbNumberData(shownTLZ, 1, tlzTarget, tlzLabel, userSetting.m_tlz);
}

void Scene_Login_Bonus::scaleHoppingMonkeys() {
    for (const engine::RefPtr<LBMonkey>& m : monkeys) m->scaleByHop();
}

// ---------------------------------------------------------------- floating texts

void Scene_Login_Bonus::addDataChange(const std::string& text, const engine::Color3B& colour) {
    // Runs from 0 to 99 and then starts again; it is added to the drawing level so that a newer
    // text lies above the ones before it, except at the wrap.
    floatCounter += 1;
    if (floatCounter > 99) floatCounter = 0;
    engine::Label* label = ShopArt::label(text, 35, colour, true, 0.5f, 0.5f);
    label->enableOutline(engine::Color4B(0, 0, 0, 255), 2);
    // The label joins the screen at once but stays hidden until startFloatingText reaches it, so
    // several winnings appear one after another.
    label->setVisible(false);
    ShopArt::addAt(this, label, winSize.width / 2, winSize.height * 0.7f, kFloatZ + floatCounter);
    floatQueue.push_back(engine::RefPtr<engine::Label>(label));
}

void Scene_Login_Bonus::startFloatingText() {
    if (floatQueue.empty()) return;
    // Holds a reference of its own, since erasing the queue entry on the next line drops the
    // queue's.
    engine::RefPtr<engine::Label> label = floatQueue.front();
    floatQueue.erase(floatQueue.begin());
    // A text no longer on the screen is discarded without setting floatRunning, so the next frame
    // can try the one behind it.
    if (!label->getParent()) return;
    floatRunning = true;
    label->setVisible(true);
    label->setOpacity(0);
    const engine::Vec2 at = label->getPosition();
    // The text rises 40 in 0.3 s, rests 0.5 s, then climbs to 100 above its start while fading for
    // another 0.5 s. The callback comes after 0.8 s, so the next text can start while this one is
    // still fading.
    label->runAction(engine::Sequence::create(
        engine::Spawn::create(engine::MoveTo::create(0.3f, engine::Vec2(at.x, at.y + 40)),
                              engine::FadeTo::create(0.3f, 255), nullptr),
        engine::DelayTime::create(0.5f), engine::CallFunc::create([this] { dataChangeDelayCallBack(); }),
        engine::Spawn::create(engine::MoveTo::create(0.5f, engine::Vec2(at.x, at.y + 100)),
                              engine::FadeTo::create(0.5f, 0), nullptr),
        engine::RemoveSelf::create(true), nullptr));
}

// Frees the slot for the next text; mainThread starts it on a following frame.
void Scene_Login_Bonus::dataChangeDelayCallBack() { floatRunning = false; }

// ---------------------------------------------------------------- tries

void Scene_Login_Bonus::updateTSNumCont(int used, bool justUsed) {
    if (triesLabel) {
        // Compares shots used with shots allowed: with 3 allowed, 2 used still reads as free and 3
        // used shows the price.
        if (used < freeShots) {
            triesLabel->setString(Tool::getString("TODAY_LOGIN_BONUS_FREE"));
            triesLabel->setColor(kFreeColour);
        } else {
            triesLabel->setString(Tool::getStringFormat("TODAY_LOGIN_BONUS_NED_GOLD", {UserLoginBonusNedGold}));
            triesLabel->setColor(kPaidColour);
        }
    }
    if (!justUsed) return;
    // used counts from one and the icons from zero, so the first shot looks up tag 1000, which is
    // icon 0 when kTryIconTag is 1000. The offset has to follow that constant if it changes. A
    // missing icon is skipped.
    if (auto* icon = dynamic_cast<engine::Armature*>(getChildByTag(used + 999))) icon->getAnimation()->play("b");
}

engine::Armature* Scene_Login_Bonus::getTryIcon(int index) const {
    return dynamic_cast<engine::Armature*>(getChildByTag(kTryIconTag + index));
}

// Sets all three poses again after freeShots or lb_num has changed: "e_1" for a shot not allowed,
// "e" for one used, "e_2" for one open. The first test wins, so a used shot beyond the allowance
// shows as not allowed.
void Scene_Login_Bonus::updateTryIcons() {
    for (int i = 0; i < 3; ++i) {
        engine::Armature* icon = getTryIcon(i);
        if (!icon) continue;
        const char* pose = i >= freeShots ? "e_1" : i < userSetting.lb_num ? "e" : "e_2";
        icon->getAnimation()->play(pose);
    }
}

// ---------------------------------------------------------------- worker events

void Scene_Login_Bonus::autoNetThreadCallBack(int event, const NetPayload&) {
    // Event 1 may have changed both the allowance and the balances. Event 2 refreshes the tries
    // and offers the seven day bonus if one can be claimed.
    if (event == 1) {
        freeShots = LoginBonusRules::freeShotsPerDay();
        updateTryIcons();
        updateTSNumCont(userSetting.lb_num, false);
        // What the drops still carry is counted when they land.
        goldTarget = Game_Unpack::getGold() - (pendingGold + flyingGold);
        // With a balance of 1250, two coin drops waiting and one in the air, the target becomes
        // 950; the three landings then bring it to 1250.
        moneyTarget = Game_Unpack::getMoney() - kCoinsPerDrop * (pendingMoney + flyingMoney);
        tlzTarget = Game_Unpack::getTLZ() - kStaminaPerDrop * (pendingTLZ + flyingTLZ);
    } else if (event == 2) {
        updateTryIcons();
        updateTSNumCont(userSetting.lb_num, false);
        if (!UI_7D::checkCanGet7DBonus()) return;
        // An open popup gets its claim button and is not opened twice; if the tag belongs to some
        // other kind of node, nothing happens.
        if (auto* open = dynamic_cast<UI_7D*>(getChildByTag(kSevenDayTag)))
            open->showClaimButton();
        else if (!getChildByTag(kSevenDayTag))
            touch7DayBonus(nullptr);
    }
}

// ---------------------------------------------------------------- leaving, help, seven days

void Scene_Login_Bonus::showMessage(const std::string& text) {
    UI_MsgBox* box = UI_MsgBox::createMsgBox();
    if (!box) return;
    box->initShowContentNoEvent(text, engine::TextHAlignment::CENTER);
    addChild(box, kPopupZ);
}

// Leaves for the world through the loading scene. If that scene cannot be made, the player stays
// on this screen with the music stopped.
void Scene_Login_Bonus::toScene(engine::Ref*) {
    Tool::playSoundEffect("a_TouchButton", false);
    Tool::stopBackGroundMusic();
    if (engine::Scene* next = Scene_Loading::scene(SceneId::kWorld, 0, 0))
        engine::Director::getInstance()->replaceScene(next);
}

// Opens the shop's top-up page and names this screen as the last argument. It returns true even if
// no scene could be made, in the form the message box expects of its handler.
bool Scene_Login_Bonus::goToScenePay(void*) {
    Tool::playSoundEffect("a_TouchButton", false);
    Tool::stopBackGroundMusic();
    if (engine::Scene* next = Scene_Loading::scene(SceneId::kShop, Scene_Pay::kPageTopUp, SceneId::kLoginBonus))
        engine::Director::getInstance()->replaceScene(next);
    return true;
}

void Scene_Login_Bonus::touchHelp(engine::Ref*) {
    Tool::playSoundEffect("a_TouchButton", false);
    UI_Show_Help* help = UI_Show_Help::createHelp("lb_help" + languageSuffix + ".png", 1);
    if (!help) return;
    addChild(help, kHelpZ);
    // The timer is set on the help layer itself, so it ends with that layer and the captured
    // pointer is not used after it is gone.
    help->scheduleOnce([help](float dt) { help->showHelp(dt); }, 0.01f, kHelpKey);
}

// Serves the button, the automatic opening and the worker's event alike. The tag check keeps a
// second popup from being laid over the first.
void Scene_Login_Bonus::touch7DayBonus(engine::Ref*) {
    if (getChildByTag(kSevenDayTag)) return;
    UI_7D* popup = UI_7D::create7D();
    if (!popup) return;
    popup->show7D();
    addChild(popup, kSevenDayZ, kSevenDayTag);
}
