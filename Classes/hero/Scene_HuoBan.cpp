/*
 * Shows the heroes as figures on a wide strip that scrolls sideways, and leads from there to a
 * hero's page, the bag, the summon dialog and other scenes. The hero list is loaded while the hall
 * is built, and the pages and the list of summoned heroes keep pointers into it, so later reloads
 * overwrite its entries without resizing it. A touch becomes a drag, a press on the summoning door
 * or a tap on a hero. Grants, summons and worker events change list entries and then redraw the
 * figures through one shared method, which either builds a figure or refreshes the existing one. A
 * frame loop pulses the heroes not yet owned and keeps the labels current.
 */
#include "hero/Scene_HuoBan.h"

#include <cmath>

#include "engine/Armature.h"
#include "engine/ArmatureAnimation.h"
#include "engine/AutoreleasePool.h"
#include "engine/Director.h"
#include "globals/GlobalReset.h"
#include "engine/Menu.h"
#include "engine/MenuItemSprite.h"
#include "log/PlatformLog.h"
#include "engine/Scene.h"
#include "engine/ScrollView.h"
#include "engine/Sprite.h"
#include "engine/StaticInstance.h"
#include "engine/Touch.h"

#include "data/GameGlobal.h"
#include "data/Game_Unpack.h"
#include "hero/HeroButton.h"
#include "scene/SceneIds.h"
#include "tool/TouchListeners.h"
#include "hero/HeroGrant.h"
#include "hero/UI_HuoBan_BG.h"
#include "hero/UI_HuoBan_Goods.h"
#include "hero/UI_HuoBan_Pro.h"
#include "hero/UI_HuoBan_XF.h"
#include "hero/UI_JiBanDetails.h"
#include "hero/UI_Limit_FPro_Lvl.h"
#include "hero/UI_Unlock_NPC.h"
#include "net/CurlHttp.h"
#include "net/UI_Net_Main_Thread.h"
#include "scene/Scene_Loading.h"
#include "tool/DragNode.h"
#include "tool/Tool.h"
#include "tool/UI_Help.h"
#include "tool/UI_MsgBox.h"
#include "tool/UI_Show_Help.h"

namespace {

const char* kTag = "Scene_HuoBan";
engine::StaticInstance<Scene_HuoBan> hallInstance;

const char* const kPlists[] = {"aPlist", "hbBGPlist", "hbGNPlist", "gPlist", "zsPlist", "sthPlist"};
// The order matters: buildStrip takes the door's armature from index 2.
const char* const kXmls[] = {"HeShang", "JiaoXue", "ZhaoHuanMen", "Happy", "HB_Ref",
                             "HuoBan_Guang", "HB_U_TS", "ShengJi", "F_Ch_Arm", "HB_XF_DH"};
const char* const kMusicBGs[] = {"huobanBG"};
const char* const kMusicEffs[] = {"hb_Edit_OK", "hb_NpcLvlUp", "hb_OneMaxLvlUp"};

constexpr int kHelpTrigger = 2;
constexpr int kBoxZ = 1000000;
constexpr int kProZ = 500;
constexpr int kBagZ = 501;
constexpr int kSummonZ = 510;
constexpr int kLimitZ = 310;
constexpr int kAdviceZ = 520;
constexpr int kBondsZ = 100;
constexpr int kStripTopZ = 1000;
constexpr float kDoorY = 190.0f;

template <size_t N>
std::vector<std::string> listOf(const char* const (&names)[N]) {
    return std::vector<std::string>(names, names + N);
}

engine::Sprite* backgroundPicture(const char* name) {
    // A missing picture gives an empty sprite instead of null, so buildStrip can measure and place
    // both halves without a check.
    engine::Sprite* bg = engine::Sprite::create(std::string("DUV_QOV_RPG/PNG/") + name);
    if (!bg) bg = engine::Sprite::create();
    bg->setAliasTexParameters();
    return bg;
}

// Type 2 is paid in coins and type 3 in premium gold. Any other unlock type gives false, whatever
// the purse holds.
bool canAfford(const NPC_INFO& type) {
    return (type.un_t == 2 && Game_Unpack::getMoney() >= type.un_d) ||
           (type.un_t == 3 && Game_Unpack::getGold() >= type.un_d);
}

} // namespace

ZAMO_RESET_TO_START(hallInstance);

// ---------------------------------------------------------------- instance

engine::Scene* Scene_HuoBan::scene(int heroId, int advice) {
    engine::Scene* scene = engine::Scene::create();
    if (!scene) return nullptr;
    Scene_HuoBan* hall = create();
    if (!hall) return nullptr;
    // The hero id and the advice flag have to be set before initHuoBan, which reads both when it
    // decides what to open first. create() does no more than initialise the layer and register the
    // instance.
    hall->openHeroId = heroId;
    hall->adviceFlag = advice;
    scene->addChild(hall);
    hall->initHuoBan();
    return scene;
}

Scene_HuoBan* Scene_HuoBan::create() {
    return engine::createWith<Scene_HuoBan>([](Scene_HuoBan& hall) {
        if (!hall.engine::Layer::init()) return false;
        hallInstance.set(&hall);
        return true;
    });
}

