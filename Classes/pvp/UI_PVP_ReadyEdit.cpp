// The PVP lobby's formation editors: the edit bar, the switch between the
// attack and the defence formation behind the curtain, the site editor,
// the saving of a formation and the upload of the defence team (act 1039),
// and the fight start that builds both teams, their bonuses and the gates.
#include "pvp/UI_PVP_Ready.h"

#include <algorithm>
#include <climits>

#include "engine/ActionEase.h"
#include "engine/ActionTransform.h"
#include "engine/Armature.h"
#include "engine/ArmatureAnimation.h"
#include "engine/Menu.h"
#include "engine/MenuItemSprite.h"
#include "engine/Sprite.h"
#include "log/PlatformLog.h"

#include "copy/PickRules.h"
#include "data/GameGlobal.h"
#include "data/Game_Unpack.h"
#include "data/TeamDescription.h"
#include "fight/FighterCodes.h"
#include "net/NetActTable.h"
#include "pvp/FightDoor_PVP.h"
#include "pvp/FightNPC_PVP.h"
#include "pvp/FightPieces_PVP.h"
#include "pvp/UI_Loading_PVP.h"
#include "pvp/UI_PVP.h"
#include "pvp/UI_PVP_DownLayer.h"
#include "pvp/UI_PVP_TopLayer.h"
#include "scene/ScenePictures.h"
#include "tool/Tool.h"
#include "tool/UI_MsgBox.h"

namespace {

constexpr const char* kTag = "UI_PVP_Ready";
constexpr float kEditRowStep = 120.0f;

} // namespace

void UI_PVP_Ready::moveTo(engine::Node* node, float seconds, float x, float y) {
    if (!node) return;
    // A slide still running would keep writing the position and fight the new one, so it is
    // dropped first. This ends every other action on the node too.
    node->stopAllActions();
    node->runAction(engine::MoveTo::create(seconds, engine::Vec2(x, y)));
}

void UI_PVP_Ready::showSideArrow() {
    if (!sideArrow) return;
    sideArrow->setVisible(true);
    // Movement 0 belongs to the attack formation and 1 to the defence.
    sideArrow->getAnimation()->playWithIndex(attackMode ? 0 : 1);
}

void UI_PVP_Ready::hideSideArrow() {
    if (!sideArrow) return;
    sideArrow->setVisible(false);
    sideArrow->getAnimation()->stop();
}

void UI_PVP_Ready::pickOpening() { hideSideArrow(); }

void UI_PVP_Ready::pickClosed() { showSideArrow(); }

// ---- the edit bar and the two editors

void UI_PVP_Ready::initEditZR() {
    engine::Menu* menu = engine::Menu::create();
    menu->setPosition(engine::Vec2(0, 0));
    editBar->addChild(menu, 100);
    // Each row pairs a frame name with the method its button calls; the order is the order on
    // screen, from top to bottom.
    struct Row {
        const char* name;
        void (UI_PVP_Ready::*action)(engine::Ref*);
    };
    const Row rows[] = {{"pvp_xc_edit", &UI_PVP_Ready::toEditXC},
                        {"pvp_menu_edit_zr", &UI_PVP_Ready::touchEditChoRole},
                        {"pvp_menu_edit_site", &UI_PVP_Ready::touchEditSite},
                        {"pvp_menu_edit_ok", &UI_PVP_Ready::touchEidtOK}};
    // The four buttons stand 120 apart, at 165, 45, -75 and -195 from the screen's middle. A fifth
    // row would land at -315.
    float y = winSize.height / 2 + 165;
    for (const Row& row : rows) {
        // Copied out of the table because the button's callback outlives rows, which is gone when
        // this method returns.
        auto action = row.action;
        engine::MenuItemSprite* item = ScenePictures::button(row.name, std::string(row.name) + "_t",
                                                             [this, action](engine::Ref* b) { (this->*action)(b); });
        item->setPosition(engine::Vec2(winSize.width / 2 + 224, y));
        menu->addChild(item);
        y -= kEditRowStep;
    }
    // Parked off to the right until touchEditAtkZR() or atkZRLoadingToDefZR() brings it to x 0.
    editBar->setPosition(engine::Vec2(480, 0));
}

