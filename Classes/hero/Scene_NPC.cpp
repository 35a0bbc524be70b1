/*
 * Lets the player look through two lists of fighters, heroes and enemies, and shows the chosen one
 * on a stage with its panel beside it. A tap in a grid goes through touchIdx to addNPCInfo, which
 * chooses a panel group, fills it and, for an available fighter, brings on a preview figure. A tap
 * on the other tab goes through changeFightConfig, which drops the selection, the running story
 * and the figure. Both paths share activeList, selectedIdx and shownFighter, so these have to
 * change together. The story text runs on its own actions and is tracked by stripShowing.
 */
#include "hero/Scene_NPC.h"

#include "engine/ActionInstant.h"
#include "engine/ActionInterval.h"
#include "engine/ActionTint.h"
#include "engine/ActionTransform.h"
#include "engine/Armature.h"
#include "engine/ArmatureAnimation.h"
#include "engine/AutoreleasePool.h"
#include "engine/ClippingNode.h"
#include "engine/Director.h"
#include "globals/GlobalReset.h"
#include "engine/Label.h"
#include "engine/LayerColor.h"
#include "engine/Menu.h"
#include "engine/MenuItemSprite.h"
#include "engine/Repeat.h"
#include "engine/Scene.h"
#include "engine/Sequence.h"
#include "engine/Spawn.h"
#include "engine/Sprite.h"
#include "engine/StaticInstance.h"
#include "engine/Touch.h"

#include "data/GameGlobal.h"
#include "data/Game_Unpack.h"
#include "hero/DemoNPC.h"
#include "hero/HeroActions.h"
#include "hero/HeroButton.h"
#include "scene/SceneIds.h"
#include "tool/TouchListeners.h"
#include "hero/UI_Unlock_NPC.h"
#include "net/UI_Net_Main_Thread.h"
#include "tool/Tool.h"
#include "tool/UI_TV.h"

namespace {

engine::StaticInstance<Scene_NPC> codexInstance;

const char* const kPlists[] = {"aPlist", "shjPlist", "sthPlist", "zsPlist", "sthDPlist"};
const char* const kXmls[] = {"HeShang", "JiaoXue", "ShaDai_1", "ShaDai_2"};
const char* const kMusicBG = "huobanBG";
const char* const kMusicEff = "a_TouchButton";

constexpr int kSummonZ = 118;
// cloudResertX tells the two clouds apart by these tags.
constexpr int kCloudTag1 = 330;
constexpr int kCloudTag2 = 331;
const engine::Color3B kWhite(255, 255, 255);
const engine::Color3B kGrade(222, 222, 222);
const engine::Color3B kBrown(123, 77, 41);
const engine::Color3B kHint(166, 110, 59);

engine::Label* shadowed(const std::string& text, float size, const engine::Color3B& colour,
                        engine::TextHAlignment h = engine::TextHAlignment::CENTER) {
    return Tool::getTxtLable(text, size, colour, h, engine::TextVAlignment::CENTER);
}

engine::Label* plain(const std::string& text, float size, const engine::Color3B& colour,
                     engine::TextHAlignment h = engine::TextHAlignment::CENTER) {
    return Tool::getTxtLableNoShaDow(text, size, colour, h, engine::TextVAlignment::CENTER);
}

// The point must be in the space of the frame's parent, and the frame must be unscaled and
// anchored at its centre. A frame of 100 by 40 at (50, 20) covers x 0 to 100 and y 0 to 40.
// Visibility is not looked at, so a hidden tab is hit as well.
bool hitsFrame(const engine::Sprite* frame, const engine::Vec2& p) {
    const engine::Size& s = frame->getContentSize();
    const engine::Vec2& c = frame->getPosition();
    return engine::Rect(c.x - s.width / 2, c.y - s.height / 2, s.width, s.height).containsPoint(p);
}

} // namespace

ZAMO_RESET_TO_START(codexInstance);

// ---------------------------------------------------------------- grades

const char* Scene_NPC::gradeOf(float value, float base, float step) {
    // Upper bounds are inclusive. With base 1.5 and step 0.5, a value of 1.5 is D, 2.0 is C, 2.5
    // is B, 3.0 is A and anything above that is S.
    if (value <= base) return "D";
    if (value <= base + step) return "C";
    if (value <= base + 2.0f * step) return "B";
    if (value <= base + 3.0f * step) return "A";
    return "S";
}

// Camp 1, the heroes, is graded on its own scale here and in the three methods below, so equal
// values can earn different letters: 1.6 hp growth is C for camp 1 and D for the rest.
Scene_NPC::GradeScale Scene_NPC::hpScale(int camp) { return camp == 1 ? GradeScale{1.5f, 0.5f} : GradeScale{1.8f, 0.5f}; }