Scene_HuoBan* Scene_HuoBan::getInstance() { return hallInstance.get(); }

// The registered hall may exist without being on screen, for example while its scene is still
// being built. This returns it only when its scene is the one the director is running.
Scene_HuoBan* Scene_HuoBan::getRunningInstance() {
    Scene_HuoBan* hall = hallInstance.get();
    if (!hall) return nullptr;
    engine::Scene* running = engine::Director::getInstance()->getRunningScene();
    return running && hall->getScene() == running ? hall : nullptr;
}

// Both name lists pass through setArrayLanguage before initResCache loads them. The door's name is
// later read from the same processed list.
Scene_HuoBan::Scene_HuoBan()
    : resources_{listOf(kPlists), listOf(kXmls), {}, listOf(kMusicBGs), listOf(kMusicEffs)} {
    Tool::setArrayLanguage(resources_.plists.data(), static_cast<int>(resources_.plists.size()));
    Tool::setArrayLanguage(resources_.xmls.data(), static_cast<int>(resources_.xmls.size()));
    initResCache();
}

Scene_HuoBan::~Scene_HuoBan() {
    TouchListeners::remove(touchListener);
    removeResCache();
    // The figure files were loaded one by one through addNPCResCache and are not in resources_, so
    // they are released separately.
    for (auto& entry : hallFigureFiles) {
        std::string name = entry.first;
        Tool::removeXMLCache(name, 0);
    }
    hallFigureFiles.clear();
    Game_Unpack::cleanMarkRemoveUserGoods();
    // Clears the instance only if it is still this hall; a newer hall may have registered before
    // this one is destroyed.
    hallInstance.clearIf(this);
}

void Scene_HuoBan::initResCache() {
    resources_.load();
}

void Scene_HuoBan::removeResCache() {
    resources_.release();
}

void Scene_HuoBan::addNPCResCache(const std::string& name) {
    // One entry per file name: a repeated request loads nothing, and the destructor releases each
    // name once.
    if (hallFigureFiles.count(name)) return;
    std::string file = name;
    Tool::initXMLCache(file, -1);
    hallFigureFiles[name] = 1;
}

// ---------------------------------------------------------------- building

void Scene_HuoBan::initHuoBan() {
    winSize = engine::Director::getInstance()->getWinSize();
    tutorialLayer = nullptr;
    ratingBadge = nullptr;
    requestLayer = CurlHttp::createCurlHttp();
    if (requestLayer) {
        addChild(requestLayer, CurlHttp::kLayerZ);
        UI_Net_Main_Thread* worker = UI_Net_Main_Thread::createNetMainThread(
            requestLayer, [this](int event, const NetPayload& data) { autoNetThreadCallBack(event, data); });
        if (worker) addChild(worker, UI_Net_Main_Thread::kWorkerZ);
    }
    // Read before buildPages and entryNotices, which both use it.
    levelCap = Game_Unpack::getUserFightMaxProLvl();
    moved = false;
    doorPressed = false;
    currentHeroId = -1;
    pulseMax = kPulseMax;
    pulseValue = kPulseMax;
    pulseRising = false;

    // The strip has to exist before the menus and figures, since the bag button and the heroes are
    // its children.
    buildStrip();
    buildMenus();
    // From here on the list must keep its size, because pages and summonedList hold addresses of
    // its elements.
    heroList = Game_Unpack::unpackFightNPCInfoList(1, 0);
    for (FIGHT_NPC_INFO& hero : heroList) pushNPC(hero);
    if (engine::Armature* light = engine::Armature::create("HuoBan_Guang")) {
        light->setPosition(0, winSize.height);
        light->getAnimation()->playWithIndex(0);
        strip->addChild(light, kStripTopZ);
    }
    // The offset runs from this value up to 0. With a window 960 wide and a strip of 1920 it is
    // -960, and the hall opens at -480, in the middle. A strip narrower than the window gives 0,
    // so it cannot scroll.
    minOffsetX = std::min(0.0f, winSize.width - strip->getBoundingBox().size.width);
    scrollView = engine::ScrollView::create(winSize, strip);
    scrollView->setDirection(engine::ScrollView::Direction::HORIZONTAL);
    scrollView->setContentOffset(engine::Vec2(minOffsetX / 2, 0));
    scrollView->setDelegate(this);
    addChild(scrollView);
    dragNode = DragNode::createDragNode(2, [this](float dx, float dy) { scrollViewMove(dx, dy); });
    if (dragNode) addChild(dragNode);
    buildPages();

    bool opened = false;
    // At most one thing greets the player: the tutorial or the requested hero's page, and
    // otherwise the entry notices. An id that matches no hero also falls through to the notices.
    if (openHeroId < 1) {
        checkHelp();
        opened = tutorialLayer != nullptr;
    } else if (FIGHT_NPC_INFO* hero = findHero(openHeroId)) {
        proPage->updatePro(hero, nullptr);
        opened = true;
    }
    if (!opened) entryNotices();
    // State 1 means a reward is still due. grantRatingReward saves state 2 with it, so a later
    // entry does not pay again, while a failed save leaves 1 and is retried on the next entry.
    if (userSetting.pj_state == 1) grantRatingReward();
    schedule([this](float dt) { mainThread(dt); }, "mainThread");
    Tool::playBackGroundMusic("huobanBG");
}