void UI_PVP_Ready::touchEditAtkZR(engine::Ref*) {
    Tool::playSoundEffect("a_UiTC");
    // The attack formation is already on the grid, so no curtain is needed: the edit bar slides in
    // while the menu drops by 100 and the info panel rises by 600.
    showSideArrow();
    moveTo(editBar, 0.2f, 0, 0);
    moveTo(menuLayer, 0.15f, 0, -100);
    moveTo(infoLayer, 0.2f, 0, 600);
}

void UI_PVP_Ready::touchEditDefZR(engine::Ref*) {
    Tool::playSoundEffect("a_TouchButton");
    // Movement 1 is played directly, as showSideArrow() would pick by attackMode, which still says
    // attack until the curtain has switched formations.
    if (sideArrow) {
        sideArrow->setVisible(true);
        sideArrow->getAnimation()->playWithIndex(1);
    }
    UI_PVP* screen = UI_PVP::getInstance();
    if (screen && screen->loadingLayer) screen->loadingLayer->loading(0);
}

void UI_PVP_Ready::placeModeFormation() {
    // Callers set attackMode first: updateMyDoorXC() at the end picks the beast by it.
    pushResCache();
    updateUserPower();
    showChoNPCTV(-1);
    // The tab that was current is handled first and tab 1 after it. choTabIdx may change only
    // then, because the first call still needs the old index.
    showChoNPCTVIdx(choTabIdx, false, false);
    showChoNPCTVIdx(1, false, true);
    choTabIdx = 1;
    choTabTouched = -1;
    checkShowBeginMenu();
    updateMyDoorXC(false);
}

void UI_PVP_Ready::atkZRLoadingToDefZR() {
    logButton->setVisible(true);
    logButton->setEnabled(true);
    // Behind the curtain the layers jump straight to their editing places. Their actions are
    // stopped first, or a slide in progress would move them away again.
    editBar->stopAllActions();
    editBar->setPosition(engine::Vec2(0, 0));
    menuLayer->stopAllActions();
    menuLayer->setPosition(engine::Vec2(0, -100));
    infoLayer->stopAllActions();
    infoLayer->setPosition(engine::Vec2(0, winSize.height));
    // Must come before placeModeFormation(), which reads the mode to choose what it shows.
    attackMode = false;
    placeModeFormation();
}

void UI_PVP_Ready::defZRLoadingToAtkZR() {
    logButton->setVisible(false);
    logButton->setEnabled(false);
    editBar->stopAllActions();
    // The reverse of atkZRLoadingToDefZR(): edit bar out, menu and info panel back at their
    // origin, and the log button gone.
    editBar->setPosition(engine::Vec2(winSize.width, 0));
    menuLayer->stopAllActions();
    menuLayer->setPosition(engine::Vec2(0, 0));
    infoLayer->stopAllActions();
    infoLayer->setPosition(engine::Vec2(0, 0));
    attackMode = true;
    placeModeFormation();
}

// ---- the site editor

void UI_PVP_Ready::initEditSiteLayer() {
    engine::Sprite* help = ScenePictures::frame("pvp_edit_site_help.png");
    const engine::Size hs = help->getContentSize();
    help->setPosition(engine::Vec2(winSize.width / 2 + hs.width / 2 + 55, winSize.height / 2 + 55));
    siteLayer->addChild(help);
    engine::Menu* menu = engine::Menu::create();
    menu->setPosition(engine::Vec2(0, 0));
    siteLayer->addChild(menu, 100);
    engine::MenuItemSprite* ok =
        ScenePictures::button("pvp_menu_edit_site_ok", "pvp_menu_edit_site_ok_t", [this](engine::Ref* b) { editSiteOK(b); });
    // The OK button hangs 100 below the help picture's lower edge and so follows its size and
    // place.
    ok->setPosition(help->getPosition() - engine::Vec2(0, hs.height / 2 + 100));
    menu->addChild(ok);
}