Scene_NPC::GradeScale Scene_NPC::attackScale(int camp) {
    return camp == 1 ? GradeScale{1.2f, 0.2f} : GradeScale{1.4f, 0.25f};
}

Scene_NPC::GradeScale Scene_NPC::defenceScale(int camp) {
    return camp == 1 ? GradeScale{1.2f, 0.22f} : GradeScale{1.55f, 0.25f};
}

// The camps lie furthest apart here: a speed of 100 is D in camp 1, whose D reaches to 120, but S
// elsewhere, where A ends at 85.
Scene_NPC::GradeScale Scene_NPC::speedScale(int camp) {
    return camp == 1 ? GradeScale{120.0f, 15.0f} : GradeScale{40.0f, 15.0f};
}

// ---------------------------------------------------------------- instance

engine::Scene* Scene_NPC::scene(int heroId) {
    engine::Scene* scene = engine::Scene::create();
    if (!scene) return nullptr;
    Scene_NPC* codex = create();
    if (!codex) return nullptr;
    // Registered before initNPC so that getInstance() already answers while the screen is being
    // built.
    codexInstance.set(codex);
    codex->initNPC(heroId);
    scene->addChild(codex);
    return scene;
}

// Gives a codex with its lists loaded but without children; initNPC has to follow before it is
// shown or touched.
Scene_NPC* Scene_NPC::create() {
    return engine::createWith<Scene_NPC>([](Scene_NPC& codex) { return codex.initLayer(); });
}

Scene_NPC* Scene_NPC::getInstance() { return codexInstance.get(); }

Scene_NPC::Scene_NPC()
    : plists(std::begin(kPlists), std::end(kPlists)),
      xmls(std::begin(kXmls), std::end(kXmls)),
      ledger(std::make_shared<DemoArmatureLedger>()) {
    // Runs before the caches are loaded and works on the member strings, so a name it changes is
    // the same one for loading here and for removal in the destructor.
    Tool::setArrayLanguage(plists.data(), static_cast<int>(plists.size()));
    initResCache();
}

Scene_NPC::~Scene_NPC() {
    TouchListeners::remove(touchListener);
    removeResCache();
    // Child figures are still alive at this point, because the base class lets go of its children
    // after this body. The ledger was handed to them as a shared pointer.
    ledger->releaseAll();
    for (const auto& entry : soundNames) {
        // The entry is const in this loop, so a modifiable copy of the name is passed.
        std::string name = entry.first;
        Tool::removeMusicEffCache(name, 0);
    }
    soundNames.clear();
    codexInstance.clearIf(this);
}

bool Scene_NPC::initLayer() {
    if (!engine::Layer::init()) return false;
    // shownFighter points into these two vectors. Reloading or resizing one while a fighter is
    // shown would leave that pointer dangling, so clear it first.
    heroes = Game_Unpack::unpackFightNPCInfoList(1, 0);
    enemies = Game_Unpack::unpackFightNPCInfoList(0, 0);
    winSize = engine::Director::getInstance()->getWinSize();
    selectedIdx = -1;
    activeList = kHeroList;
    stripShowing = false;
    shownFighter = nullptr;
    lastSummoned = nullptr;
    return true;
}

// Has to name the same resources as removeResCache, or a load is left without its removal.
void Scene_NPC::initResCache() {
    for (std::string& name : plists) Tool::initPlistCache(name, -1);
    for (std::string& name : xmls) Tool::initXMLCache(name, -1);
    std::string music = kMusicBG;
    Tool::initMusicBGCache(music);
    std::string effect = kMusicEff;
    Tool::initMusicEffCache(effect, -1);
}

void Scene_NPC::removeResCache() {
    for (std::string& name : plists) Tool::removePlistCache(name, 0);
    for (std::string& name : xmls) Tool::removeXMLCache(name, 0);
    std::string music = kMusicBG;
    Tool::removeMusicBGCache(music);
    std::string effect = kMusicEff;
    Tool::removeMusicEffCache(effect, 0);
}

void Scene_NPC::onEnter() {
    engine::Layer::onEnter();
    // The check keeps a repeated onEnter from adding a second listener.
    if (!touchListener) touchListener = TouchListeners::addOwn(this, false);
}

void Scene_NPC::onExit() {
    TouchListeners::remove(touchListener);
    engine::Layer::onExit();
}

// ---------------------------------------------------------------- building

engine::Sprite* Scene_NPC::addFrame(const char* picture, float x, float y, int z, bool visible) {
    // The sprite becomes a child of the codex itself, so its position is in layer space, which is
    // what hitsFrame expects for the tabs.
    engine::Sprite* sprite = HeroButton::frame(picture);
    sprite->setPosition(x, y);
    sprite->setVisible(visible);
    addChild(sprite, z);
    return sprite;
}

