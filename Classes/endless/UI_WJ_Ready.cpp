/*
 * Builds the lobby of the endless mode and leads from it into a fight. The panel shows the figures
 * of userWuJinInfo, whose p_num decides whether the buttons offer a new run or the running one. A
 * run button first checks for an earlier result still waiting, then starts the curtain;
 * loadingToFight later spends the run if it is new, prepares the phases, builds the battle and
 * removes the lobby. The offer of the fifth hero slot runs beside this, from a message box through
 * the purchase to an animation that changes the shown count.
 */
#include "endless/UI_WJ_Ready.h"

#include "engine/ActionInstant.h"
#include "engine/ActionInterval.h"
#include "engine/ActionTint.h"
#include "engine/Armature.h"
#include "engine/ArmatureAnimation.h"
#include "engine/AutoreleasePool.h"
#include "engine/EventDispatcher.h"
#include "engine/Label.h"
#include "engine/Layer.h"
#include "engine/Menu.h"
#include "engine/MenuItemSprite.h"
#include "engine/Sequence.h"
#include "engine/Sprite.h"
#include "log/PlatformLog.h"

#include "data/GameGlobal.h"
#include "data/Game_Unpack.h"
#include "endless/EndlessRun.h"
#include "endless/ModeOutcome.h"
#include "endless/FightNPC_WJ.h"
#include "endless/UI_Loading_WJ.h"
#include "endless/UI_WJ.h"
#include "scene/ScenePictures.h"
#include "tool/Tool.h"
#include "tool/UI_MsgBox.h"
#include "tool/UI_TV.h"

