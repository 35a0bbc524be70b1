#include "pvp/UI_PVP_Ready.h"

#include <cstdio>
#include <sstream>

#include "engine/ActionEase.h"
#include "engine/ActionTransform.h"
#include "engine/Armature.h"
#include "engine/ArmatureAnimation.h"
#include "engine/AutoreleasePool.h"
#include "engine/Label.h"
#include "engine/Menu.h"
#include "engine/MenuItemSprite.h"
#include "engine/Sprite.h"

#include "data/GameGlobal.h"
#include "data/Game_Unpack.h"
#include "fight/FighterCodes.h"
#include "net/CurlHttp.h"
#include "net/NetActTable.h"
#include "pvp/FightDoor_PVP.h"
#include "pvp/FightNPC_PVP.h"
#include "pvp/FightSite_PVP.h"
#include "pvp/FightTouchTS_PVP.h"
#include "pvp/UI_Loading_PVP.h"
#include "pvp/UI_PVP.h"
#include "pvp/UI_PVP_DownLayer.h"
#include "pvp/UI_PVP_TopLayer.h"
#include "scene/ScenePictures.h"
#include "tool/Tool.h"
#include "tool/TouchListeners.h"

namespace {

constexpr int kTeamSize = 6;

FightNPC_PVP* makeFighter(UI_PVP* screen, FIGHT_NPC_INFO info, int site, int kind) {
    FightSite_PVP* s = screen->getFightSite(site);
    if (!s) return nullptr;
    Tool::initFightNPCResCache(&info, screen->armResMap, std::map<std::string, int>(screen->effResMap), true, 0, true,
                               0);
    FightNPC_PVP* f = FightNPC_PVP::createFightNPC(info, site, s->standPoint, kind);
    if (!f) return nullptr;
    if (f->hpBg) f->hpBg->setVisible(false);
    screen->fightLayer->addChild(f);
    (kind == FighterKind::kEnemy ? screen->enNPCList : screen->myNPCList).emplace_back(f);
    return f;
}

std::vector<FightNPC_PVP*> raw(const UI_PVP::Units& team) {
    std::vector<FightNPC_PVP*> out;
    for (const auto& f : team) out.push_back(f.get());
    return out;
}

}  // namespace

UI_PVP_Ready* UI_PVP_Ready::createPVPReady() {
    return engine::createWith<UI_PVP_Ready>([](UI_PVP_Ready& r) { return r.initReady(); });
}

bool UI_PVP_Ready::initReady() {
    if (!Layer::init()) return false;
    UI_PVP* screen = UI_PVP::getInstance();
    if (!screen) return false;
    winSize = screen->winSize;
    refUserNetListener =
        CurlHttp::addEventListener(NetAct::kPvpOpponents, [this](const NetPayload&) { toNetRefDefUserCallBack(nullptr); });
    menu = engine::Menu::create();
    menu->setPosition(engine::Vec2(0, 0));
    addChild(menu, 100);
    struct Button {
        const char* name;
        engine::Vec2 at;
        int tag;
        void (UI_PVP_Ready::*action)(engine::Ref*);
    } buttons[] = {{"pvp_menu_tz", {winSize.width / 2 + 250, winSize.height / 2 + 190}, 0, &UI_PVP_Ready::toFight},
                   {"pvp_menu_ref_user", {winSize.width / 2 + 392, winSize.height / 2 + 190}, 0,
                    &UI_PVP_Ready::refDefUserList},
                   {"pvp_menu_edit_site", {winSize.width / 2 + 224, winSize.height / 2 - 75}, 0,
                    &UI_PVP_Ready::touchEditSite},
                   {"pvp_menu_edit_site_ok", {winSize.width / 2 + 224, winSize.height / 2 - 195}, 0,
                    &UI_PVP_Ready::editSiteOK}};
    for (const Button& b : buttons) {
        auto action = b.action;
        engine::MenuItemSprite* item =
            ScenePictures::button(b.name, std::string(b.name) + "_t", [this, action](engine::Ref* s) { (this->*action)(s); });
        if (!item) continue;
        item->setPosition(b.at);
        item->setTag(b.tag);
        menu->addChild(item);
    }
    fightsLabel = Tool::getTxtLable("", 30, engine::Color3B(255, 231, 133), engine::TextHAlignment::CENTER,
                                    engine::TextVAlignment::CENTER);
    if (fightsLabel) {
        fightsLabel->setPosition(engine::Vec2(winSize.width / 2 + 320, winSize.height / 2 + 250));
        addChild(fightsLabel, 11);
    }
    updateFights();
    showPVPDefUser();
    placeAttackFormation();
    return true;
}

void UI_PVP_Ready::toNetRefDefUserCallBack(void*) { showPVPDefUser(); }