void Scene_HuoBan::buildStrip() {
    strip = engine::Layer::create();
    // One flash serves the whole hall. It stays hidden until flashAt moves it to a hero, and
    // npcInArmCheck hides it again when its movement ends.
    refreshFlash = engine::Armature::create("HB_Ref");
    if (refreshFlash) {
        refreshFlash->setVisible(false);
        refreshFlash->getAnimation()->setMovementEventCallFunc(
            [this](engine::Armature* a, engine::MovementEventType e, const std::string& m) { npcInArmCheck(a, e, m); });
        strip->addChild(refreshFlash, kStripTopZ);
    }
    engine::Sprite* bg1 = backgroundPicture("huoban_bg_1.png");
    engine::Sprite* bg2 = backgroundPicture("huoban_bg_2.png");
    const engine::Size s1 = bg1->getContentSize(), s2 = bg2->getContentSize();
    bg1->setPosition(s1.width / 2, s1.height / 2);
    // The second half overlaps the first by 2 units, which leaves no gap at the seam. With widths
    // of 1000 and 800 the centres are 500 and 1398, and the strip becomes 1798 wide.
    bg2->setPosition(bg1->getPositionX() + s1.width / 2 - 2 + s2.width / 2, s2.height / 2);
    strip->addChild(bg1, 0);
    strip->addChild(bg2, 0);
    // This size sets the scroll limit and the places of the door and the bag button.
    strip->setContentSize(engine::Size(bg2->getPositionX() + s2.width / 2, winSize.height));
    door = engine::Armature::create(resources_.xmls[2]);
    if (door) {
        door->setPosition(strip->getContentSize().width / 2, kDoorY);
        door->getAnimation()->playWithIndex(0);
        strip->addChild(door, kStripTopZ);
    }
}

void Scene_HuoBan::buildMenus() {
    // Buttons in this menu belong to the hall and stay fixed on screen. The bag button below goes
    // into a second menu on the strip, so it scrolls with the heroes.
    engine::Menu* top = engine::Menu::create();
    top->setPosition(0, 0);
    addChild(top, 2);
    closeButton = HeroButton::make("menu_close", [this](engine::Ref* s) { toWorld(s); });
    const engine::Size cs = closeButton->getContentSize();
    closeButton->setPosition(winSize.width - 5 - cs.width / 2, winSize.height - 5 - cs.height / 2);
    top->addChild(closeButton);
    codexButton = HeroButton::make("huoban_menu_shj", [this](engine::Ref* s) { toSHJ(s); });
    const engine::Size xs = codexButton->getContentSize();
    codexButton->setPosition(xs.width / 2 + 5, winSize.height - 5 - xs.height / 2);
    top->addChild(codexButton);
    if (languageType == 1) {
        engine::MenuItemSprite* bonds = HeroButton::make("menu_bonds", [this](engine::Ref* s) { toShowJiBan(s); });
        // Leaves room for the codex button: at a width of 80 that one is centred on 45 and ends at
        // 85, while this one is centred on 140.
        bonds->setPosition(xs.width * 1.5f + 20, codexButton->getPositionY() - 3);
        top->addChild(bonds);
    }
    engine::Menu* stripMenu = engine::Menu::create();
    stripMenu->setPosition(0, 0);
    strip->addChild(stripMenu, 100);
    engine::MenuItemSprite* bag = HeroButton::make("menu_hb_bg", [this](engine::Ref* s) { toBG(s); });
    const engine::Size ss = strip->getContentSize();
    bag->setPosition(ss.width / 2 - 370, ss.height / 2 - 240 + cs.height / 2);
    stripMenu->addChild(bag);
}

void Scene_HuoBan::buildPages() {
    // Each page is optional: one that cannot be created stays null. The z values put the bag above
    // the hero page and the summon dialog above both.
    proPage = UI_HuoBan_Pro::createHuoBanPro(levelCap, this);
    if (proPage) addChild(proPage, kProZ);
    bagPage = UI_HuoBan_BG::createHuoBanBG(this);
    if (bagPage) addChild(bagPage, kBagZ);
    summonDialog = UI_Unlock_NPC::createUnlockNPC();
    if (summonDialog) addChild(summonDialog, kSummonZ);
}

void Scene_HuoBan::entryNotices() {
    // Shows one notice at most, and the advice picture comes before the others.
    if (adviceFlag) {
        if (UI_Show_Help* advice = UI_Show_Help::createHelp("huoban_lose_bg" + languageSuffix + ".png", 1)) {
            addChild(advice, kAdviceZ);
            advice->scheduleOnce([advice](float dt) { advice->showHelp(dt); }, 0.01f, "showHelp");
        }
        return;
    }
    // The level limit notice is the usual case. The invitation further down needs all three: not
    // shown before, a level cap above 1 and the switch on.
    if (userSetting.fx_ts != 0 || levelCap <= 1 || userSetting.s_h_gn == 0) {
        if (UI_Limit_FPro_Lvl* limit = UI_Limit_FPro_Lvl::createLimit(levelCap)) {
            addChild(limit, kLimitZ);
            limit->scheduleOnce([limit](float dt) { limit->showLimit(dt); }, 0.2f, "showLimit");
        }
        return;
    }
    // First entry with two chapters open and the invite switch on.
    userSetting.fx_ts = 1;
    // Saved before the ownership test, so the one chance is used up even when the hero is already
    // owned and no box appears.
    Game_Unpack::tbUserSetting();
    FIGHT_NPC_INFO* yudi = findHero(NPC_YUDI_ID);
    if (yudi && yudi->owned) return;
    if (UI_MsgBox* box = UI_MsgBox::createMsgBox()) {
        box->initShowContentUseEvent(Tool::getStringFormat("TS_UNLOCK_NEW_UNLOCK_TYPE", {"\n", "\n", "\n"}),
                                     [this](void* unused) { return goToShowNPC_YUDI(unused); },
                                     engine::TextHAlignment::CENTER);
        addChild(box, kBoxZ);
    }
}

