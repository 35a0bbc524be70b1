/*
 * Shows the achievement steps in progress and the badge list as two pages, and runs the claim of a
 * finished step. A claim is a chain of callbacks: touchIdx, checkZD, movePointCallBack, showMsgBox
 * and updateCJ, then landNextStep, playShowNext and finishClaim when the achievement has a further
 * step. Touches stay locked from checkZD until the chain finishes or endSequence breaks it off,
 * and selIdx and anchor carry the chosen cell between the stages. The await strings name the
 * movement whose end triggers the next stage; a movement that cannot be played is skipped so that
 * the claim still goes on.
 */
#include "shop/Scene_Ach.h"

#include <cmath>
#include <iterator>

#include "engine/ActionInstant.h"
#include "engine/ActionTint.h"
#include "engine/ActionTransform.h"
#include "engine/Armature.h"
#include "engine/ArmatureAnimation.h"
#include "engine/AutoreleasePool.h"
#include "engine/Director.h"
#include "engine/Label.h"
#include "engine/Menu.h"
#include "engine/MenuItemSprite.h"
#include "log/PlatformLog.h"
#include "engine/Scene.h"
#include "engine/ScrollView.h"
#include "engine/Sequence.h"
#include "engine/Sprite.h"
#include "engine/Touch.h"
#include "data/GameGlobal.h"
#include "data/Game_Unpack.h"
#include "data/RewardMarks.h"
#include "data/TextFormat.h"
#include "net/NetPayload.h"
#include "net/UI_Net_Main_Thread.h"
#include "scene/SceneIds.h"
#include "scene/Scene_Loading.h"
#include "shop/RewardKinds.h"
#include "shop/ShopArt.h"
#include "tool/Tool.h"
#include "tool/TouchListeners.h"
#include "tool/UI_Help.h"
#include "tool/UI_MsgBox.h"
#include "tool/UI_TV.h"

namespace {

const char* const kTag = "Scene_Ach";

// The screen's resources (the first two sheets take the language suffix).
const char* const init_Scene_Ach_Plist[] = {"aPlist", "achPlist", "gPlist", "sthPlist", "achJBPlist"};
constexpr int kSuffixedSheets = 2;
const char* const init_Scene_Ach_XML[] = {"JiaoXue", "HeShang", "ChengJiu_FZ", "ChengJiu_TW", "ChengJiu_G", "ChengJiu_G_1"};

const char* const kMainThreadKey = "ach_main";
const char* const kFadeInKey = "ach_fade_in";

constexpr int kHelpTrigger = 1;
// Higher values are drawn later: labels over icons over plates, and the flying animations over the
// lists and tabs but under the top bar.
constexpr int kPlateZ = 300;
constexpr int kIconZ = 301;
constexpr int kLabelZ = 302;
constexpr int kListZ = 4;
constexpr int kIdleArmZ = 10;
constexpr int kTabZ = 20;
constexpr int kFlyArmZ = 30;
constexpr float kScrollSpeed = 1500.0f;  // px per second of the automatic scroll
constexpr float kAnchorLeft = 366.0f;

// Taking the array by reference keeps its length, which std::begin and std::end need; a plain
// pointer would lose it.
template <size_t N>
std::vector<std::string> names(const char* const (&list)[N]) {
    return std::vector<std::string>(std::begin(list), std::end(list));
}

// A missing frame yields an empty sprite, so the layout code can use size and position without
// testing for null.
engine::Sprite* picture(const std::string& frame) {
    engine::Sprite* sprite = Tool::getPNG(frame);
    return sprite ? sprite : engine::Sprite::create();
}

// The tab rectangle that takes a touch: a little narrower than the picture.
bool tabHit(const engine::Sprite* tab, const engine::Vec2& p) {
    if (!tab) return false;
    const engine::Size s = tab->getContentSize();
    const engine::Vec2 at = tab->getPosition();
    // A tab 100 wide at x 200 takes touches from 145 to 235. Visibility plays no part, which
    // matters because the tab to switch to is the hidden one.
    return engine::Rect(at.x - s.width / 2 - 5, at.y - s.height / 2, s.width - 10, s.height).containsPoint(p);
}

void playIdle(engine::Armature* arm) {
    if (arm && arm->getAnimation()->getMovementCount() > 0) arm->getAnimation()->playWithIndex(0);
}

// The claim child is the mark of a finished, unclaimed step; touches, the automatic scroll and the
// grant all ask for it here.
bool isClaimable(const engine::Node* cell) { return cell && cell->getChildByTag(UI_TV::CHILD_CLAIM); }

} // namespace