void Scene_NPC::initNPC(int heroId) {
    // The callback captures this, and the worker is tied to the codex by being its child. When no
    // worker can be made, the screen is built without one.
    if (UI_Net_Main_Thread* worker = UI_Net_Main_Thread::createNetMainThread(
            nullptr, [this](int event, const NetPayload& data) { autoNetThreadCallBack(event, data); }))
        addChild(worker, UI_Net_Main_Thread::kWorkerZ);
    // firstHeroId keeps the id the screen was opened with, while shownId follows the selection;
    // toWorld compares the two to choose where to go back.
    firstHeroId = shownId = heroId;
    levelCap = Game_Unpack::getUserFightMaxProLvl();
    // The order matters: buildStrip places itself by storyButton from buildBackdrop, and
    // buildUnlockGroup needs both menuA from there and proPanel from buildPanel.
    buildBackdrop();
    buildStrip();
    buildPanel();
    buildUnlockGroup();
    resertTV(0);
    resertTV(1);
    // Both grids lie at the same place, so the hidden one must stop taking touches too. Its
    // indices would be looked up in the active list, which is the heroes at the start.
    if (enemyGrid) {
        enemyGrid->setVisible(false);
        enemyGrid->pauseTouch();
    }
    summonDialog = UI_Unlock_NPC::createUnlockNPC();
    if (summonDialog) {
        summonDialog->setVisible(false);
        summonDialog->setBackSceneId(SceneId::kCodex);
        addChild(summonDialog, kSummonZ);
    }
    cloudMove();
    // Starts with nothing chosen: just the plate of group 3 shows. This must come before the
    // selection below, which switches to another group.
    updateDataUI(0, false);
    updateDataUI(1, false);
    updateDataUI(2, false);
    updateDataUI(3, true);
    // Selects the hero as a tap would, sound included. The hero list is active since initLayer, so
    // an index into heroes is right. An id not in the list leaves nothing selected.
    if (heroId > 0) {
        for (size_t i = 0; i < heroes.size(); ++i) {
            if (heroes[i].id != heroId) continue;
            touchIdx(static_cast<int>(i));
            break;
        }
    }
    scheduleOnce([this](float dt) { playBackGroundMusic(dt); }, 1.0f, "playBackGroundMusic");
    schedule([this](float dt) { mainThread(dt); }, "mainThread");
}

void Scene_NPC::buildBackdrop() {
    const float w = winSize.width, h = winSize.height;
    addFrame("n_bg", w / 2, h / 2, 100);
    menuA = engine::Menu::create();
    menuA->setPosition(0, 0);
    addChild(menuA, 105, 210);
    engine::Menu* menuB = engine::Menu::create();
    menuB->setPosition(0, 0);
    addChild(menuB, 114);
    engine::MenuItemSprite* back = HeroButton::make("menu_close", [this](engine::Ref* s) { toWorld(s); });
    const engine::Size bs = back->getContentSize();
    // Keeps the button 5 units off the top and right edges whatever its size: 60 wide on a screen
    // of 960, its centre is at x 925.
    back->setPosition(w - bs.width / 2 - 5, h - bs.height / 2 - 5);
    menuB->addChild(back);
    storyButton = HeroButton::make("menu_n_name", [this](engine::Ref* s) { showNPCContent(s); });
    storyButton->setPosition(w / 2 + 100, h / 2 + 38);
    menuA->addChild(storyButton);
    // The caption is a separate label, hidden until a fighter is chosen. The button under it stays
    // visible, and showNPCContent ignores a tap while there is no fighter.
    storyCaption = shadowed("Story", 22, kWhite);
    storyCaption->setPosition(storyButton->getPosition());
    storyCaption->setVisible(false);
    addChild(storyCaption, 106);
    nameLabel = shadowed("", 22, kWhite);
    nameLabel->setPosition(w / 2 + 250, h - 90);
    nameLabel->setVisible(false);
    addChild(nameLabel, 106);
    heroStage = addFrame("n_my_f_bg", w / 2 + 227, h / 2 + 128, 90);
    enemyStage = addFrame("n_en_f_bg", w / 2 + 227, h / 2 + 128, 90, false);
    const engine::Vec2 dummyAt(w / 2 + demoAtkNPCPosx, h / 2 + demoNPCPosy);
    // The dummy may be null when the armature cannot be made, so check it before touching it.
    heroDummy = engine::Armature::create("ShaDai_1");
    if (heroDummy) {
        heroDummy->setPosition(dummyAt);
        addChild(heroDummy, kPreviewZ);
    }
    enemyDummy = engine::Armature::create("ShaDai_2");
    if (enemyDummy) {
        enemyDummy->setPosition(dummyAt);
        enemyDummy->setVisible(false);
        addChild(enemyDummy, kPreviewZ);
    }
    // A tab has two pictures at one place, the plain one for the inactive state and the "On" one
    // for the active state. The start values match the hero list being active.
    heroTab = addFrame("n_m", w / 2 - 318, h / 2 + 226, 111, false);
    heroTabOn = addFrame("n_m_t", w / 2 - 318, h / 2 + 226, 110);
    enemyTab = addFrame("n_e", w / 2 - 135, h / 2 + 226, 111);
    enemyTabOn = addFrame("n_e_t", w / 2 - 135, h / 2 + 226, 110, false);
}