bool Scene_HuoBan::goToShowNPC_YUDI(void*) {
    if (FIGHT_NPC_INFO* hero = findHero(NPC_YUDI_ID)) proPage->updatePro(hero, nullptr);
    return true;
}

void Scene_HuoBan::onEnter() {
    engine::Layer::onEnter();
    // Added on enter and removed on exit, so a hall that has left the stage gets no touches. The
    // check prevents a second listener if one is still held.
    if (!touchListener) touchListener = TouchListeners::addOwn(this, false);
}

void Scene_HuoBan::onExit() {
    TouchListeners::remove(touchListener);
    engine::Layer::onExit();
}

// ---------------------------------------------------------------- hero figures

FIGHT_NPC_INFO* Scene_HuoBan::findHero(int id) {
    // The result points into heroList and stays valid because the list is never resized after
    // loading. An unknown id gives null.
    for (FIGHT_NPC_INFO& hero : heroList)
        if (hero.id == id) return &hero;
    return nullptr;
}

void Scene_HuoBan::pushNPC(FIGHT_NPC_INFO& hero) {
    if (!hero.npc) return;
    // A figure's tag is its hero id. If it already exists, only its opacity and movement are
    // refreshed and the method ends here, so callers remove the plate and hint of a newly owned
    // hero themselves.
    if (engine::Node* existing = strip->getChildByTag(hero.id)) {
        if (hero.owned) {
            existing->setOpacity(255);
            if (auto* figure = dynamic_cast<engine::Armature*>(existing)) figure->getAnimation()->play(ARMATURE_DAIJI);
        } else {
            existing->setOpacity(140);
        }
        return;
    }
    const NPC_INFO& type = *hero.npc;
    const std::string name = type.pic + "_HB";
    addNPCResCache(name);
    engine::Armature* figure = engine::Armature::create(name);
    if (!figure) {
        PLOG_E(kTag, "hero %i has no hall figure %s", hero.id, name.c_str());
        return;
    }
    // A hero whose equipped weapon is marked isZs gets the weapon part of the figure replaced to
    // match.
    if (hero.atk_goods && hero.atk_goods->goods_info && hero.atk_goods->goods_info->isZs)
        Tool::changeAtkArmBone(hero.id, name, figure, hero.atk_goods->goods_info->zs_res_num);
    const engine::Vec2 pose(type.hb_posx, type.hb_posy);
    figure->setPosition(pose);
    // A negative horizontal scale mirrors the figure to face the other way. Its size stays the
    // same.
    figure->setScale(type.hb_dir != 0 ? -kFigureScale : kFigureScale, kFigureScale);
    strip->addChild(figure, type.hb_zorder + 1, hero.id);
    // tapHero searches this list. It holds a reference of its own, so a figure taken off the strip
    // has to be erased here as well.
    heroFigures.emplace_back(figure);
    if (hero.owned) {
        figure->getAnimation()->play(ARMATURE_DAIJI);
        return;
    }
    // Everything from here on marks a hero not yet owned: a dimmed figure, a plate under it and,
    // where it applies, a badge and a hint.
    figure->setOpacity(140);
    const bool marked = type.un_t == 6 || hero.id == NPC_CHANGE_ID;
    if (engine::Sprite* plate = Tool::getPNG(marked ? "huoban_dzm_ts" : "huoban_dzm")) {
        plate->setPosition(pose);
        plate->setScale(kFigureScale);
        // Plate and hint carry the hero id plus a fixed offset as their tag, which is how
        // removeHeroMarks finds them again.
        strip->addChild(plate, type.hb_zorder - 1, hero.id + kPlateTag);
    }
    if (hero.id == NPC_CHANGE_ID && !ratingBadge) {
        // The badge has no tag and is held in a member instead, so updateNPCById removes it
        // separately. It is created even with the switch off, because worker event 4 can show it
        // later.
        ratingBadge = Tool::getPNG("huoban_send_ce");
        if (ratingBadge) {
            ratingBadge->setPosition(pose + engine::Vec2(0, ratingBadge->getContentSize().height / 2 + 38));
            ratingBadge->setVisible(userSetting.s_h_gn != 0);
            strip->addChild(ratingBadge, type.hb_zorder + 1);
        }
    }
    // The purse is checked once, when the figure is built. Later changes in coins or gold do not
    // add or remove the hint.
    if (canAfford(type)) {
        if (engine::Sprite* hint = Tool::getPNG("tb_can_ts")) {
            hint->setPosition(pose + engine::Vec2(42, 115));
            strip->addChild(hint, type.hb_zorder + 2, hero.id + kHintTag);
        }
    }
}