namespace {

const char* kTag = "UI_WJ_Ready";

engine::Label* figureLabel(int value, float size, const engine::Color3B& colour) {
    engine::Label* label = Tool::getTxtLable(std::to_string(value), size, colour, engine::TextHAlignment::LEFT,
                                             engine::TextVAlignment::CENTER);
    // The anchor is the middle of the left edge, so a number that gains digits grows to the right
    // and keeps its start.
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

// Visible and enabled change together because buttons share places on the panel, and the hidden
// one must not take the press.
void showButton(engine::MenuItemSprite* item, bool shown) {
    if (!item) return;
    item->setVisible(shown);
    item->setEnabled(shown);
}

void placeOn(engine::Node* node, const engine::Vec2& at) {
    if (node) node->setPosition(at);
}

} // namespace

UI_WJ_Ready* UI_WJ_Ready::createWJReady() {
    return engine::createWith<UI_WJ_Ready>([](UI_WJ_Ready& lobby) { return lobby.initWJReady(); });
}

UI_WJ_Ready::~UI_WJ_Ready() = default;

bool UI_WJ_Ready::initWJReady() {
    if (!engine::Layer::init() || !initFrame([] { return static_cast<LobbyScreen*>(UI_WJ::getInstance()); }))
        return false;
    // infoLayer has to exist before initWJInfoLayer, which adds its menu and pictures to it.
    infoLayer = engine::Layer::create();
    addChild(infoLayer, kInfoZ);
    pushResCache();
    initTopLayer();
    initWJInfoLayer();
    initChoNPCLayer();
    // Comes after the hero layer because it reads inNumLabel and adds its animation to choLayer.
    initUlFive();
    engine::Menu* empty = engine::Menu::create();
    empty->setPosition(engine::Vec2(0.0f, 0.0f));
    addChild(empty, 100);
    scheduleLobbyMusic();
    return true;
}

// Each picture, button or label may be missing; its member then stays null and the later updates
// pass over it. Most places are offsets from panel, the centre of the info board.
void UI_WJ_Ready::initWJInfoLayer() {
    const float w = winSize.width;
    const float h = winSize.height;
    engine::Menu* menu = engine::Menu::create();
    menu->setPosition(engine::Vec2(0.0f, 0.0f));
    infoLayer->addChild(menu, kMenuZ);
    worldMenu = button(menu, "menu_close", [this](engine::Ref* b) { toWorld(b); });
    if (worldMenu) {
        const engine::Size s = worldMenu->getContentSize();
        // Keeps the button 5 units from the top and right edges: a 60 by 60 button on a 960 by 640
        // screen has its centre at (925, 605).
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
        // Stays hidden until submitCXKS plays it after a run has been given up.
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
        // The lock lies exactly where the add button is, and showFightsState decides which of the
        // two is seen.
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
    // These four buttons share two places: bjrwMenu with cxksMenu above, lkksMenu with jxzdMenu
    // below. checkZDMenu shows one pair at a time.
    bjrwMenu = button(menu, "wj_menu_bjrw", [this](engine::Ref* b) { touchEditChoRole(b); });
    placeOn(bjrwMenu, panel + engine::Vec2(2, 50));
    lkksMenu = button(menu, "wj_menu_lkks", [this](engine::Ref* b) { touchLKKS(b); });
    placeOn(lkksMenu, panel + engine::Vec2(2, -87));
    cxksMenu = button(menu, "wj_menu_cxks", [this](engine::Ref* b) { touchCXKS(b); });
    placeOn(cxksMenu, panel + engine::Vec2(2, 50));
    jxzdMenu = button(menu, "wj_menu_jxzd", [this](engine::Ref* b) { touchJXZD(b); });
    placeOn(jxzdMenu, panel + engine::Vec2(2, -87));
    pNumPlate = Tool::getPNG("wj_p_bo");
    if (pNumPlate) {
        const float below = jxzdMenu ? jxzdMenu->getContentSize().height / 2 : 0.0f;
        // Sets the plate 2.4 above the top edge of jxzdMenu. With a button 60 high and a plate 30
        // high the offset is -87 + 30 + 15 + 2.4 = -39.6.
        pNumPlate->setPosition(panel + engine::Vec2(2, -87 + below + pNumPlate->getContentSize().height / 2 + 2.4f));
        infoLayer->addChild(pNumPlate, 12);
    }
    pNumLabel = figureLabel(userWuJinInfo.p_num, 22, engine::Color3B(245, 233, 197));
    if (pNumLabel) {
        pNumLabel->setPosition((pNumPlate ? pNumPlate->getPosition() : panel) + engine::Vec2(42, -4.5f));
        infoLayer->addChild(pNumLabel, 13);
    }
    // The widgets are handed over and their states set last, when all of them have been created.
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

// Called by the battle screen when an applied outcome does not open a result, so the lobby catches
// up with the changed figures.
void UI_WJ_Ready::refreshDayFigures() {
    if (dmaxFenLabel) dmaxFenLabel->setString(std::to_string(userWuJinInfo.dmax_fen));
    if (numLabel) numLabel->setString(std::to_string(userWuJinInfo.num));
    // At 0 runs the button and the lock keep the state they had.
    if (userWuJinInfo.num > 0) showFightsState();
}

// A p_num above 0 means a run is under way: the pair for a new run gives way to the pair for the
// running one, and the plate shows the fight's number. Call it again whenever p_num changes under
// an open lobby.
void UI_WJ_Ready::checkZDMenu() {
    const bool running = userWuJinInfo.p_num > 0;
    showButton(bjrwMenu, !running);
    showButton(lkksMenu, !running);
    showButton(cxksMenu, running);
    showButton(jxzdMenu, running);
    if (pNumPlate) pNumPlate->setVisible(running);
    if (pNumLabel) {
        pNumLabel->setVisible(running);
        pNumLabel->setString(std::to_string(userWuJinInfo.p_num));
    }
}

// True means an earlier endless result still holds back a new fight, and the pressed button does
// nothing more. Without a screen it returns false, so callers that need the screen test for it
// themselves.
bool UI_WJ_Ready::waitsForLastFight() {
    UI_WJ* screen = UI_WJ::getInstance();
    return screen && ModeOutcome::holdNewFight(MODE_OUTCOME_ENDLESS, this, kBoxZ, screen->curlHttp);
}

void UI_WJ_Ready::touchLKKS(engine::Ref*) {
    Tool::playSoundEffect("a_TouchButton");
    if (waitsForLastFight()) return;
    // This is just the early check; the run itself is spent in loadingToFight.
    if (userWuJinInfo.num <= 0) {
        addTSFightNumNoFull();
        return;
    }
    UI_WJ* screen = UI_WJ::getInstance();
    if (!screen || !screen->loadingLayer) return;
    Tool::stopBackGroundMusic();
    screen->loadingLayer->loading(0);
}

// Going on with a run costs none, so the number of runs left is not checked here.
void UI_WJ_Ready::touchJXZD(engine::Ref*) {
    Tool::playSoundEffect("a_TouchButton");
    if (waitsForLastFight()) return;
    UI_WJ* screen = UI_WJ::getInstance();
    if (!screen || !screen->loadingLayer) return;
    Tool::stopBackGroundMusic();
    screen->loadingLayer->loading(1);
}

// Giving up the run loses its progress, so the player is asked first, with the current fight's
// number in the text.
void UI_WJ_Ready::touchCXKS(engine::Ref*) {
    Tool::playSoundEffect("a_TouchButton");
    if (waitsForLastFight()) return;
    UI_MsgBox* box = UI_MsgBox::createMsgBox();
    if (!box) return;
    box->initShowContentUseEvent(
        Tool::getStringFormat("STR_WJ_TS_RESERT_BEGIN_GAME", {userWuJinInfo.p_num, "\n", "\n"}),
        [this](void* p) { return submitCXKS(p); }, engine::TextHAlignment::CENTER);
    addChild(box, kBoxZ);
}

bool UI_WJ_Ready::submitCXKS(void*) {
    // If the run could not be given up, the buttons stay as they are and no flash plays.
    if (!EndlessRun::abandonRun()) return true;
    checkZDMenu();
    if (infoFlash) {
        // An earlier fade may still be running; without the stop, its end would hide the new flash
        // too soon.
        infoFlash->stopAllActions();
        infoFlash->setVisible(true);
        infoFlash->setOpacity(255);
        infoFlash->runAction(engine::Sequence::create(
            engine::FadeOut::create(kFlashTime), engine::CallFuncN::create([this](engine::Node* n) { displaySBG(n); }),
            nullptr));
    }
    return true;
}

void UI_WJ_Ready::displaySBG(engine::Node* flash) {
    if (!flash) return;
    flash->setVisible(false);
    // The fade left the picture transparent; full opacity is restored for its next use.
    flash->setOpacity(255);
}

void UI_WJ_Ready::toAddWJNum(engine::Ref*) { addTSFightNumNoFull(); }

// Mode 0 starts a new run and any other value resumes the stored one. The phase list must be set
// before initCKPList prepares it, and that before fightInitUI builds the battle.
void UI_WJ_Ready::loadingToFight(int mode) {
    UI_WJ* screen = UI_WJ::getInstance();
    if (!screen) return;
    // Removal from the parent may drop the last reference, so this one keeps the lobby alive until
    // the method returns.
    engine::RefPtr<UI_WJ_Ready> keep(this);
    if (mode == 0) {
        // A run that cannot be spent does not start; the doors open on the lobby.
        if (!EndlessRun::spendRun()) {
            PLOG_E(kTag, "no new run: none left or the run could not be saved");
            return;
        }
        screen->randomCKPList();
    } else {
        screen->loadCKPList();
    }
    screen->initCKPList();
    screen->fightInitUI();
    // The screen must not keep pointing at a removed lobby: fightLoadingToWJ makes a new one only
    // while wjReady is null. A different lobby already set there is left alone.
    if (screen->wjReady == this) screen->wjReady = nullptr;
    removeFromParentAndCleanup(true);
}

// ---- the fifth hero slot

// The slot picture is the offer's button until the slot is bought.
engine::Node* UI_WJ_Ready::initSlotPicture(const engine::Vec2& at) {
    engine::Menu* menu = pickMenu();
    engine::Sprite* normal = ScenePictures::frame("c_cho_in_num.png");
    engine::Sprite* pressed = ScenePictures::frame("c_cho_in_num.png");
    inNumMenu = engine::MenuItemSprite::create(normal, pressed, [this](engine::Ref* b) { toUnloackInFightNum(b); });
    inNumMenu->setName("c_cho_in_num");
    inNumMenu->setPosition(at);
    // The picture takes presses just while the slot is unbought, that is, while u_in_f_n is 0.
    inNumMenu->setEnabled(userSetting.u_in_f_n == 0);
    if (menu) menu->addChild(inNumMenu, 1);
    return inNumMenu;
}

void UI_WJ_Ready::initUlFive() {
    ulFiveArm = nullptr;
    // The animation belongs to the offer, so a bought slot has none; without the count label there
    // is no place to put it.
    if (userSetting.u_in_f_n != 0 || !inNumLabel) return;
    ulFiveArm = engine::Armature::create("UL_Five");
    if (!ulFiveArm) {
        PLOG_W(kTag, "no animation UL_Five over the slot count");
        return;
    }
    ulFiveArm->setPosition(inNumLabel->getPosition());
    // The callback is set before the first movement plays, so that no movement event is missed.
    ulFiveArm->getAnimation()->setMovementEventCallFunc(
        [this](engine::Armature* a, engine::MovementEventType type, const std::string& name) { ulFiveCheck(a, type, name); });
    ulFiveArm->getAnimation()->playWithIndex(0);
    choLayer->addChild(ulFiveArm, kUlFiveZ);
}

// A full team is a further way into the purchase, for as long as the slot is not bought.
void UI_WJ_Ready::teamFull() {
    if (userSetting.u_in_f_n == 0) toUnloackInFightNum(nullptr);
}

void UI_WJ_Ready::toUnloackInFightNum(engine::Ref*) {
    UI_WJ* screen = UI_WJ::getInstance();
    UI_MsgBox* box = UI_MsgBox::createMsgBox();
    if (!screen || !box) return;
    box->initUnlockInFightNum([this](void* p) { return unlockInGameNum(p); }, 1, UNLOCK_IN_FIGHT_NPC_NUM_GOLD);
    // The box hangs on the battle screen, not on this lobby.
    screen->addChild(box, kBoxZ);
}

bool UI_WJ_Ready::unlockInGameNum(void*) {
    // Too little gold ends the purchase before anything is asked of EndlessRun.
    if (Game_Unpack::getGold() < UNLOCK_IN_FIGHT_NPC_NUM_GOLD) return false;
    if (EndlessRun::buyExtraSlot() != Game_Unpack::GrantOutcome::Granted) {
        PLOG_W(kTag, "the fifth hero slot was not bought");
        return false;
    }
    if (inNumMenu) inNumMenu->setEnabled(false);
    // With the animation present, the count changes later, when ulFiveCheck sees movement "e" end;
    // without it the label changes at once.
    if (ulFiveArm) {
        Tool::playSoundEffect("f_InFightNumUp");
        ulFiveArm->getAnimation()->playWithIndex(1);
    } else if (inNumLabel) {
        inNumLabel->setString(std::to_string(MAX_IN_FIGHT_NPC_NUM));
    }
    return true;
}

// Carries the purchase animation on: the end of "e" raises the shown count and starts movement 2,
// and the end of "e_1" hides the armature. Other movements and loop events change nothing.
void UI_WJ_Ready::ulFiveCheck(engine::Armature*, engine::MovementEventType type, const std::string& name) {
    if (type != engine::MovementEventType::COMPLETE || !ulFiveArm) return;
    if (name == "e") {
        if (inNumLabel) inNumLabel->setString(std::to_string(MAX_IN_FIGHT_NPC_NUM));
        ulFiveArm->getAnimation()->playWithIndex(2);
    } else if (name == "e_1") {
        ulFiveArm->setVisible(false);
    }
}