// ---------------------------------------------------------------- building

engine::Scene* Scene_Ach::scene() {
    engine::Scene* scene = engine::Scene::create();
    if (!scene) return nullptr;
    Scene_Ach* layer = create();
    // create() leaves the screen empty; initAch() builds its content, so a layer made without
    // scene() needs that call too.
    if (!layer || !layer->initAch()) return nullptr;
    scene->addChild(layer);
    return scene;
}

Scene_Ach* Scene_Ach::create() { return engine::createAutoreleased<Scene_Ach>(); }

Scene_Ach::Scene_Ach() {
    plistNames = names(init_Scene_Ach_Plist);
    xmlNames = names(init_Scene_Ach_XML);
    // The suffix has to be in the names before the caches are loaded. The destructor releases by
    // the same stored names, so they must not change in between.
    Tool::setArrayLanguage(plistNames.data(), kSuffixedSheets);
    initResCache();
}

Scene_Ach::~Scene_Ach() {
    TouchListeners::remove(touchListener);
    removeResCache();
}

bool Scene_Ach::init() { return engine::Layer::init(); }

void Scene_Ach::initResCache() {
    for (std::string& name : plistNames) Tool::initPlistCache(name, -1);
    for (std::string& name : xmlNames) Tool::initXMLCache(name, -1);
}

void Scene_Ach::removeResCache() {
    for (std::string& name : plistNames) Tool::removePlistCache(name, 0);
    for (std::string& name : xmlNames) Tool::removeXMLCache(name, 0);
}

bool Scene_Ach::initAch() {
    winSize = engine::Director::getInstance()->getWinSize();
    // The worker becomes a child of this layer, and its callback holds a bare this pointer, so it
    // must not outlive the layer.
    if (UI_Net_Main_Thread* worker = UI_Net_Main_Thread::createNetMainThread(
            nullptr, [this](int event, const NetPayload& p) { autoNetThreadCallBack(event, p); }))
        addChild(worker, UI_Net_Main_Thread::kWorkerZ);
    helpLayer = nullptr;
    touchEnabled = true;
    autoMoving = false;
    refillMs = 0;
    // The labels start at the current balances, so mainThread has only later changes to work
    // through.
    shownMoney = Game_Unpack::getMoney();
    shownGold = Game_Unpack::getGold();
    shownTlz = Game_Unpack::getTLZ();
    moneyStep = 10;
    goldStep = 1;
    buildTopBar();
    buildFrame();
    // The steps are handled as pointers into userAchInfoList: badgeIndexOf finds them again by
    // address. Anything that reallocates that list while the screen is open would leave them
    // dangling.
    doingList = RewardMarks::currentAchSteps(userAchInfoList);
    // The sizes and the position must be set before the lists are built, since both builders read
    // them.
    listViewSize = engine::Size(930, 432);
    badgeCellSize = engine::Size(155, 156);
    stepCellSize = engine::Size(920, 140);
    listPos = engine::Vec2(winSize.width / 2 - 468, -2);
    doingTV = buildDoingList();
    if (doingTV) {
        // Both lists start hidden and paused; showUI(0) below wakes the one that belongs to the
        // first page.
        doingTV->setVisible(false);
        doingTV->pauseTouch();
    }
    buildBadgeList();
    buildAnimations();
    jxTab = picture("ach_jx_menu_t");
    ShopArt::addAt(this, jxTab, winSize.width / 2 - 302.2f, winSize.height / 2 + 157.8f, kTabZ);
    jbTab = picture("ach_jb_menu_t");
    ShopArt::addAt(this, jbTab, winSize.width / 2 + 302, jxTab->getPositionY() - 1.4f, kTabZ);
    // Called after the lists and the tabs exist, because it sets the state of all four.
    showUI(0);
    schedule([this](float dt) { mainThread(dt); }, kMainThreadKey);
    scheduleOnce([this](float dt) { chFadeIn(dt); }, 0.01f, kFadeInKey);
    return true;
}