void Scene_NPC::buildStrip() {
    stripPlate = HeroButton::frame("n_ts_bg");
    const engine::Size ps = stripPlate->getContentSize();
    // Puts the left edge of the plate at the centre of the story button, so the plate reaches out
    // to the right from behind it.
    const engine::Vec2 at(storyButton->getPositionX() + ps.width / 2, storyButton->getPositionY());
    stripPlate->setPosition(at);
    stripPlate->setOpacity(0);
    addChild(stripPlate, 94);
    // The window shows the text only over the plate: its stencil is a
    // white colour layer of the plate's size.
    engine::LayerColor* stencil = engine::LayerColor::create(engine::Color4B(255, 255, 255, 255), ps.width, ps.height);
    stripWindow = engine::ClippingNode::create(stencil);
    // The size is needed for the centre anchor to have an effect. With it the window covers
    // exactly the plate, and the stencil, which starts at the window's lower left corner, fills
    // it.
    stripWindow->setContentSize(ps);
    stripWindow->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    stripWindow->setPosition(at);
    addChild(stripWindow, 95);
    stripText = shadowed("", 20, kWhite);
    stripText->setPosition(ps.width / 2, ps.height / 2);
    stripWindow->addChild(stripText);
}

void Scene_NPC::buildPanel() {
    const float w = winSize.width, h = winSize.height;
    // Both pictures share one place and depth; updateDataUI shows one and hides the other.
    proPanel = addFrame("n_pro_data", w / 2 + 226, h / 2 - 115, 101);
    noChoPlate = addFrame("n_n_chos_bg", proPanel->getPositionX(), proPanel->getPositionY(), 101);
    const float pw = proPanel->getContentSize().width, ph = proPanel->getContentSize().height;
    const float x0 = pw / 2 - 128, y0 = ph / 2 + 83;
    // The columns stand for hp, attack, defence and speed from left to right, the order in which
    // showNPCPro fills gradeLabels.
    const float xs[] = {x0, x0 + 66, x0 + 137, x0 + 208};
    for (int i = 0; i < 4; ++i) {
        gradeLabels[i] = shadowed("", 20, kGrade);
        gradeLabels[i]->setPosition(xs[i], y0);
        proPanel->addChild(gradeLabels[i], 102);
    }
    yesNoLabel = shadowed("", 18, kGrade);
    // Anchored at its right end, so a longer word grows to the left and not over the panel's edge.
    yesNoLabel->setAnchorPoint(engine::Vec2(1.0f, 0.5f));
    yesNoLabel->setPosition(x0 + 290, y0);
    proPanel->addChild(yesNoLabel, 102);
    txName = shadowed("", 20, kWhite, engine::TextHAlignment::LEFT);
    txName->setAnchorPoint(engine::Vec2(0.0f, 0.5f));
    txName->setPosition(pw / 2 - 80, ph / 2 + 37);
    proPanel->addChild(txName, 102);
    bsName = shadowed("", 20, kWhite, engine::TextHAlignment::LEFT);
    bsName->setAnchorPoint(engine::Vec2(0.0f, 0.5f));
    bsName->setPosition(pw / 2 - 80, ph / 2 - 38);
    proPanel->addChild(bsName, 102);
    txDescr = plain("", 19, kBrown, engine::TextHAlignment::LEFT);
    // Anchored at the top left, so a text wrapped at 304 grows downwards and its first line stays
    // below the name.
    txDescr->setAnchorPoint(engine::Vec2(0.0f, 1.0f));
    txDescr->setMaxLineWidth(304);
    txDescr->setPosition(pw / 2 - 140, ph / 2 + 18);
    proPanel->addChild(txDescr, 102);
    bsDescr = plain("", 19, kBrown, engine::TextHAlignment::LEFT);
    bsDescr->setAnchorPoint(engine::Vec2(0.0f, 1.0f));
    bsDescr->setMaxLineWidth(304);
    bsDescr->setPosition(pw / 2 - 140, ph / 2 - 57);
    proPanel->addChild(bsDescr, 102);
}

