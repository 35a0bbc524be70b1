#include "endless/UI_WJ_Ready.h"

#include <cstdlib>
#include <set>

#include "engine/ActionInstant.h"
#include "engine/ActionInterval.h"
#include "engine/ActionTint.h"
#include "engine/Armature.h"
#include "engine/ArmatureAnimation.h"
#include "engine/AutoreleasePool.h"
#include "engine/Label.h"
#include "engine/Layer.h"
#include "engine/Menu.h"
#include "engine/MenuItemSprite.h"
#include "engine/Sequence.h"
#include "engine/Sprite.h"
#include "log/PlatformLog.h"

#include "copy/PickRules.h"
#include "data/GameGlobal.h"
#include "data/Game_Unpack.h"
#include "endless/FightNPC_WJ.h"
#include "endless/FightSite_WJ.h"
#include "endless/UI_Loading_WJ.h"
#include "endless/UI_WJ.h"
#include "tool/Tool.h"
#include "tool/UI_MsgBox.h"

namespace {

const char* kTag = "UI_WJ_Ready";

engine::Label* figureLabel(int value, float size, const engine::Color3B& colour) {
    engine::Label* label = Tool::getTxtLable(std::to_string(value), size, colour, engine::TextHAlignment::LEFT,
                                             engine::TextVAlignment::CENTER);
    if (label) label->setAnchorPoint(engine::Vec2(0.0f, 0.5f));
    return label;
}

// A button of two pictures named for scripts by its picture; null without them.
engine::MenuItemSprite* button(engine::Menu* menu, const char* picture, const std::function<void(engine::Ref*)>& action) {
    engine::Sprite* normal = Tool::getPNG(picture);
    engine::Sprite* pressed = Tool::getPNG(std::string(picture) + "_t");
    if (!normal || !pressed) return nullptr;
    engine::MenuItemSprite* item = engine::MenuItemSprite::create(normal, pressed, action);
    item->setName(picture);
    menu->addChild(item);
    return item;
}

void showButton(engine::MenuItemSprite* item, bool shown) {
    if (!item) return;
    item->setVisible(shown);
    item->setEnabled(shown);
}

void placeOn(engine::Node* node, const engine::Vec2& at) {
    if (node) node->setPosition(at);
}

int teamLimit() { return userSetting.u_in_f_n != 0 ? MAX_IN_FIGHT_NPC_NUM : MAX_IN_FIGHT_NPC_NUM - 1; }

// One pass of the stored team over the field; the number of heroes placed.
int placeTeam(UI_WJ* screen, const std::string& team) {
    std::vector<std::string> entries;
    Tool::split(team, "|", &entries);
    std::set<int> heroes;
    std::set<int> sites;
    int placed = 0;
    int skipped = 0;
    std::map<std::string, int> sounds = screen->effResMap;
    for (size_t i = 0; i < entries.size() && i < static_cast<size_t>(MAX_IN_FIGHT_NPC_NUM + 1); ++i) {
        std::vector<std::string> parts;
        Tool::split(entries[i], ",", &parts);
        if (parts.size() < 2) continue;
        const int npcId = std::atoi(parts[0].c_str());
        const int site = std::atoi(parts[1].c_str());
        FightSite_WJ* fightSite = screen->getFightSite(site);
        for (FIGHT_NPC_INFO& hero : screen->myNPCInfoList) {
            if (hero.id != npcId || !fightSite) continue;
            // One fighter per hero and per site, at most the team's size.
            if (heroes.count(npcId) || sites.count(site) || placed >= teamLimit()) {
                ++skipped;
                continue;
            }
            Tool::initFightNPCResCache(&hero, screen->armResMap, sounds, true, 0, true, -1);
            FightNPC_WJ* unit = FightNPC_WJ::createFightNPC(hero, site, fightSite->standPoint, -1);
            if (!unit) continue;
            if (unit->hpBg) unit->hpBg->setVisible(false);
            screen->myNPCList.emplace_back(unit);
            if (unit->npcArmature) unit->npcArmature->getAnimation()->play(ARMATURE_DAIJI);
            screen->fightLayer->addChild(unit);
            heroes.insert(npcId);
            sites.insert(site);
            ++placed;
        }
    }
    if (skipped > 0) PLOG_W(kTag, "stored team: %d entries name a hero or a site twice or pass the team's size", skipped);
    return placed;
}

} // namespace