// Lays the plates outwards from the middle, each outer one placed from its inner neighbour. With a
// left plate 200 wide and a star plate 160 wide, their centres lie 120 and 340 left of the middle.
void Scene_Ach::buildTopBar() {
    const float y = winSize.height * topMenuPosyBase;
    const float cx = winSize.width / 2;
    engine::Sprite* tlzPlate = picture("tb_tlz_bg");
    const float tlzW = tlzPlate->getContentSize().width;
    ShopArt::addAt(this, tlzPlate, cx - tlzW / 2 - 20, y, kPlateZ);
    engine::Sprite* starPlate = picture("tb_star_bg");
    const float starW = starPlate->getContentSize().width;
    ShopArt::addAt(this, starPlate, tlzPlate->getPositionX() - tlzW / 2 - starW / 2 - 40, y, kPlateZ);
    engine::Sprite* goldPlate = picture("tb_gold_bg");
    const float goldW = goldPlate->getContentSize().width;
    ShopArt::addAt(this, goldPlate, cx + goldW / 2 + 20, y, kPlateZ);
    engine::Sprite* moneyPlate = picture("tb_money_bg");
    const float moneyW = moneyPlate->getContentSize().width;
    ShopArt::addAt(this, moneyPlate, goldPlate->getPositionX() + goldW / 2 + 40 + moneyW / 2, y, kPlateZ);
    const std::pair<engine::Sprite*, const char*> icons[] = {
        {tlzPlate, "tb_tlz"}, {starPlate, "tb_star"}, {goldPlate, "tb_gold"}, {moneyPlate, "tb_money"}};
    for (const auto& icon : icons) {
        const engine::Sprite* plate = icon.first;
        // The icon is centred on the plate's left edge, so half of it sticks out.
        ShopArt::addAt(this, picture(icon.second), plate->getPositionX() - plate->getContentSize().width / 2, y,
                       kIconZ);
    }
    const float labelY = y - 2;
    moneyLabel = ShopArt::label(TextFormat::format("%i", {shownMoney}), 25, engine::Color3B::WHITE, true, 0.5f, 0.5f);
    ShopArt::addAt(this, moneyLabel, moneyPlate->getPositionX(), labelY, kLabelZ);
    goldLabel = ShopArt::label(TextFormat::format("%i", {shownGold}), 25, engine::Color3B::WHITE, true, 0.5f, 0.5f);
    ShopArt::addAt(this, goldLabel, goldPlate->getPositionX(), labelY, kLabelZ);
    // The star count is written once here; unlike the other three labels, mainThread does not
    // update it.
    starLabel = ShopArt::label(TextFormat::format("%i/%i", {Game_Unpack::getUserStar(false), Game_Unpack::getMapStar()}),
                               25, engine::Color3B::WHITE, true, 0.5f, 0.5f);
    ShopArt::addAt(this, starLabel, starPlate->getPositionX() + 7, labelY, kLabelZ);
    tlzLabel = ShopArt::label(TextFormat::format("%i/%i", {shownTlz, userSetting.m_tlz}), 25, engine::Color3B::WHITE,
                              true, 0.5f, 0.5f);
    ShopArt::addAt(this, tlzLabel, tlzPlate->getPositionX(), labelY, kLabelZ);
}

void Scene_Ach::buildFrame() {
    const float cx = winSize.width / 2, cy = winSize.height / 2;
    ShopArt::addAt(this, picture("ach_bg"), cx, cy, 0);
    banner = picture("ach_ch");
    // Starts invisible; chFadeIn brings it to full opacity.
    banner->setOpacity(0);
    ShopArt::addAt(this, banner, cx, cy + 196, 1);
    title = picture("ach_title");
    ShopArt::addAt(this, title, cx, cy + 200, 2);
    engine::Menu* menu = engine::Menu::create();
    ShopArt::addAt(this, menu, 0, 0, 2);
    closeItem = engine::MenuItemSprite::create(picture("menu_close"), picture("menu_close_t"),
                                               [this](engine::Ref* s) { toWorld(s); });
    closeItem->setName("menu_close");
    const engine::Size c = closeItem->getContentSize();
    ShopArt::addAt(menu, closeItem, winSize.width - 5 - c.width / 2, winSize.height - 5 - c.height / 2, 0);
}

// Builds the list from the present doingList and leaves visibility and touch to the caller, which
// has to go through showUI or hide it itself.
UI_TV* Scene_Ach::buildDoingList() {
    UI_TV* list = UI_TV::create(listViewSize, stepCellSize);
    if (!list) return nullptr;
    list->initUserDoIngAch(doingList, [this](int i) { return touchIdx(i); });
    ShopArt::addAt(this, list, listPos.x, listPos.y, kListZ);
    return list;
}