void Scene_NPC::buildUnlockGroup() {
    // These parts are children of the codex or of menuA, not of proPanel, because they must show
    // while proPanel is hidden. Their positions are therefore worked out in layer space from the
    // panel's centre.
    const float px = proPanel->getPositionX(), py = proPanel->getPositionY();
    const float lineWidth = proPanel->getContentSize().width - 20;
    unlockPlate = addFrame("n_unlock_d_bg", px, py + 70, 101);
    moneyLabel = shadowed("", 20, kWhite, engine::TextHAlignment::LEFT);
    moneyLabel->setAnchorPoint(engine::Vec2(0.0f, 0.5f));
    moneyLabel->setPosition(px + 50, unlockPlate->getPositionY() - 2);
    addChild(moneyLabel, 102);
    goldLabel = shadowed("", 20, kWhite, engine::TextHAlignment::LEFT);
    goldLabel->setAnchorPoint(engine::Vec2(0.0f, 0.5f));
    goldLabel->setPosition(px - 110, unlockPlate->getPositionY() - 2);
    addChild(goldLabel, 102);
    unlockText = plain("", 21, kBrown);
    unlockText->setMaxLineWidth(lineWidth);
    unlockText->setPosition(px, py + 5);
    addChild(unlockText, 102);
    const bool english = languageType == 1;
    unmetHint = plain(Tool::getString("UNLOCK_EM_NPC"), 28, kHint);
    unmetHint->enableShadow(engine::Color4B(0, 0, 0, 155), engine::Size(0, -1), 0);
    unmetHint->setMaxLineWidth(lineWidth);
    // Language 1 sets the two texts 140 apart (+50 and -90) instead of 85 (+25 and -60), leaving
    // more room for the wrapped lines.
    unmetHint->setPosition(px, py + (english ? 50 : 25));
    addChild(unmetHint, 102);
    unmetNeed = plain(Tool::getString("UNLOCK_EM_NPC_NED"), 22, kHint);
    unmetNeed->setMaxLineWidth(lineWidth);
    unmetNeed->setPosition(px, py + (english ? -90 : -60));
    addChild(unmetNeed, 102);
    unlockButton = HeroButton::make("menu_n_unlock", [this](engine::Ref* s) { unlockNPC(s); });
    unlockButton->setPosition(px, py - 60);
    menuA->addChild(unlockButton);
}

void Scene_NPC::resertTV(int which) {
    // A reference to the member, so the new grid or null lands in heroGrid or enemyGrid itself. A
    // rebuilt grid is not hidden or paused here; the caller has to do that for the inactive list.
    UI_TV*& grid = which == 0 ? heroGrid : enemyGrid;
    if (grid) {
        grid->removeFromParentAndCleanup(true);
        grid = nullptr;
    }
    // A cell is a third of the grid's width and a quarter of its height, so twelve cells fit in
    // view.
    grid = UI_TV::create(gridSize, engine::Size(gridSize.width / 3, gridSize.height / 4));
    if (!grid) return;
    // The index that comes back is looked up in the active list, not in the list given here, so a
    // grid may take touches only while its own list is active.
    grid->initSNPC(which == 0 ? heroes : enemies, which == 0 ? UI_TV::KIND_NPC_CODEX : UI_TV::KIND_ENEMY_CODEX,
                   [this](int index) { return touchIdx(index); });
    grid->setPosition(winSize.width / 2 - 422, winSize.height / 2 - 218);
    addChild(grid, 105);
}

// ---------------------------------------------------------------- tabs and selection

bool Scene_NPC::onTouchBegan(engine::Touch* touch, engine::Event*) {
    const engine::Vec2 p = convertToNodeSpace(touch->getLocation());
    if (hitsFrame(heroTab, p))
        changeFightConfig(kHeroList);
    else if (hitsFrame(enemyTab, p))
        changeFightConfig(kEnemyList);
    return true;
}

void Scene_NPC::onTouchMoved(engine::Touch*, engine::Event*) {}

void Scene_NPC::onTouchEnded(engine::Touch*, engine::Event*) {}