UI_WJ_Ready* UI_WJ_Ready::createWJReady() {
    return engine::createWith<UI_WJ_Ready>([](UI_WJ_Ready& lobby) { return lobby.initWJReady(); });
}

UI_WJ_Ready::~UI_WJ_Ready() = default;

bool UI_WJ_Ready::initWJReady() {
    if (!engine::Layer::init() || !initFrame([] { return static_cast<LobbyScreen*>(UI_WJ::getInstance()); }))
        return false;
    infoLayer = engine::Layer::create();
    addChild(infoLayer, kInfoZ);
    pushResCache();
    initTopLayer();
    initWJInfoLayer();
    engine::Menu* empty = engine::Menu::create();
    empty->setPosition(engine::Vec2(0.0f, 0.0f));
    addChild(empty, 100);
    scheduleLobbyMusic();
    return true;
}

void UI_WJ_Ready::initWJInfoLayer() {
    const float w = winSize.width;
    const float h = winSize.height;
    engine::Menu* menu = engine::Menu::create();
    menu->setPosition(engine::Vec2(0.0f, 0.0f));
    infoLayer->addChild(menu, kMenuZ);
    worldMenu = button(menu, "menu_close", [this](engine::Ref* b) { toWorld(b); });
    if (worldMenu) {
        const engine::Size s = worldMenu->getContentSize();
        worldMenu->setPosition(engine::Vec2(w - 5 - s.width / 2, h - 5 - s.height / 2));
    }
    phbMenu = button(menu, "wj_phb_menu", [this](engine::Ref* b) { toShowPHB(b); });
    placeOn(phbMenu, engine::Vec2(w / 2 + 250, h / 2 + 270));
    const engine::Vec2 panel(w / 2 + 250, h / 2 - 25);
    infoBg = Tool::getPNG("wj_p_bg");
    if (infoBg) {
        infoBg->setPosition(panel);
        infoLayer->addChild(infoBg, 10);
    }
    infoFlash = Tool::getPNG("wj_p_bg1");
    if (infoFlash) {
        infoFlash->setPosition(panel);
        infoFlash->setScale(4.0f);
        infoFlash->setVisible(false);
        infoLayer->addChild(infoFlash, 2000);
    }
    pmLabel = figureLabel(wjPageInfo.rank, 35, engine::Color3B(255, 255, 255));
    if (pmLabel) {
        pmLabel->setPosition(panel + engine::Vec2(15, 190));
        infoLayer->addChild(pmLabel, 11);
    }
    if (engine::MenuItemSprite* help = button(menu, "a_menu_shelp", [this](engine::Ref* b) { toHelp(b); })) {
        help->setScale(0.8f);
        help->setPosition(panel + engine::Vec2(-128, -198));
    }
    addNumMenu = button(menu, "a_menu_add_pnum", [this](engine::Ref* b) { toAddWJNum(b); });
    if (addNumMenu) {
        addNumMenu->setScale(0.8f);
        addNumMenu->setPosition(panel + engine::Vec2(128, -198));
    }
    addNumLock = Tool::getPNG("a_menu_add_pnum_lock");
    if (addNumLock) {
        addNumLock->setScale(0.8f);
        addNumLock->setPosition(panel + engine::Vec2(128, -198));
        infoLayer->addChild(addNumLock, 11);
    }
    numLabel = Tool::getTxtLableNoShaDow(std::to_string(userWuJinInfo.num), 30, engine::Color3B(255, 231, 133),
                                         engine::TextHAlignment::LEFT, engine::TextVAlignment::CENTER);
    if (numLabel) {
        numLabel->enableOutline(engine::Color4B(255, 0, 0, 255), 2);
        numLabel->setPosition(panel + engine::Vec2(54, -198));
        infoLayer->addChild(numLabel, 11);
    }
    dmaxFenLabel = figureLabel(userWuJinInfo.dmax_fen, 22, engine::Color3B(245, 233, 197));
    if (dmaxFenLabel) {
        dmaxFenLabel->setPosition(panel + engine::Vec2(33, 132.5f));
        infoLayer->addChild(dmaxFenLabel, 11);
    }
    lkksMenu = button(menu, "wj_menu_lkks", [this](engine::Ref* b) { touchLKKS(b); });
    placeOn(lkksMenu, panel + engine::Vec2(2, -87));
    cxksMenu = button(menu, "wj_menu_cxks", [this](engine::Ref* b) { touchCXKS(b); });
    placeOn(cxksMenu, panel + engine::Vec2(2, 50));
    jxzdMenu = button(menu, "wj_menu_jxzd", [this](engine::Ref* b) { touchJXZD(b); });
    placeOn(jxzdMenu, panel + engine::Vec2(2, -87));
    pNumPlate = Tool::getPNG("wj_p_bo");
    if (pNumPlate) {
        const float below = jxzdMenu ? jxzdMenu->getContentSize().height / 2 : 0.0f;
        pNumPlate->setPosition(panel + engine::Vec2(2, -87 + below + pNumPlate->getContentSize().height / 2 + 2.4f));
        infoLayer->addChild(pNumPlate, 12);
    }
    pNumLabel = figureLabel(userWuJinInfo.p_num, 22, engine::Color3B(245, 233, 197));
    if (pNumLabel) {
        pNumLabel->setPosition((pNumPlate ? pNumPlate->getPosition() : panel) + engine::Vec2(42, -4.5f));
        infoLayer->addChild(pNumLabel, 13);
    }
    bindFightWidgets(numLabel, addNumLock, addNumMenu);
    showFightsState();
    checkZDMenu();
}