void Scene_Ach::buildBadgeList() {
    badgeTV = UI_TV::create(listViewSize, badgeCellSize);
    if (!badgeTV) return;
    badgeTV->initUserAchList(userAchInfoList);
    ShopArt::addAt(this, badgeTV, listPos.x, listPos.y, kListZ);
    badgeTV->setVisible(false);
    badgeTV->pauseTouch();
}

// Creates one animation and routes its movement events to the given member function. Idle
// movements report to the same function, which is why the checks compare the movement's name with
// the one awaited. Null when the animation is not loaded; users of the four pointers have to allow
// for that.
engine::Armature* Scene_Ach::addAnimation(const char* name, engine::Vec2 at, int z, bool shown,
                                          void (Scene_Ach::*check)(engine::Armature*, engine::MovementEventType,
                                                                   const std::string&)) {
    engine::Armature* arm = engine::Armature::create(name);
    if (!arm) {
        PLOG_E(kTag, "animation %s is not loaded; the claims go on without it", name);
        return nullptr;
    }
    arm->setPosition(at);
    arm->setVisible(shown);
    arm->getAnimation()->setMovementEventCallFunc(
        [this, check](engine::Armature* a, engine::MovementEventType t, const std::string& m) { (this->*check)(a, t, m); });
    addChild(arm, z);
    if (shown) playIdle(arm);
    return arm;
}

// The first two play their idle movement from the start; the last two stay hidden until a claim
// needs them.
void Scene_Ach::buildAnimations() {
    const engine::Vec2 centre(winSize.width / 2, winSize.height / 2);
    fzArm = addAnimation("ChengJiu_FZ", centre, kIdleArmZ, true, &Scene_Ach::fzArmCheck);
    twArm = addAnimation("ChengJiu_TW", centre, kIdleArmZ, true, &Scene_Ach::twArmCheck);
    flyArm = addAnimation("ChengJiu_G_1", centre, kFlyArmZ, false, &Scene_Ach::getJBArmCheck);
    fallArm = addAnimation("ChengJiu_G", centre, kFlyArmZ, false, &Scene_Ach::refCJArmCheck);
}

// ---------------------------------------------------------------- pages, touches, top bar

void Scene_Ach::showUI(int shown) {
    page = shown;
    const bool doing = page == 0;
    if (doingTV) {
        doingTV->setVisible(doing);
        doing ? doingTV->resumeTouch() : doingTV->pauseTouch();
    }
    if (badgeTV) {
        badgeTV->setVisible(!doing);
        doing ? badgeTV->pauseTouch() : badgeTV->resumeTouch();
    }
    if (jxTab) jxTab->setVisible(doing);
    if (jbTab) jbTab->setVisible(!doing);
}

// Locks or unlocks the whole screen for a claim: both lists, the close button and, through
// touchEnabled, the tabs. With the tabs locked the page cannot change while a claim runs.
void Scene_Ach::setTouchState(int on) {
    touchEnabled = on != 0;
    // The list of the page not shown stays paused.
    UI_TV* shown = page == 0 ? doingTV : badgeTV;
    for (UI_TV* list : {doingTV, badgeTV}) {
        if (!list) continue;
        (touchEnabled && list == shown) ? list->resumeTouch() : list->pauseTouch();
    }
    if (closeItem) closeItem->setEnabled(touchEnabled);
}

void Scene_Ach::onEnter() {
    touchListener = TouchListeners::addOwn(this, false);
    engine::Layer::onEnter();
}

void Scene_Ach::onExit() {
    TouchListeners::remove(touchListener);
    engine::Layer::onExit();
}

bool Scene_Ach::onTouchBegan(engine::Touch* touch, engine::Event*) {
    if (autoMoving) {
        // Stopping the actions also drops the callback that would clear autoMoving, so the flag is
        // cleared by hand.
        if (doingTV) doingTV->getScrollView()->getContainer()->stopAllActions();
        autoMoving = false;
    }
    if (!touchEnabled) return false;
    const engine::Vec2 p = convertToNodeSpace(touch->getLocation());
    if (tabHit(jxTab, p)) {
        if (page != 0) {
            Tool::playSoundEffect("a_TouchButton", false);
            showUI(0);
        }
    } else if (tabHit(jbTab, p) && page != 1) {
        Tool::playSoundEffect("a_TouchButton", false);
        showUI(1);
    }
    return true;
}