void UI_PVP_Ready::showPVPDefUser() {
    for (engine::Label* label : userLabels) label->removeFromParentAndCleanup(true);
    userLabels.clear();
    for (size_t i = 0; i < pvpPageInfo.userList.size() && i < 3; ++i) {
        engine::Label* label = Tool::getTxtLable(pvpPageInfo.userList[i].name, 24, engine::Color3B(255, 250, 210),
                                                 engine::TextHAlignment::LEFT, engine::TextVAlignment::CENTER);
        if (!label) continue;
        label->setName("pvp_user_" + std::to_string(i));
        label->setAnchorPoint(engine::Vec2(0, 0.5f));
        label->setPosition(engine::Vec2(winSize.width / 2 + 40, winSize.height / 2 + 140 - 40.0f * i));
        addChild(label, 11);
        userLabels.push_back(label);
    }
}

UI_PVP_Ready::~UI_PVP_Ready() {
    CurlHttp::removeEventListener(NetAct::kPvpOpponents, refUserNetListener);
    TouchListeners::remove(blackTouchListener);
}

void UI_PVP_Ready::updateFights() {
    if (fightsLabel) fightsLabel->setString(std::to_string(pvpSetting.num));
}

std::vector<std::pair<int, int>> UI_PVP_Ready::readSiteList(const std::string& text) {
    std::vector<std::pair<int, int>> list;
    std::istringstream in(text);
    for (std::string entry; std::getline(in, entry, '|') && static_cast<int>(list.size()) < kTeamSize;) {
        int id = 0, site = 0;
        char tail = 0;
        if (std::sscanf(entry.c_str(), "%d,%d%c", &id, &site, &tail) == 2) list.emplace_back(id, site);
    }
    return list;
}

bool UI_PVP_Ready::placeHeroes(const std::vector<std::pair<int, int>>& list) {
    UI_PVP* screen = UI_PVP::getInstance();
    bool placed = false;
    std::vector<int> taken;
    for (const auto& entry : list) {
        if (entry.second < 0 || entry.second > 8 ||
            std::find(taken.begin(), taken.end(), entry.second) != taken.end())
            continue;
        for (const FIGHT_NPC_INFO& hero : screen->myNPCInfoList) {
            if (hero.id != entry.first) continue;
            if (makeFighter(screen, hero, entry.second, -1)) {
                placed = true;
                taken.push_back(entry.second);
            }
            break;
        }
    }
    return placed;
}

void UI_PVP_Ready::placeAttackFormation() {
    UI_PVP* screen = UI_PVP::getInstance();
    if (!screen || !screen->myNPCList.empty()) return;
    if (placeHeroes(readSiteList(pvpSetting.pvp_atk_f_n_list))) return;
    if (placeHeroes(readSiteList(userSetting.f_n_list))) return;
    std::vector<std::pair<int, int>> first;
    for (const FIGHT_NPC_INFO& hero : screen->myNPCInfoList) {
        if (static_cast<int>(first.size()) == kTeamSize) break;
        first.emplace_back(hero.id, static_cast<int>(first.size()));
    }
    placeHeroes(first);
}

// ---- opponents and the challenge

void UI_PVP_Ready::refDefUserList(engine::Ref*) {
    Tool::playSoundEffect("a_TouchButton");
    UI_PVP* screen = UI_PVP::getInstance();
    if (screen && screen->curlHttp) screen->curlHttp->sendData(NetAct::kPvpOpponents, NetMode::kModal);
}

void UI_PVP_Ready::toFight(engine::Ref* button) {
    UI_PVP* screen = UI_PVP::getInstance();
    if (!screen) return;
    Tool::playSoundEffect("a_TouchButton");
    // The last fight's outcome goes first: no new challenge before.
    if (UI_PVP::hasPendingResult()) {
        screen->sendPendingResult();
        return;
    }
    const int row = button ? static_cast<engine::Node*>(button)->getTag() : 0;
    if (row < 0 || row >= static_cast<int>(pvpPageInfo.userList.size())) return;
    if (pvpSetting.num <= 0) return;
    screen->opponentInfo = pvpPageInfo.userList[row];
    screen->opponentIdx = row;
    screen->rankGain = pvpPageInfo.rank - screen->opponentInfo.pm;
    if (screen->loadingLayer) screen->loadingLayer->loading(2);
}

void UI_PVP_Ready::placeOpponents() {
    UI_PVP* screen = UI_PVP::getInstance();
    for (const PVP_FIGHT_NPC_INFO& hero : screen->opponentInfo.cList) {
        const int site = hero.siteId + 100;
        if (hero.siteId < 0 || hero.siteId > 8) continue;
        FightNPC_PVP* f = makeFighter(screen, hero, site, FighterKind::kEnemy);
        if (f && f->npcArmature) f->npcArmature->getAnimation()->play(ARMATURE_DAIJI);
    }
}