void Scene_NPC::changeFightConfig(int list) {
    // A tap on the tab already active keeps the selection, the story and the figure.
    if (list == activeList) return;
    storyCaption->setVisible(false);
    nameLabel->setVisible(false);
    updateDataUI(0, false);
    updateDataUI(1, false);
    updateDataUI(2, false);
    updateDataUI(3, true);
    if (heroDummy) heroDummy->stopAllActions();
    if (enemyDummy) enemyDummy->stopAllActions();
    const bool heroesShown = list == kHeroList;
    for (UI_TV* grid : {heroGrid, enemyGrid}) {
        if (!grid) continue;
        // True for the grid whose list is being shown. When the enemies are chosen, heroesShown is
        // false: heroGrid gives true == false, so off, and enemyGrid gives false == false, so on.
        const bool on = (grid == heroGrid) == heroesShown;
        grid->setVisible(on);
        if (on)
            grid->resumeTouch();
        else
            grid->pauseTouch();
    }
    heroStage->setVisible(heroesShown);
    enemyStage->setVisible(!heroesShown);
    if (heroDummy) heroDummy->setVisible(heroesShown);
    if (enemyDummy) enemyDummy->setVisible(!heroesShown);
    heroTab->setVisible(!heroesShown);
    heroTabOn->setVisible(heroesShown);
    enemyTab->setVisible(heroesShown);
    enemyTabOn->setVisible(!heroesShown);
    activeList = list;
    // Without this, the index last chosen in the old list would count as a repeated tap in the new
    // one and be ignored. shownId is left as it is.
    selectedIdx = -1;
    lastNPCJumpBack();
    stopShowContent();
    shownFighter = nullptr;
}

std::vector<FIGHT_NPC_INFO>& Scene_NPC::activeFighters() { return activeList == kHeroList ? heroes : enemies; }

UI_TV* Scene_NPC::activeGrid() const {
    if (activeList == kHeroList) return heroGrid;
    if (activeList == kEnemyList) return enemyGrid;
    return nullptr;
}

bool Scene_NPC::touchIdx(int index) {
    Tool::playSoundEffect("a_TouchButton");
    // A repeated tap returns false even when the fighter is available, so false does not by itself
    // mean locked.
    if (index == selectedIdx) return false;
    std::vector<FIGHT_NPC_INFO>& list = activeFighters();
    if (index < 0 || index >= static_cast<int>(list.size())) return false;
    selectedIdx = index;
    FIGHT_NPC_INFO* fighter = &list[static_cast<size_t>(index)];
    // A hero is available when owned; an enemy when its id is in the user's log.
    const bool available =
        activeList == kHeroList ? fighter->owned != 0 : userFightEMLogList.count(fighter->id) != 0;
    shownId = fighter->id;
    addNPCInfo(fighter, available);
    return available;
}

void Scene_NPC::addNPCInfo(FIGHT_NPC_INFO* fighter, bool available) {
    if (!fighter || !fighter->npc) return;
    shownFighter = fighter;
    nameLabel->setString(fighter->npc->name);
    nameLabel->setVisible(true);
    storyCaption->setVisible(true);
    // Must come before showPreview: it takes the preview tag off the old figure and empties
    // soundNames, which the new figure's loading is given to fill.
    lastNPCJumpBack();
    if (available) {
        updateDataUI(0, true);
        updateDataUI(1, false);
        updateDataUI(2, false);
        updateDataUI(3, false);
        showNPCPro();
        showPreview(fighter);
    } else if (fighter->npc->camp != 1) {
        updateDataUI(0, false);
        updateDataUI(1, false);
        updateDataUI(2, true);
        updateDataUI(3, false);
    } else {
        updateDataUI(0, false);
        updateDataUI(2, false);
        // Goes before showUnlockPro, because it passes true to the unlock button whatever the
        // unlock kind. showUnlockPro then sets the button by the real condition; the other way
        // round, that result would be lost.
        updateDataUI(1, true);
        updateDataUI(3, false);
        showUnlockPro();
    }
    // A story already running starts again with the new fighter's text.
    if (stripShowing) showNPCContent(nullptr);
}

void Scene_NPC::showPreview(FIGHT_NPC_INFO* fighter) {
    // Resources are loaded before the figure is made from them. The sound names gathered here are
    // those lastNPCJumpBack and the destructor remove.
    Tool::initFightNPCResCache(fighter, ledger->names(), soundNames, true, 1, false, -1);
    const bool hero = fighter->npc->camp == 1;
    DemoNPC* figure = DemoNPC::createDemoNPC(fighter, hero ? heroDummy : enemyDummy, ledger);
    // Without a figure the panel, already filled by addNPCInfo, still shows.
    if (!figure) return;
    if (hero) {
        figure->setPosition(winSize.width / 2 - 158, winSize.height / 2 + demoNPCPosy);
        figure->jump(0);
    } else {
        figure->setPosition(winSize.width / 2, winSize.height / 2 + demoNPCPosy);
        figure->beginAct();
    }
    addChild(figure, kPreviewZ, kPreviewTag);
}