void Scene_HuoBan::removeHeroMarks(const FIGHT_NPC_INFO& hero) {
    strip->removeChildByTag(hero.id + kHintTag);
    strip->removeChildByTag(hero.id + kPlateTag);
}

void Scene_HuoBan::flashAt(const FIGHT_NPC_INFO& hero) {
    // The flash is shared, so a second call moves it away from the previous hero and restarts it.
    if (!refreshFlash || !hero.npc) return;
    refreshFlash->setPosition(hero.npc->hb_posx, hero.npc->hb_posy);
    refreshFlash->setVisible(true);
    refreshFlash->getAnimation()->playWithIndex(0);
}

void Scene_HuoBan::updateNPC(bool recreate) { updateNPCById(currentHeroId, recreate); }

// Redraws one hero after its state changed: marks off first, then the flash, then the figure.
// Without recreate the existing figure is kept and refreshed; with it the figure is built again,
// which also picks up a changed weapon.
void Scene_HuoBan::updateNPCById(int heroId, bool recreate) {
    FIGHT_NPC_INFO* hero = findHero(heroId);
    if (!hero) return;
    removeHeroMarks(*hero);
    if (hero->id == NPC_CHANGE_ID && ratingBadge) {
        ratingBadge->removeFromParent();
        ratingBadge = nullptr;
    }
    if (recreate) {
        if (engine::Node* old = strip->getChildByTag(hero->id)) {
            // The reference in heroFigures goes first, otherwise taps would still hit the removed
            // figure. Once the strip drops the node too, pushNPC finds no child with this tag and
            // builds a new one.
            for (auto it = heroFigures.begin(); it != heroFigures.end(); ++it) {
                if (it->get() != old) continue;
                heroFigures.erase(it);
                break;
            }
            old->removeFromParent();
        }
    }
    flashAt(*hero);
    pushNPC(*hero);
}

void Scene_HuoBan::npcInArmCheck(engine::Armature* armature, engine::MovementEventType event, const std::string&) {
    if (event == engine::MovementEventType::COMPLETE && armature) armature->setVisible(false);
}

int Scene_HuoBan::getUserStateNPCInfoNum(int owned) {
    int n = 0;
    for (const FIGHT_NPC_INFO& hero : heroList)
        if (hero.owned == owned) ++n;
    return n;
}

FIGHT_NPC_INFO* Scene_HuoBan::getNextNPCInfo(FIGHT_NPC_INFO* hero, bool forward) {
    // Steps through the heroes with the same ownership as the given one and wraps around at the
    // ends. With owned flags 1, 0, 1, 1, going forward from index 3 gives index 0, and going back
    // from index 0 gives index 3. A hero that is alone in its group, or not in the list, is
    // returned unchanged.
    if (!hero) return hero;
    const int n = getUserStateNPCInfoNum(hero->owned);
    int i = -1;
    for (size_t k = 0; k < heroList.size(); ++k)
        if (heroList[k].id == hero->id) i = static_cast<int>(k);
    if (i < 0 || n <= 1) return hero;
    const int count = static_cast<int>(heroList.size());
    const auto same = [&](int k) { return k != i && heroList[static_cast<size_t>(k)].owned == hero->owned; };
    if (forward) {
        for (int k = i + 1; k < count; ++k)
            if (same(k)) return &heroList[static_cast<size_t>(k)];
        for (int k = 0; k < count; ++k)
            if (same(k)) return &heroList[static_cast<size_t>(k)];
    } else {
        for (int k = i - 1; k >= 0; --k)
            if (same(k)) return &heroList[static_cast<size_t>(k)];
        for (int k = count - 1; k >= 0; --k)
            if (same(k)) return &heroList[static_cast<size_t>(k)];
    }
    return hero;
}

void Scene_HuoBan::showHeroPage(FIGHT_NPC_INFO* hero, USER_GOODS_INFO* item) {
    if (proPage && hero) proPage->updatePro(hero, item);
}

// ---------------------------------------------------------------- rating reward

bool Scene_HuoBan::insertIntoPJGChangE() { return grantRatingHero(nullptr); }

// Gives the reward hero for free, and redraws the figure only once the grant has committed. The
// caller can add rows to the same order through the callback. False means either that there was no
// unowned reward hero to give or that the grant failed; grantRatingReward has to tell these apart.
bool Scene_HuoBan::grantRatingHero(const std::function<void(Game_Unpack::GrantOrder&)>& more) {
    for (FIGHT_NPC_INFO& hero : heroList) {
        if (hero.id != NPC_CHANGE_ID || hero.owned) continue;
        return HeroGrant::grantWith(hero, HeroGrant::FREE, 0, [this, &more](Game_Unpack::GrantOrder& order) {
            order.onCommit([this] {
                currentHeroId = NPC_CHANGE_ID;
                updateNPC(false);
            });
            if (more) more(order);
        });
    }
    return false;
}