void Scene_Ach::onTouchMoved(engine::Touch*, engine::Event*) {}

void Scene_Ach::onTouchEnded(engine::Touch*, engine::Event*) {}

// Runs on every tick: moves the gold and money labels towards the real balances, rewrites the tlz
// label and times its refill.
void Scene_Ach::mainThread(float dt) {
    Tool::tbNumberData(shownGold, goldStep, 1, 1, Game_Unpack::getGold(), goldLabel, -1);
    Tool::tbNumberData(shownMoney, moneyStep, 10, 4, Game_Unpack::getMoney(), moneyLabel, -1);
    shownTlz = Game_Unpack::getTLZ();
    if (tlzLabel) tlzLabel->setString(TextFormat::format("%i/%i", {shownTlz, userSetting.m_tlz}));
    // The time is summed in whole milliseconds: a tick of 0.0167 s adds 16.
    refillMs += static_cast<int>(dt * 1000);
    if (refillMs >= kRefillMs) {
        refillMs = 0;
        Game_Unpack::sysTimeAddTLZ();
    }
}

void Scene_Ach::chFadeIn(float) {
    Tool::playBackGroundMusic("huobanBG");
    if (banner) banner->runAction(engine::FadeTo::create(1.5f, 255));
    checkHelp();
    // The list is not scrolled while a help step is showing. checkHelp must come first, as it may
    // create the help layer tested here.
    if (!(helpLayer && helpLayer->getIsShowing())) autoMoveCanGetAch();
}

void Scene_Ach::autoNetThreadCallBack(int event, const NetPayload&) {
    // Skipped during a claim so that cells are not redrawn under its animations; finishClaim
    // refreshes them afterwards.
    if (event == 1 && touchEnabled) refreshOpenCells();
}

void Scene_Ach::checkHelp() {
    USER_HELP_INFO* step = UI_Help::checkHelp(kHelpTrigger, this);
    if (!step) return;
    // The help layer is made the first time a step is due and then reused.
    if (!helpLayer) {
        helpLayer = UI_Help::createHelp();
        if (!helpLayer) return;
        addChild(helpLayer, UI_Help::LAYER_Z);
    }
    helpLayer->showHelp(step, kHelpTrigger, this, [this](bool shown) { updateHelpStateTouch(shown); });
}

void Scene_Ach::updateHelpStateTouch(bool shown) {
    if (badgeTV) badgeTV->getScrollView()->setTouchEnabled(!shown);
}

engine::Node* Scene_Ach::helpCloseButton() { return closeItem; }

void Scene_Ach::toWorld(engine::Ref*) {
    Tool::playSoundEffect("a_TouchButton", false);
    Tool::stopBackGroundMusic();
    // When no loading scene can be made, this screen simply stays.
    if (engine::Scene* next = Scene_Loading::scene(SceneId::kWorld, 0, 0)) engine::Director::getInstance()->replaceScene(next);
}

// ---------------------------------------------------------------- automatic scroll

void Scene_Ach::autoMoveCanGetAch() {
    if (!doingTV) return;
    for (size_t i = 0; i < doingList.size(); ++i) {
        engine::Sprite* cell = doingTV->getCell(static_cast<int>(i));
        if (!isClaimable(cell)) continue;
        autoMoving = true;
        const float viewH = listViewSize.height;
        const float top = cell->getPositionY() + stepCellSize.height / 2;
        // Puts the cell's top edge at the top of the view unless it already lies below that with
        // the container at 0. With a view of 432 and a cell 140 high at y 640, the top is 710 and
        // the container goes to -278; from 0 that takes about 0.19 s.
        const float targetY = top >= viewH ? viewH - top : 0.0f;
        engine::Node* container = doingTV->getScrollView()->getContainer();
        const engine::Vec2 now = container->getPosition();
        container->stopAllActions();
        container->runAction(engine::Sequence::create(
            engine::MoveTo::create(std::fabs(now.y - targetY) / kScrollSpeed, engine::Vec2(now.x, targetY)),
            engine::CallFunc::create([this] { autoMovePointCallBack(); }), nullptr));
        return;
    }
}

void Scene_Ach::autoMovePointCallBack() { autoMoving = false; }

// ---------------------------------------------------------------- the claim sequence