void UI_PVP_Ready::touchEditSite(engine::Ref*) {
    UI_PVP* screen = UI_PVP::getInstance();
    // A set siteTouchListener means the editor is open. A second press returns here instead of
    // adding a second listener that would handle each drag twice.
    if (!screen || siteTouchListener) return;
    Tool::playSoundEffect("a_UiTC");
    hideSideArrow();
    siteEditDone = false;
    moveTo(siteLayer, 0.2f, 0, 0);
    moveTo(editBar, 0.2f, 480, 0);
    // The handlers live on the battle screen, so they capture screen and not this. Ownership of
    // the listener stays with the lobby, which removes it on OK or in its destructor.
    siteTouchListener.reset(TouchListeners::add(
        screen, true, [screen](engine::Touch* t, engine::Event* e) { return screen->onTouchBegan_EditSite(t, e); },
        [screen](engine::Touch* t, engine::Event* e) { screen->onTouchMoved_EditSite(t, e); },
        [screen](engine::Touch* t, engine::Event* e) { screen->onTouchEnded_EditSite(t, e); },
        [screen](engine::Touch* t, engine::Event* e) { screen->onTouchCancelled_EditSite(t, e); }));
    // Cleared first so that only one editSiteThread runs, even if one is left from an earlier
    // edit.
    screen->unschedule("editSiteThread");
    screen->schedule([screen](float dt) { screen->editSiteThread(dt); }, "editSiteThread");
}

void UI_PVP_Ready::editSiteOK(engine::Ref*) {
    UI_PVP* screen = UI_PVP::getInstance();
    // Without an open editor there is nothing to confirm, so a repeated press on OK does nothing.
    if (!screen || !siteTouchListener) return;
    Tool::playSoundEffect("a_UiTC");
    moveTo(siteLayer, 0.15f, winSize.width, 0);
    TouchListeners::remove(siteTouchListener);
    if (screen->touchTS) screen->touchTS->removeNode(true);
    // Only announces the end. The edit bar stays away until siteEditEnded() is called, giving
    // heroes that are still moving time to reach their sites.
    siteEditDone = true;
    showSideArrow();
}

void UI_PVP_Ready::siteEditEnded() { moveTo(editBar, 0.15f, 0, 0); }

// ---- saving a formation

void UI_PVP_Ready::touchEidtOK(engine::Ref*) {
    UI_PVP* screen = UI_PVP::getInstance();
    if (!screen) return;
    // Only the defence is refused when empty; an empty attack formation may be saved.
    if (!attackMode && screen->myNPCList.empty()) {
        showEmptyDefence();
        return;
    }
    std::vector<PickRules::Seat> seats;
    // Each seat is the hero's id with the site it stands on now, so earlier drags in the site
    // editor are included.
    for (const auto& f : screen->myNPCList) seats.push_back({f->npcInfo.id, f->siteId});
    // The new list goes into a copy, and pvpSetting takes it over only after savePVPSetting()
    // succeeds. A failed save therefore leaves the formation in memory as it was.
    USER_PVP_SETTING next = pvpSetting;
    (attackMode ? next.pvp_atk_f_n_list : next.pvp_def_f_n_list) = PickRules::writeFormation(seats);
    if (Game_Unpack::savePVPSetting(next)) {
        // Only the two formation lists are taken over; one of them is unchanged, since a press
        // writes just the current mode's list.
        pvpSetting.pvp_atk_f_n_list = next.pvp_atk_f_n_list;
        pvpSetting.pvp_def_f_n_list = next.pvp_def_f_n_list;
    } else {
        PLOG_E(kTag, "the formation could not be saved");
    }
    hideSideArrow();
    if (!attackMode) {
        Tool::playSoundEffect("a_TouchButton");
        // The panels stay as they are for now: the reply to this upload calls
        // toNetTBDefZRCallBack(), which starts the curtain. The attack formation is not uploaded
        // here, so its panels slide back at once.
        sendDefenceTeam();
        return;
    }
    Tool::playSoundEffect("a_UiTC");
    moveTo(editBar, 0.2f, 480, 0);
    moveTo(menuLayer, 0.15f, 0, 0);
    moveTo(infoLayer, 0.2f, 0, 0);
}