// With runs left the add button gives way to its lock.
void UI_WJ_Ready::showFightsState() {
    const bool left = userWuJinInfo.num > 0;
    showButton(addNumMenu, !left);
    if (addNumLock) addNumLock->setVisible(left);
}

void UI_WJ_Ready::refreshDayFigures() {
    if (dmaxFenLabel) dmaxFenLabel->setString(std::to_string(userWuJinInfo.dmax_fen));
    if (numLabel) numLabel->setString(std::to_string(userWuJinInfo.num));
    if (userWuJinInfo.num > 0) showFightsState();
}

void UI_WJ_Ready::checkZDMenu() {
    const bool running = userWuJinInfo.p_num > 0;
    showButton(lkksMenu, !running);
    showButton(cxksMenu, running);
    showButton(jxzdMenu, running);
    if (pNumPlate) pNumPlate->setVisible(running);
    if (pNumLabel) {
        pNumLabel->setVisible(running);
        pNumLabel->setString(std::to_string(userWuJinInfo.p_num));
    }
}

bool UI_WJ_Ready::sendsPendingFight() {
    UI_WJ* screen = UI_WJ::getInstance();
    if (!screen || !screen->hasPendingFight()) return false;
    screen->sendPendingFight();
    return true;
}

void UI_WJ_Ready::touchLKKS(engine::Ref*) {
    Tool::playSoundEffect("a_TouchButton");
    if (sendsPendingFight()) return;
    if (userWuJinInfo.num <= 0) {
        addTSFightNumNoFull();
        return;
    }
    UI_WJ* screen = UI_WJ::getInstance();
    if (!screen || !screen->loadingLayer) return;
    Tool::stopBackGroundMusic();
    screen->loadingLayer->loading(0);
}

void UI_WJ_Ready::touchJXZD(engine::Ref*) {
    Tool::playSoundEffect("a_TouchButton");
    if (sendsPendingFight()) return;
    UI_WJ* screen = UI_WJ::getInstance();
    if (!screen || !screen->loadingLayer) return;
    Tool::stopBackGroundMusic();
    screen->loadingLayer->loading(1);
}

void UI_WJ_Ready::touchCXKS(engine::Ref*) {
    Tool::playSoundEffect("a_TouchButton");
    if (sendsPendingFight()) return;
    UI_MsgBox* box = UI_MsgBox::createMsgBox();
    if (!box) return;
    box->initShowContentUseEvent(
        Tool::getStringFormat("STR_WJ_TS_RESERT_BEGIN_GAME", {userWuJinInfo.p_num, "\n", "\n"}),
        [this](void* p) { return submitCXKS(p); }, engine::TextHAlignment::CENTER);
    addChild(box, kBoxZ);
}