bool Scene_Ach::touchIdx(int index) {
    Tool::playSoundEffect("a_TouchButton", false);
    if (!touchEnabled || !doingTV || index < 0 || index >= static_cast<int>(doingList.size())) return false;
    engine::Sprite* cell = doingTV->getCell(index);
    if (!isClaimable(cell)) return false;
    // Must be set before checkZD, which can run on to showMsgBox within the same call when no
    // scrolling and no animation is needed.
    selIdx = index;
    checkZD(cell);
    return false;
}

// Locks the screen, scrolls the chosen cell fully into view if an edge cuts it, and fixes the
// point where the claim's animations play.
void Scene_Ach::checkZD(engine::Node* cell) {
    setTouchState(0);
    engine::Node* container = doingTV->getScrollView()->getContainer();
    const engine::Vec2 offset = container->getPosition();
    const float viewH = listViewSize.height, cellH = stepCellSize.height;
    const float cellY = cell->getPositionY();
    const float centre = cellY + doingTV->getPositionY() + offset.y;
    float offsetY = offset.y;
    // Cut at the top: a cell 140 high at y 400 with offset 0 in a view of 432 needs 432 - 400 - 70
    // = -38, which puts its top edge exactly at 432. In the branch for the bottom edge, a cell at
    // y 100 gets 70 - 100 = -30, which puts its lower edge at 0.
    if (centre + cellH / 2 > doingTV->getPositionY() + viewH)
        offsetY = viewH - cellY - cellH / 2;
    else if (centre - cellH / 2 < doingTV->getPositionY())
        offsetY = cellH / 2 - cellY;
    // Uses the offset the list will have after scrolling, not the present one, so the animations
    // meet the cell where it comes to rest.
    anchor = listPos + engine::Vec2(offset.x, offsetY) + cell->getPosition() - engine::Vec2(kAnchorLeft, 0);
    // An exact comparison is enough: offsetY is a plain copy of offset.y unless one of the
    // branches replaced it.
    if (offsetY == offset.y) {
        movePointCallBack();
        return;
    }
    container->stopAllActions();
    container->runAction(engine::Sequence::create(engine::MoveTo::create(0.2f, engine::Vec2(offset.x, offsetY)),
                                                  engine::CallFunc::create([this] { movePointCallBack(); }), nullptr));
}

// Plays a movement and returns its name for the caller to wait on. An empty result means that no
// end will be reported, and the caller must take the next step itself or the screen would stay
// locked.
std::string Scene_Ach::playAwaited(engine::Armature* armature, int index, const char* what) {
    if (!armature) {
        PLOG_E(kTag, "%s is missing; the claim goes on without it", what);
        return std::string();
    }
    engine::ArmatureAnimation* animation = armature->getAnimation();
    const std::vector<std::string> movements = animation->getMovementNames();
    if (index >= static_cast<int>(movements.size())) {
        PLOG_E(kTag, "%s has no movement %i; the claim goes on", what, index);
        return std::string();
    }
    animation->playWithIndex(index);
    // Looping is asked for after the start because it is a property of the movement now playing.
    // Such a movement would never report the completion that the checks wait for, so it is
    // stopped.
    if (animation->isLooping()) {
        PLOG_E(kTag, "movement %i of %s loops and would never end; the claim goes on", index, what);
        animation->stop();
        return std::string();
    }
    return movements[index];
}

// Starts two animations at once. The flying one is decoration; only the twArm movement decides
// when the reward box opens, and without it the box opens at once.
void Scene_Ach::movePointCallBack() {
    if (flyArm) {
        flyArm->setVisible(true);
        flyArm->setPosition(anchor);
        flyAwait = playAwaited(flyArm, 0, "ChengJiu_G_1");
        if (flyAwait.empty()) flyArm->setVisible(false);
    }
    Tool::playSoundEffect("ach_TianWang", false);
    twAwait = playAwaited(twArm, 1, "ChengJiu_TW");
    if (twAwait.empty()) showMsgBox();
}

// Handles two ends in turn. The first, awaited one sends the animation across the screen and then
// starts its second movement; with flyAwait cleared by then, the end of that second movement falls
// through and hides it.
void Scene_Ach::getJBArmCheck(engine::Armature*, engine::MovementEventType type, const std::string& movement) {
    if (type != engine::MovementEventType::COMPLETE || !flyArm) return;
    if (!flyAwait.empty() && movement == flyAwait) {
        flyAwait.clear();
        flyArm->runAction(engine::Sequence::create(
            engine::MoveTo::create(0.5f, engine::Vec2(winSize.width / 2 + 428, winSize.height / 2 + 110)),
            engine::CallFunc::create([this] { playJBE(); }), nullptr));
        return;
    }
    flyArm->setVisible(false);
}