void UI_PVP_Ready::sendDefenceTeam() {
    std::vector<TeamDescription::Placed> team;
    // The entries point into the fighters' own records, so the text must be built while the team
    // still exists. A missing team gives an empty list.
    if (const UI_PVP::Units* mine = UI_PVP::getMyNPC())
        for (const auto& f : *mine) team.push_back({&f->npcInfo, f->siteId});
    const std::string text = TeamDescription::ofPlaced(team);
    sendAct(NetAct::kPvpTeam, 0, text.c_str());
}

// An empty defence would hand other players a free win: it is not saved.
void UI_PVP_Ready::showEmptyDefence() {
    Tool::playSoundEffect("a_TouchButton");
    UI_MsgBox* box = UI_MsgBox::createMsgBox();
    if (!box) return;
    box->initShowContentNoEvent(Tool::getString("STR_PVP_DEF_TEAM_EMPTY"), engine::TextHAlignment::CENTER);
    addChild(box, kBoxZ);
}

void UI_PVP_Ready::toNetTBDefZRCallBack(void*) {
    UI_PVP* screen = UI_PVP::getInstance();
    // Reached only through the reply to the defence upload, so the lobby leaves the defence editor
    // after the server has answered.
    if (screen && screen->loadingLayer) screen->loadingLayer->loading(1);
}

// ---- the fight start

void UI_PVP_Ready::placeOpponentTeam() {
    UI_PVP* screen = UI_PVP::getInstance();
    for (const PVP_FIGHT_NPC_INFO& hero : screen->opponentInfo.cList) {
        FightSite_PVP* site = screen->getFightSite(hero.siteId + 100);
        // Heroes outside sites 0 to 8, or without a site on the grid, are skipped. Valid ones land
        // on 100 to 108.
        if (hero.siteId < 0 || hero.siteId > 8 || !site) continue;
        // A working copy, so that whatever the cache step writes into the record reaches the new
        // fighter but not opponentInfo.
        FIGHT_NPC_INFO record = hero;
        // The effect map is passed as a temporary copy, so the screen's own effResMap is not
        // changed by this call.
        Tool::initFightNPCResCache(&record, screen->armResMap, std::map<std::string, int>(screen->effResMap), true, 0,
                                   true, -1);
        FightNPC_PVP* f = FightNPC_PVP::createFightNPC(record, site->siteIdx, site->standPoint, FighterKind::kEnemy);
        if (!f) continue;
        if (f->hpBg) f->hpBg->setVisible(false);
        // The list's reference keeps the fighter for the team sums and bonuses; the layer's child
        // link is separate from it.
        screen->enNPCList.emplace_back(f);
        if (f->npcArmature) f->npcArmature->getAnimation()->play(ARMATURE_DAIJI);
        screen->fightLayer->addChild(f);
    }
}