bool Scene_HuoBan::grantRatingReward() {
    const auto rewarded = [](Game_Unpack::GrantOrder& order) {
        order.settings([](USER_SETTING& s) { s.pj_state = 2; });
    };
    // The prompt is saved as rewarded with the hero, or alone when the hall
    // lists no reward hero to give.
    if (grantRatingHero(rewarded)) return true;
    // An unowned hero still in the list means the grant itself failed. The prompt state is then
    // left alone, so the reward is not marked as paid without the hero.
    FIGHT_NPC_INFO* hero = findHero(NPC_CHANGE_ID);
    if (hero && !hero->owned) {
        PLOG_E(kTag, "the rating reward was not saved");
        return false;
    }
    Game_Unpack::GrantOrder order("rating prompt");
    rewarded(order);
    return Game_Unpack::grant(order) == Game_Unpack::GrantOutcome::Granted;
}

// ---------------------------------------------------------------- summons

void Scene_HuoBan::toRandomUnlock() {
    // The dialog runs the summoning and calls back into the hall: one hook draws and grants a
    // hero, one tells whether any hero can still be drawn, and the last redraws the results.
    if (!summonDialog) return;
    summonDialog->setSummonCallBack([this] { return randomUnlockNPC(); });
    summonDialog->setCanSummonCallBack([this] { return checkCanRandomNPC(); });
    summonDialog->setBackSceneId(SceneId::kPartnerHall);
    summonDialog->showUnlockNPC(0, [this] { randomUnlockNPCCallBack(); });
}

bool Scene_HuoBan::checkCanRandomNPC() { return UI_Unlock_NPC::hasSummonable(heroList); }

// Returns the id of the drawn hero, or 0 when there is none to draw or the grant fails. A hero is
// added to summonedList only after a successful grant; the figure is not touched until
// randomUnlockNPCCallBack.
int Scene_HuoBan::randomUnlockNPC() {
    FIGHT_NPC_INFO* hero = summonDialog ? summonDialog->getRandomUnlockNPC(heroList) : nullptr;
    if (!hero) return 0;
    if (!HeroGrant::grant(*hero, HeroGrant::PREMIUM, randomUnlockGold)) return 0;
    addNPCResCache(hero->npc->pic + "_HB");
    summonedList.push_back(hero);
    return hero->id;
}

void Scene_HuoBan::randomUnlockNPCCallBack() {
    // Several draws may have gathered by now. The marks go first, because pushNPC leaves them in
    // place when the figure exists.
    for (FIGHT_NPC_INFO* hero : summonedList) {
        removeHeroMarks(*hero);
        pushNPC(*hero);
    }
    summonedList.clear();
    // An id of -1 means no hero has been selected yet. If the page's hero is now owned, perhaps
    // through this very summon, the page switches to its unlocked state.
    if (currentHeroId != -1 && proPage) {
        proPage->tbData();
        FIGHT_NPC_INFO* shown = proPage->getShownHero();
        if (shown && shown->owned) proPage->unlockNPCCallBackNoArmChange();
    }
    checkHelp();
}

// ---------------------------------------------------------------- worker events

void Scene_HuoBan::autoNetThreadCallBack(int event, const NetPayload&) {
    if (event == 1) {
        // Event 1 looks for heroes gained outside the hall. Only the number owned is compared, and
        // equal counts leave the list and figures as they are.
        std::vector<FIGHT_NPC_INFO> reloaded = Game_Unpack::unpackFightNPCInfoList(1, 0);
        int ownedNow = 0, ownedShown = 0;
        for (const FIGHT_NPC_INFO& hero : reloaded) ownedNow += hero.owned ? 1 : 0;
        for (const FIGHT_NPC_INFO& hero : heroList) ownedShown += hero.owned ? 1 : 0;
        if (ownedNow == ownedShown) return;
        // The pages point into the list: it is overwritten in place only.
        if (reloaded.size() != heroList.size()) {
            PLOG_E(kTag, "the reloaded hero list has %zu heroes, the hall %zu; not refreshed", reloaded.size(),
                   heroList.size());
            return;
        }
        FIGHT_NPC_INFO* shown = proPage ? proPage->getShownHero() : nullptr;
        const int shownId = shown ? shown->id : 0;
        // Copied before the overwrite: shown points into heroList, so afterwards it would already
        // read the new state. With no hero shown the value is 1, which skips the page update
        // below.
        const int shownOwned = shown ? shown->owned : 1;
        // Assigns by position, relying on both loads returning the heroes in the same order.
        // Element addresses stay the same, so the pointers held by the pages remain usable.
        for (size_t i = 0; i < heroList.size(); ++i) heroList[i] = reloaded[i];
        // Only the two gift heroes are redrawn here, and only if they are owned now.
        for (int gift : {CZLB_SEND_NPC_ID, HHLB_SEND_NPC_ID}) {
            FIGHT_NPC_INFO* hero = findHero(gift);
            if (!hero || !hero->owned) continue;
            removeHeroMarks(*hero);
            flashAt(*hero);
            pushNPC(*hero);
        }
        // True when the open page showed a gift hero as locked before the reload; only then are
        // the pages switched over.
        if (!shownOwned && (shownId == CZLB_SEND_NPC_ID || shownId == HHLB_SEND_NPC_ID)) {
            if (FIGHT_NPC_INFO* hero = findHero(shownId)) pointPagesAt(hero);
        }
    } else if (event == 2) {
        UI_HuoBan_XF* reroll = proPage ? proPage->getXFPage() : nullptr;
        if (proPage && proPage->getShownHero() && reroll && reroll->getHero()) reroll->updateCZInfo();
    } else if (event == 4) {
        // Event 4 follows the invite switch. Once it is on, the page of the unowned reward hero is
        // closed; a tap on that hero then opens the rating box while the rating state is 0.
        if (ratingBadge) ratingBadge->setVisible(userSetting.s_h_gn != 0);
        FIGHT_NPC_INFO* shown = proPage ? proPage->getShownHero() : nullptr;
        if (userSetting.s_h_gn != 0 && shown && shown->id == NPC_CHANGE_ID && !shown->owned)
            proPage->closeUI(nullptr);
    }
}