void Scene_Ach::playJBE() {
    if (!flyArm) return;
    // Its end only hides it: nothing waits for it.
    if (playAwaited(flyArm, 1, "ChengJiu_G_1").empty()) flyArm->setVisible(false);
}

// Ends of the idle movement arrive here as well and are ignored. The awaited name is cleared
// before the box opens, so a repeated event cannot open a second one.
void Scene_Ach::twArmCheck(engine::Armature*, engine::MovementEventType type, const std::string& movement) {
    if (type != engine::MovementEventType::COMPLETE || twAwait.empty() || movement != twAwait) return;
    twAwait.clear();
    showMsgBox();
    playIdle(twArm);
}

// Checks the index anew each time, since callbacks separate the stages of a claim; null once
// selIdx has been reset to -1.
engine::Node* Scene_Ach::selectedCell() const {
    if (!doingTV || selIdx < 0 || selIdx >= static_cast<int>(doingList.size())) return nullptr;
    return doingTV->getCell(selIdx);
}

void Scene_Ach::showMsgBox() {
    // This also proves selIdx to be within doingList, which is indexed below without a further
    // test.
    if (!selectedCell()) {
        PLOG_W(kTag, "the claimed cell is gone; the claim ends");
        // Both early exits must end the sequence, otherwise the touches would stay locked with no
        // box to close.
        endSequence();
        return;
    }
    UI_MsgBox* box = UI_MsgBox::createMsgBox();
    if (!box) {
        endSequence();
        return;
    }
    box->initACHMsgBox(doingList[selIdx], [this](void* arg) { return updateCJ(arg); });
    addChild(box, kPopupZ, kRewardBoxTag);
    // Asked after the box has been added, so a help step that becomes due now appears with the box
    // already in place.
    checkHelp();
}

// Compares addresses, not contents, so it only finds steps that point into userAchInfoList itself;
// -1 for any other.
int Scene_Ach::badgeIndexOf(const USER_ACH_INFO* step) const {
    for (size_t i = 0; i < userAchInfoList.size(); ++i) {
        if (&userAchInfoList[i] == step) return static_cast<int>(i);
    }
    return -1;
}

// Builds the step's reward, the update of its stored record and the change in memory into one
// order. The record update works on a copy and step->state changes only on commit, so after a
// failed grant the step in memory is still unclaimed and can be claimed again.
bool Scene_Ach::grantSelected(USER_ACH_INFO* step) {
    Game_Unpack::GrantOrder order("achievement");
    RewardKinds::add(order, step->ach->btype, step->ach->bnum, true);
    order.marker([step] {
        USER_ACH_INFO stored = *step;
        return Game_Unpack::updateUserAchInfo(&stored, 1);
    });
    order.onCommit([step] { step->state = 1; });
    return Game_Unpack::grant(order) == Game_Unpack::GrantOutcome::Granted;
}

void Scene_Ach::showFailure() {
    UI_MsgBox* box = UI_MsgBox::createMsgBox();
    if (!box) return;
    box->initShowContentNoEvent(Tool::getString("STR_TS_BONUS_SAVE_FAILED"), engine::TextHAlignment::CENTER);
    addChild(box, kPopupZ);
}

// Runs from the reward box and does the actual claim. The grant comes before any change to the
// lists, so a failed one leaves the cell as it was, shows a message and unlocks the screen.
bool Scene_Ach::updateCJ(void*) {
    engine::Node* cell = selectedCell();
    if (!isClaimable(cell)) {
        endSequence();
        return true;
    }
    USER_ACH_INFO* step = doingList[selIdx];
    // A state other than 0 means the step has already been claimed; this stops a second grant even
    // if the cell still shows its claim mark.
    if (!step || !step->ach || step->state != 0 || !grantSelected(step)) {
        showFailure();
        endSequence();
        return true;
    }
    doingTV->updateDoIngAchCanGet(cell, 0);
    doingTV->updateDoIngAchCanGet(cell, 2);
    const int badge = badgeIndexOf(step);
    // The claimed step also appears in the badge list, which is updated at once although its page
    // is hidden.
    if (badgeTV && badge >= 0) badgeTV->showUserAch(badge, &userAchInfoList[badge], true);
    nextStep = Game_Unpack::getUserAchInfo(step->ach->type);
    if (nextStep) {
        Tool::playSoundEffect("ach_FoZhu", false);
        // Replaced before the animation starts, because playShowNext later draws the cell from
        // this entry.
        doingList[selIdx] = nextStep;
        fzAwait = playAwaited(fzArm, 1, "ChengJiu_FZ");
        if (fzAwait.empty()) landNextStep();
        return true;
    }
    // The chain is finished: its cell goes.
    const int finished = selIdx;
    // Reset before the erase: afterwards the same index would mean the following step, or lie past
    // the end.
    selIdx = -1;
    doingList.erase(doingList.begin() + finished);
    rebuildDoingList();
    // Unlocked after the rebuild, so that the new list and the close button both get their state.
    setTouchState(1);
    checkHelp();
    autoMoveCanGetAch();
    return true;
}