void UI_PVP_Ready::initNPCXCEff(const std::vector<engine::RefPtr<FightNPC_PVP>>& fighters, int beastType,
                                float value) {
    // One beast raises one value on every fighter by adding to it, so a second call would stack:
    // type 4 with 0.1 adds 0.1 to each defRateA. An unknown type changes nothing.
    for (const auto& f : fighters) {
        switch (beastType) {
        case 0: f->apRateA += value; break;
        case 1:
            // The rate goes up before getMaxHP() is read, so the fighter starts with its HP and
            // its shown HP full at the raised maximum.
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
    // Side 1 is the player's and any other value the opponent's; the gate below is chosen by the
    // same rule.
    const UI_PVP::Units& team = side == 1 ? screen->myNPCList : screen->enNPCList;
    // Summed in long long, as a few large int values could overflow an int before the division.
    long long hp = 0, def = 0;
    for (const auto& f : team) {
        hp += f->getMaxHP();
        def += f->getDef();
    }
    FightDoor_PVP* gate = side == 1 ? screen->myDoor : screen->enDoor;
    if (!gate) return;
    // The gate gets a third of the team's HP and a quarter of its defence, rounded down: 10000 HP
    // and 1000 defence give 3333 and 250. An empty team gives 0 for both, and larger results stop
    // at INT_MAX.
    gate->showDoor(static_cast<int>(std::clamp<long long>(hp / 3, 0, INT_MAX)),
                   static_cast<int>(std::clamp<long long>(def / 4, 0, INT_MAX)));
    gate->updateXCArm(beastType, grade);
}

void UI_PVP_Ready::atkZRLoadingToFight() {
    UI_PVP* screen = UI_PVP::getInstance();
    if (!screen) return;
    // Holds the lobby until this method returns: removeFromParentAndCleanup() below may drop the
    // last other reference, and this would be destroyed while still running.
    engine::RefPtr<UI_PVP_Ready> keep(this);
    placeOpponentTeam();
    for (const auto& f : screen->myNPCList) {
        // The site from the formation becomes both the home and the order of the fighter for this
        // battle.
        f->homeSiteId = f->orderId = f->siteId;
        f->npcState = FighterState::kGoHome;
        f->isAtkBreak = true;
        // The team starts invisible and half a screen to the left, in the go-home state, so that
        // it can walk in to its sites.
        f->setOpa(0);
        f->setPosition(f->getPosition() - engine::Vec2(winSize.width / 2, 0));
    }
    // The player's grade is looked up and is 0 for a beast not owned; the opponent's grade comes
    // with its offer.
    const int pt = pvpSetting.exc, pg = ownedBeastGrade(pt);
    const int et = screen->opponentInfo.exc, eg = screen->opponentInfo.exc_pz;
    // Beast bonuses and fetters are applied to both teams before initDoorPro(), because the gates
    // are computed from the fighters' maximum HP and defence at that moment.
    initNPCXCEff(screen->myNPCList, pt, UI_PVP::getXCEff(pt, pg));
    initNPCXCEff(screen->enNPCList, et, UI_PVP::getXCEff(et, eg));
    initNPCFetters(screen->myNPCList);
    initNPCFetters(screen->enNPCList);
    initDoorPro(1, pt, pg);
    initDoorPro(0, et, eg);
    for (engine::Node* bar : {static_cast<engine::Node*>(screen->topLayer), static_cast<engine::Node*>(screen->downLayer)}) {
        if (bar) bar->runAction(engine::EaseExponentialOut::create(engine::MoveTo::create(1.5f, engine::Vec2(0, 0))));
    }
    Tool::playBackGroundMusic("fightBG");
    if (screen->topLayer) screen->topLayer->showTop(pvpPageInfo.name, screen->opponentInfo.name);
    if (screen->downLayer) screen->downLayer->initPlayer();
    // Scheduled on the screen and capturing only it, as the lobby is gone by the time this fires.
    screen->scheduleOnce([screen](float dt) { screen->editInFightThreadBegin(dt); }, 0.01f, "editInFightBegin");
    // Cleared before the removal so the screen does not keep a pointer to a lobby that is about to
    // be destroyed.
    screen->pvpReady = nullptr;
    removeFromParentAndCleanup(true);
}