// Finds just the current figure; one on its way out carries kLeavingTag instead. Null when there
// is none.
DemoNPC* Scene_NPC::getPreview() const { return dynamic_cast<DemoNPC*>(getChildByTag(kPreviewTag)); }

// ---------------------------------------------------------------- panel

void Scene_NPC::putNPCProLvl(engine::Label* label, float value, float base, float step) {
    if (label) label->setString(gradeOf(value, base, step));
}

void Scene_NPC::showNPCPro() {
    if (!shownFighter || !shownFighter->npc) return;
    const NPC_INFO& type = *shownFighter->npc;
    // scales, values and gradeLabels are matched by index, so a change of order in one has to be
    // made in all three.
    const GradeScale scales[] = {hpScale(type.camp), attackScale(type.camp), defenceScale(type.camp),
                                 speedScale(type.camp)};
    const float values[] = {type.hp_czl, type.ap_czl, type.def_czl, type.sp};
    for (int i = 0; i < 4; ++i) putNPCProLvl(gradeLabels[i], values[i], scales[i].base, scales[i].step);
    const FIGHT_TX_INFO* tx = shownFighter->tx_info;
    // A missing record writes empty text, so nothing of the previous fighter stays on the panel.
    txName->setString(tx ? tx->name : "");
    txDescr->setString(tx ? tx->descr : "");
    const FIGHT_ATK_INFO* bs = shownFighter->bs;
    bsName->setString(bs ? bs->name : "");
    bsDescr->setString(bs ? bs->descr : "");
    yesNoLabel->setString(Tool::getString(type.def_arm_nid != 0 ? "PRO_TS_YES" : "PRO_TS_NO"));
}

void Scene_NPC::showUnlockPro() {
    if (!shownFighter || !shownFighter->npc) return;
    const NPC_INFO& type = *shownFighter->npc;
    moneyLabel->setString(Tool::int2str(Game_Unpack::getMoney()));
    goldLabel->setString(Tool::int2str(Game_Unpack::getGold()));
    moneyLabel->setColor(kWhite);
    goldLabel->setColor(kWhite);
    bool available = true;
    // The text key is built from the unlock kind: kind 3 reads STR_QOV_UNLOCK_TYPE_3.
    const std::string key = "STR_QOV_UNLOCK_TYPE_" + std::to_string(type.un_t);
    unlockText->setMaxLineWidth(350);
    // Kind 6 depends on the level cap, read once in initNPC, and on s_h_gn. With a cap of 1 it
    // shows the text of STR_QOV_UNLOCK_TYPE_6_1 and the button is off; otherwise the text takes
    // two numbers instead of one.
    if (type.un_t == 6) {
        if (levelCap > 1 && userSetting.s_h_gn != 0) {
            unlockText->setString(Tool::getStringFormat(key.c_str(), {userSetting.fx_num, type.un_d}));
        } else {
            unlockText->setString(Tool::getString((key + "_1").c_str()));
            available = false;
        }
    } else {
        unlockText->setString(Tool::getStringFormat(key.c_str(), {type.un_d}));
    }
    const int kind = type.un_t;
    // Other kinds, such as 1, show their condition as text with the button off.
    HeroButton::showEnabled(unlockButton, available && (kind == 2 || kind == 3 || kind == 4 || kind == 6));
}

// Switches one group and leaves the rest alone, so a caller has to set all four to keep a single
// one on screen. Group 0 is the properties, 1 the unlock offer, 2 the hint for an unmet enemy, 3
// the empty plate.
void Scene_NPC::updateDataUI(int group, bool visible) {
    switch (group) {
    case 0:
        proPanel->setVisible(visible);
        break;
    case 1:
        unlockText->setVisible(visible);
        HeroButton::showEnabled(unlockButton, visible);
        moneyLabel->setVisible(visible);
        goldLabel->setVisible(visible);
        unlockPlate->setVisible(visible);
        break;
    case 2:
        unmetHint->setVisible(visible);
        unmetNeed->setVisible(visible);
        break;
    case 3:
        noChoPlate->setVisible(visible);
        break;
    default:
        break;
    }
}

// ---------------------------------------------------------------- story strip

void Scene_NPC::showNPCContent(engine::Ref*) {
    Tool::playSoundEffect("a_TouchButton");
    if (!shownFighter || !shownFighter->npc) return;
    if (!stripShowing) stripPlate->runAction(engine::FadeTo::create(0.2f, 255));
    // Stops the earlier run, whose callback would otherwise fade the plate out in the middle of
    // the new text.
    stripText->stopAllActions();
    stripText->setString(shownFighter->npc->descr);
    const float width = stripText->getContentSize().width;
    const float y = stripText->getPositionY();
    // The text starts just outside the right edge and ends just outside the left. With a plate of
    // 400 and a text of 600, its centre goes from 700 to -300 in 600 / 60 = 10 seconds. The time
    // depends on the text alone, so short texts move faster.
    stripText->setPositionX(stripPlate->getContentSize().width + width / 2);
    stripText->runAction(engine::Sequence::create(
        engine::DelayTime::create(0.2f), engine::MoveTo::create(width / 60.0f, engine::Vec2(-width / 2, y)),
        engine::CallFuncN::create([this](engine::Node* node) { npcContentCallBack(node); }),
        engine::DelayTime::create(0.5f), nullptr));
    stripShowing = true;
}