bool UI_WJ_Ready::submitCXKS(void*) {
    USER_WUJIN_INFO w = userWuJinInfo;
    w.p_num = w.p_fen = 0;
    w.plist.clear();
    if (!Game_Unpack::saveUserWuJin(w)) return true;
    userWuJinInfo = w;
    checkZDMenu();
    if (infoFlash) {
        infoFlash->stopAllActions();
        infoFlash->setVisible(true);
        infoFlash->setOpacity(255);
        infoFlash->runAction(engine::Sequence::create(
            engine::FadeOut::create(1.0f), engine::CallFuncN::create([this](engine::Node* n) { displaySBG(n); }),
            nullptr));
    }
    return true;
}

void UI_WJ_Ready::displaySBG(engine::Node* flash) {
    if (!flash) return;
    flash->setVisible(false);
    flash->setOpacity(255);
}

void UI_WJ_Ready::toAddWJNum(engine::Ref*) { addTSFightNumNoFull(); }

void UI_WJ_Ready::loadingToFight(int mode) {
    UI_WJ* screen = UI_WJ::getInstance();
    if (!screen) return;
    engine::RefPtr<UI_WJ_Ready> keep(this);
    if (mode == 0) {
        userWuJinInfo.p_fen = 0;
        userWuJinInfo.num -= 1;
        // One write: the run spent and its first phases.
        screen->randomCKPList();
    } else {
        screen->loadCKPList();
    }
    screen->initCKPList();
    screen->fightInitUI();
    if (screen->wjReady == this) screen->wjReady = nullptr;
    removeFromParentAndCleanup(true);
}

// ---- the lineup

void UI_WJ_Ready::pushResCache() {
    UI_WJ* screen = UI_WJ::getInstance();
    if (!screen) return;
    for (EndlessField::Units* list : {&screen->myNPCList, &screen->enNPCList}) {
        const EndlessField::Units units = *list;
        for (const auto& unit : units) unit->removeNPCInfo(true, true);
        list->clear();
    }
    setLastJoinNPC();
    resertResCache();
}

void UI_WJ_Ready::setLastJoinNPC() {
    UI_WJ* screen = UI_WJ::getInstance();
    if (!screen) return;
    if (placeTeam(screen, userWuJinInfo.f_n_list) > 0) return;
    if (userSetting.f_n_list.size() < 2) {
        userSetting.f_n_list = "3,5";
        Game_Unpack::tbUserSetting();
    }
    userWuJinInfo.f_n_list = userSetting.f_n_list;
    Game_Unpack::tbUserWuJin();
    placeTeam(screen, userWuJinInfo.f_n_list);
}

void UI_WJ_Ready::resertResCache() {
    UI_WJ* screen = UI_WJ::getInstance();
    if (!screen) return;
    std::map<std::string, int> keepXml;
    std::map<std::string, int> keepSounds;
    for (const auto& unit : screen->myNPCList) {
        Tool::initFightNPCResCache(&unit->npcInfo, keepXml, std::map<std::string, int>(keepSounds), false, 0, true, -1);
    }
    Tool::removeMainCacheOfNoUse(screen->armResMap, screen->effResMap, keepXml, keepSounds, 0, 0);
}

void UI_WJ_Ready::initNPCFetters(EndlessField::Units& units) {
    std::vector<int> present;
    for (const auto& unit : units) present.push_back(unit->npcInfo.id);
    for (int id : PickRules::activeBonds(npcFetterList, present)) {
        const NPC_FETTERS_INFO* bond = Game_Unpack::getNPCFetter(id);
        if (!bond) continue;
        for (int member : {bond->nid_1, bond->nid_2, bond->nid_3, bond->nid_4, bond->nid_5, bond->nid_6})
            addFettersPro(units, member, bond);
    }
}

void UI_WJ_Ready::addFettersPro(EndlessField::Units& units, int npcId, const NPC_FETTERS_INFO* bond) {
    if (npcId <= 0 || !bond) return;
    for (const auto& unit : units) {
        if (unit->npcInfo.id != npcId) continue;
        unit->hpRateB += bond->b_hp;
        unit->apRateB += bond->b_ap;
        unit->defRateB += bond->b_def;
        unit->gsRateB += bond->b_gs;
        unit->txRateB += bond->b_tx;
        unit->spRateB += bond->b_sp;
        unit->npcInfo.hp = unit->getMaxHP();
        unit->showHP = unit->npcInfo.hp;
        return;
    }
}