void UI_PVP_Ready::initNPCXCEff(std::vector<FightNPC_PVP*> team, int beastType, float value) {
    for (FightNPC_PVP* f : team) {
        switch (beastType) {
        case 0: f->apRateA += value; break;
        case 1:
            f->hpRateA += value;
            f->npcInfo.hp = f->showHP = f->getMaxHP();
            break;
        case 2: f->txRateA += value; break;
        case 3: f->beastBJ += value; break;
        case 4: f->defRateA += value; break;
        case 5: f->beastDodge += value; break;
        default: break;
        }
    }
}

void UI_PVP_Ready::initDoorPro(int side, int beastType, int grade) {
    UI_PVP* screen = UI_PVP::getInstance();
    const UI_PVP::Units& team = side == 1 ? screen->myNPCList : screen->enNPCList;
    int hp = 0, def = 0;
    for (const auto& f : team) {
        hp += f->getMaxHP();
        def += f->getDef();
    }
    FightDoor_PVP* gate = side == 1 ? screen->myDoor : screen->enDoor;
    if (!gate) return;
    gate->showDoor(hp / 3, def / 4);
    gate->updateXCArm(beastType, grade);
}

void UI_PVP_Ready::atkZRLoadingToFight() {
    UI_PVP* screen = UI_PVP::getInstance();
    if (!screen) return;
    engine::RefPtr<UI_PVP_Ready> keep(this);
    placeOpponents();
    for (const auto& f : screen->myNPCList) {
        f->homeSiteId = f->orderId = f->siteId;
        f->npcState = FighterState::kGoHome;
        f->isAtkBreak = true;
        f->setOpa(0);
        f->setPosition(f->getPosition() - engine::Vec2(winSize.width / 2, 0));
    }
    const int pt = pvpSetting.exc;
    int pg = 0;
    for (const PVP_XC_INFO& beast : pvpPageInfo.xcList) {
        if (beast.ot == pt) pg = beast.pz;
    }
    const int et = screen->opponentInfo.exc, eg = screen->opponentInfo.exc_pz;
    initNPCXCEff(raw(screen->myNPCList), pt, UI_PVP::getXCEff(pt, pg));
    initNPCXCEff(raw(screen->enNPCList), et, UI_PVP::getXCEff(et, eg));
    initDoorPro(1, pt, pg);
    initDoorPro(0, et, eg);
    for (engine::Node* bar : {static_cast<engine::Node*>(screen->topLayer), static_cast<engine::Node*>(screen->downLayer)}) {
        if (bar) bar->runAction(engine::EaseExponentialOut::create(engine::MoveTo::create(1.5f, engine::Vec2(0, 0))));
    }
    Tool::playBackGroundMusic("fightBG");
    if (screen->topLayer) screen->topLayer->showTop(pvpPageInfo.name, screen->opponentInfo.name);
    if (screen->downLayer) screen->downLayer->initPlayer();
    screen->scheduleOnce([screen](float dt) { screen->editInFightThreadBegin(dt); }, 0.01f, "editInFightBegin");
    screen->pvpReady = nullptr;
    removeFromParentAndCleanup(true);
}

// ---- the site editor

void UI_PVP_Ready::touchEditSite(engine::Ref*) {
    UI_PVP* screen = UI_PVP::getInstance();
    if (!screen || blackTouchListener) return;
    Tool::playSoundEffect("a_UiTC");
    siteEditDone = false;
    blackTouchListener.reset(TouchListeners::add(
        screen, true, [screen](engine::Touch* t, engine::Event* e) { return screen->onTouchBegan_EditSite(t, e); },
        [screen](engine::Touch* t, engine::Event* e) { screen->onTouchMoved_EditSite(t, e); },
        [screen](engine::Touch* t, engine::Event* e) { screen->onTouchEnded_EditSite(t, e); },
        [screen](engine::Touch* t, engine::Event* e) { screen->onTouchCancelled_EditSite(t, e); }));
    screen->schedule([screen](float dt) { screen->editSiteThread(dt); }, "editSiteThread");
}

void UI_PVP_Ready::editSiteOK(engine::Ref*) {
    UI_PVP* screen = UI_PVP::getInstance();
    if (!screen || !blackTouchListener) return;
    Tool::playSoundEffect("a_UiTC");
    TouchListeners::remove(blackTouchListener);
    if (screen->touchTS) screen->touchTS->removeNode(true);
    siteEditDone = true;
}

void UI_PVP_Ready::siteEditEnded() {}