// The number of cells has changed, so the list is built anew rather than updated. The old pointer
// is replaced right after the removal, and showUI gives the new list the visibility and touch
// state of the current page.
void Scene_Ach::rebuildDoingList() {
    if (doingTV) doingTV->removeFromParent();
    doingTV = buildDoingList();
    showUI(page);
}

// The same pattern as twArmCheck: react once to the awaited end, then go back to the idle
// movement.
void Scene_Ach::fzArmCheck(engine::Armature*, engine::MovementEventType type, const std::string& movement) {
    if (type != engine::MovementEventType::COMPLETE || fzAwait.empty() || movement != fzAwait) return;
    fzAwait.clear();
    landNextStep();
    playIdle(fzArm);
}

// Drops the animation onto the claimed cell, whose anchor is still the one set by checkZD; without
// the animation the next step is shown directly.
void Scene_Ach::landNextStep() {
    if (!fallArm) {
        playShowNext();
        return;
    }
    fallArm->setVisible(true);
    // Starts above the screen by the animation's full height: on a screen 640 high with a box of
    // 300 it begins at y 940.
    fallArm->setPosition(anchor.x, winSize.height + fallArm->getBoundingBox().size.height);
    playIdle(fallArm);
    fallArm->runAction(engine::Sequence::create(engine::MoveTo::create(0.3f, anchor),
                                                engine::CallFunc::create([this] { playShowNext(); }), nullptr));
}

// Draws the next step into the cell, then waits for the closing movement. When that cannot be
// played, which includes a missing fallArm, the claim finishes immediately.
void Scene_Ach::playShowNext() {
    if (doingTV && selIdx >= 0 && selIdx < static_cast<int>(doingList.size()))
        doingTV->showUserDoIngAch(selIdx, doingList[selIdx], true);
    // The cell now shows a different step, so the selection ends here and not in finishClaim.
    selIdx = -1;
    fallAwait = playAwaited(fallArm, 1, "ChengJiu_G");
    if (fallAwait.empty()) finishClaim();
}

// The idle movement started in landNextStep can also end here; fallAwait is still empty then, so
// it does not finish the claim early.
void Scene_Ach::refCJArmCheck(engine::Armature*, engine::MovementEventType type, const std::string& movement) {
    if (type != engine::MovementEventType::COMPLETE || fallAwait.empty() || movement != fallAwait) return;
    fallAwait.clear();
    finishClaim();
}

// Redraws the steps not marked claimable, whose progress may have changed. Cells already marked
// are left as they are.
void Scene_Ach::refreshOpenCells() {
    if (!doingTV) return;
    for (size_t i = 0; i < doingList.size(); ++i) {
        const int index = static_cast<int>(i);
        if (!isClaimable(doingTV->getCell(index))) doingTV->showUserDoIngAch(index, doingList[i], true);
    }
}

void Scene_Ach::finishClaim() {
    setTouchState(1);
    // Must come before the automatic scroll, which looks for claim marks that this refresh may
    // just have added.
    refreshOpenCells();
    checkHelp();
    autoMoveCanGetAch();
    if (fallArm) fallArm->setVisible(false);
}

// Breaks a claim off at any stage. Clearing the awaited names keeps animations still running from
// resuming the chain when they end, and unlocking comes last, when nothing of the claim is left.
void Scene_Ach::endSequence() {
    selIdx = -1;
    flyAwait.clear();
    twAwait.clear();
    fzAwait.clear();
    fallAwait.clear();
    if (flyArm) flyArm->setVisible(false);
    if (fallArm) fallArm->setVisible(false);
    setTouchState(1);
}