void Scene_NPC::npcContentCallBack(engine::Node*) {
    stripPlate->runAction(engine::FadeTo::create(0.2f, 0));
    stripShowing = false;
}

void Scene_NPC::stopShowContent() {
    if (!stripShowing) return;
    stripText->stopAllActions();
    // A fade still running would overwrite the opacity set on the next line, so it is stopped
    // first.
    stripPlate->stopAllActions();
    stripPlate->setOpacity(0);
    stripText->setPositionX(stripPlate->getContentSize().width + stripText->getContentSize().width / 2);
    stripShowing = false;
}

// ---------------------------------------------------------------- previews going

void Scene_NPC::lastNPCJumpBack() {
    // Armatures are just marked as unused here, while the sounds are removed at once: the old
    // figure stays on screen while it leaves.
    ledger->markAllUnused();
    for (const auto& entry : soundNames) {
        std::string name = entry.first;
        Tool::removeMusicEffCache(name, 0);
    }
    soundNames.clear();
    DemoNPC* figure = getPreview();
    if (!figure) return;
    // Frees the preview tag, so getPreview no longer finds this figure and the next one can take
    // its place while this one is still leaving.
    figure->setTag(kLeavingTag);
    if (figure->camp() != 0)
        figure->jump(1);
    else
        figure->setLeave(true);
}

// ---------------------------------------------------------------- clouds, loop, back

void Scene_NPC::cloudMove() {
    const float h = winSize.height;
    const struct {
        const char* picture;
        engine::Vec2 start;
        float dx;
        float time;
        int tag;
    } clouds[] = {{"n_cloud_1", engine::Vec2(900, 0.88f * h), -200, 20, kCloudTag1},
                  {"n_cloud_2", engine::Vec2(100, 0.15f * h), 300, 30, kCloudTag2}};
    for (const auto& c : clouds) {
        engine::Sprite* cloud = HeroButton::frame(c.picture);
        cloud->setPosition(c.start);
        cloud->setOpacity(0);
        addChild(cloud, 115, c.tag);
        // The cloud fades in over the first half of its way and out over the second, so it is
        // invisible when cloudResertX puts it back. The first goes from x 900 to 700 in 20
        // seconds, the second from 100 to 400 in 30.
        engine::FiniteTimeAction* drift = engine::Spawn::create(
            engine::MoveTo::create(c.time, c.start + engine::Vec2(c.dx, 0)),
            engine::Sequence::create(engine::FadeTo::create(c.time / 2, 255), engine::FadeTo::create(c.time / 2, 0),
                                     nullptr),
            nullptr);
        cloud->runAction(engine::RepeatForever::create(engine::Sequence::create(
            drift, engine::CallFuncN::create([this](engine::Node* node) { cloudResertX(node); }), nullptr)));
    }
}

void Scene_NPC::cloudResertX(engine::Node* node) {
    if (!node) return;
    // The move has a fixed target, so without this reset the cloud would stand still from the
    // second round on. The two numbers must equal the start positions in cloudMove.
    if (node->getTag() == kCloudTag1) node->setPositionX(900);
    if (node->getTag() == kCloudTag2) node->setPositionX(100);
}

void Scene_NPC::mainThread(float) {
    // Refreshed on each tick, even while the labels are hidden, so a change of the wallet shows
    // without a new selection.
    moneyLabel->setString(Tool::int2str(Game_Unpack::getMoney()));
    goldLabel->setString(Tool::int2str(Game_Unpack::getGold()));
}

void Scene_NPC::playBackGroundMusic(float) { Tool::playBackGroundMusic(kMusicBG); }

void Scene_NPC::toWorld(engine::Ref*) {
    Tool::playSoundEffect("a_TouchButton");
    // Opened with hero 12 and still showing 12, the way back leads to the partner hall with that
    // hero. After choosing 15, or when opened without a hero, it leads to the world.
    if (firstHeroId > 0 && shownId == firstHeroId)
        HeroActions::travel(SceneId::kPartnerHall, firstHeroId, 0);
    else
        HeroActions::travel(SceneId::kWorld, 0, 0);
}