void Scene_HuoBan::pointPagesAt(FIGHT_NPC_INFO* hero) {
    if (!proPage) return;
    proPage->unlockNPCCallBackNoArmChange();
    // A subpage without a hero is left without one; the others are pointed at the given hero.
    if (UI_HuoBan_Goods* goods = proPage->getGoodsPage())
        if (goods->getHero()) goods->setHero(hero);
    if (UI_HuoBan_XF* reroll = proPage->getXFPage())
        if (reroll->getHero()) reroll->setHero(hero);
}

// ---------------------------------------------------------------- frame loop

void Scene_HuoBan::mainThread(float dt) {
    if (proPage) proPage->rollLabels();
    if (bagPage) bagPage->rollLabels();
    if (summonDialog) summonDialog->setPremiumText(Game_Unpack::getGold());
    // The pulse moves 30 units per second whatever the frame rate: 0.5 per frame at 60 frames, 1
    // at 30. It falls to 0, rises to pulseMax and turns again. Clamping at both ends matters,
    // because the value is cast to an opacity byte below and a negative number would not fit.
    const float step = dt * 30.0f;
    if (pulseRising) {
        pulseValue += step;
        if (pulseValue >= pulseMax) {
            pulseValue = pulseMax;
            pulseRising = false;
        }
    } else {
        pulseValue -= step;
        if (pulseValue <= 0.0f) {
            pulseValue = 0.0f;
            pulseRising = true;
        }
    }
    for (const FIGHT_NPC_INFO& hero : heroList) {
        // Owned heroes are skipped and keep the 255 set by pushNPC. For the others this replaces
        // the 140 they started with.
        if (hero.owned) continue;
        if (engine::Node* figure = strip->getChildByTag(hero.id))
            figure->setOpacity(static_cast<uint8_t>(pulseValue));
    }
}

// ---------------------------------------------------------------- buttons

void Scene_HuoBan::replaceScene(int id) {
    Tool::playSoundEffect("a_TouchButton");
    Tool::stopBackGroundMusic();
    // Leaves through the loading scene, which receives the target id.
    if (engine::Scene* next = Scene_Loading::scene(id, 0, 0)) engine::Director::getInstance()->replaceScene(next);
}

void Scene_HuoBan::toWorld(engine::Ref*) { replaceScene(SceneId::kWorld); }

void Scene_HuoBan::toSHJ(engine::Ref*) { replaceScene(SceneId::kCodex); }

void Scene_HuoBan::toBG(engine::Ref*) {
    if (bagPage) bagPage->showUI();
}

void Scene_HuoBan::toShowJiBan(engine::Ref*) {
    Tool::playSoundEffect("a_TouchButton");
    if (UI_JiBanDetails* bonds = UI_JiBanDetails::createProtocolUI()) addChild(bonds, kBondsZ);
}

// ---------------------------------------------------------------- touches and scrolling

void Scene_HuoBan::setDoorPressed(bool pressed) {
    doorPressed = pressed;
    if (door) door->getAnimation()->playWithIndex(pressed ? 1 : 0);
}

bool Scene_HuoBan::onTouchBegan(engine::Touch* touch, engine::Event*) {
    touchStart = touch->getLocation();
    if (dragNode) dragNode->handlePressLogic(touchStart);
    if (door) {
        // The test runs in strip coordinates, so it holds at any scroll position. The area is 170
        // wide, centred on the door, and reaches 200 up from its base: with the base at 190 it
        // covers heights 190 to 390.
        const engine::Vec2 p = strip->convertToNodeSpace(touchStart);
        const engine::Rect doorRect(door->getPositionX() - 85, door->getPositionY(), 170, 200);
        if (doorRect.containsPoint(p)) setDoorPressed(true);
    }
    // Claims the touch even when nothing was hit, because any touch may still become a drag or a
    // tap on a hero.
    return true;
}

void Scene_HuoBan::onTouchMoved(engine::Touch* touch, engine::Event*) {
    if (moved) return;
    const engine::Vec2 p = touch->getLocation();
    // Small shifts on both axes still count as a tap. Once either axis reaches the limit the touch
    // is a drag until it ends, even if the finger returns to its start.
    if (std::fabs(touchStart.x - p.x) < kDragDistance && std::fabs(touchStart.y - p.y) < kDragDistance) return;
    moved = true;
    if (doorPressed) setDoorPressed(false);
}

void Scene_HuoBan::onTouchEnded(engine::Touch* touch, engine::Event*) {
    const engine::Vec2 p = touch->getLocation();
    // One of three outcomes: a drag is handed to the drag node for its release, a held door opens
    // the summon dialog, and anything else is a tap. The tap cancels the press begun in
    // onTouchBegan so that it does not count as a drag.
    if (moved) {
        if (dragNode) dragNode->handleReleaseLogic(p);
    } else if (doorPressed) {
        setDoorPressed(false);
        toRandomUnlock();
    } else {
        if (dragNode) dragNode->revokePressLogic();
        tapHero(strip->convertToNodeSpace(p));
    }
    // Reset on each path, here and on cancel; otherwise the next touch would start out as a drag.
    moved = false;
}

void Scene_HuoBan::onTouchCancelled(engine::Touch*, engine::Event*) {
    // Undoes the press without acting on it: no dialog, no hero page and no release.
    if (doorPressed) setDoorPressed(false);
    if (dragNode) dragNode->revokePressLogic();
    moved = false;
}

void Scene_HuoBan::tapHero(const engine::Vec2& p) {
    for (const engine::RefPtr<engine::Node>& figure : heroFigures) {
        // A figure's position is the middle of its lower edge, so one at (400, 200) takes taps
        // from x 343 to 457 and y 200 to 330. Where areas overlap, the first in heroFigures wins,
        // whatever is drawn in front.
        const engine::Rect box(figure->getPositionX() - 57, figure->getPositionY(), 114, 130);
        if (!box.containsPoint(p)) continue;
        FIGHT_NPC_INFO* hero = findHero(figure->getTag());
        if (!hero) continue;
        // Remembered for updateNPC, which redraws this hero when its state changes.
        currentHeroId = hero->id;
        // With the switch on and no rating given yet, the unowned reward hero opens the rating box
        // instead of its page.
        if (userSetting.s_h_gn != 0 && hero->id == NPC_CHANGE_ID && !hero->owned && userSetting.pj_state == 0) {
            if (UI_MsgBox* box = UI_MsgBox::createMsgBox()) {
                box->initPJBox(1);
                addChild(box, kBoxZ);
            }
        } else if (proPage) {
            proPage->updatePro(hero, nullptr);
        }
        return;
    }
}

void Scene_HuoBan::scrollViewDidScroll(engine::ScrollView* view) {
    if (!view) return;
    const engine::Vec2 offset = view->getContentOffset();
    engine::Vec2 fixed = offset;
    // Keeps the strip covering the window. With a limit of -960, an offset of -1000 becomes -960
    // and one of 15 becomes 0. An offset already in range returns early, so setting the corrected
    // value does not lead to another correction.
    if (offset.x < minOffsetX) {
        fixed.x = minOffsetX;
    } else if (offset.x > 0 || offset.y > 0) {
        fixed = engine::Vec2(std::min(offset.x, 0.0f), std::min(offset.y, 0.0f));
    } else {
        return;
    }
    view->setContentOffset(fixed, false);
    // Stops the glide, which would otherwise keep pushing against the edge.
    if (dragNode) dragNode->stopAutoScrollChildren();
}

void Scene_HuoBan::scrollViewDidZoom(engine::ScrollView*) {}

void Scene_HuoBan::scrollViewMove(float dx, float dy) {
    if (!scrollView) return;
    // Adds the drag node's step without checking it; the limits are kept in scrollViewDidScroll.
    scrollView->setContentOffset(scrollView->getContentOffset() + engine::Vec2(dx, dy), false);
}

// ---------------------------------------------------------------- tutorial (trigger 2)

UI_Help* Scene_HuoBan::getHelpOverlay() {
    // Created at the first step to show and then reused. initHuoBan takes a non-null overlay as
    // the sign that the tutorial has opened, so it must not be created without a step.
    if (!tutorialLayer) {
        tutorialLayer = UI_Help::createHelp();
        if (tutorialLayer) addChild(tutorialLayer, UI_Help::LAYER_Z);
    }
    return tutorialLayer;
}

void Scene_HuoBan::checkHelp() {
    // The step is looked up before the overlay is requested, so with nothing to teach
    // tutorialLayer stays null and the entry notices can appear.
    USER_HELP_INFO* step = UI_Help::checkHelp(kHelpTrigger, this);
    if (!step) return;
    UI_Help* overlay = getHelpOverlay();
    if (!overlay) return;
    overlay->showHelp(step, kHelpTrigger, this, [this](bool shown) { updateHelpStateTouch(shown); });
}

void Scene_HuoBan::updateHelpStateTouch(bool shown) {
    helpShown = shown;
    // Both ways of moving the strip are locked while a step is shown, which keeps the door and the
    // heroes in place under the overlay.
    if (scrollView) scrollView->setTouchEnabled(!shown);
    if (dragNode) dragNode->isLock = shown;
}

// Null when the door's armature could not be created.
engine::Node* Scene_HuoBan::helpSummonGate() { return door; }

engine::Node* Scene_HuoBan::helpCloseButton() { return closeButton; }
