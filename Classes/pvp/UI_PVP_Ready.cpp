// The PVP lobby's set-up, player card, opponents, challenge and the
// player's gate beast.
#include "pvp/UI_PVP_Ready.h"

#include <algorithm>
#include <climits>

#include "engine/ActionInterval.h"
#include "engine/ActionTransform.h"
#include "engine/Armature.h"
#include "engine/ArmatureAnimation.h"
#include "engine/AutoreleasePool.h"
#include "engine/Label.h"
#include "engine/LayerColor.h"
#include "engine/Menu.h"
#include "engine/MenuItemSprite.h"
#include "engine/Sequence.h"
#include "engine/Sprite.h"

#include "data/GameGlobal.h"
#include "data/Game_Unpack.h"
#include "data/TextFormat.h"
#include "endless/ModeOutcome.h"
#include "net/CurlHttp.h"
#include "net/NetActTable.h"
#include "pvp/FightDoor_PVP.h"
#include "pvp/UI_Loading_PVP.h"
#include "pvp/UI_PVP.h"
#include "scene/ScenePictures.h"
#include "tool/Tool.h"

namespace {

const engine::Color3B kRankColour(255, 250, 210);
const engine::Color3B kFightsColour(255, 231, 133);
const engine::Color3B kWhite(255, 255, 255);
const engine::Color3B kBlack(0, 0, 0);

// A button of the frame name and its pressed twin, placed in the menu.
engine::MenuItemSprite* addButton(engine::Menu* menu, const std::string& name, const engine::Vec2& at,
                                  std::function<void(engine::Ref*)> action) {
    // The pressed picture is the same frame name with "_t" added, so "pvp_menu_tz" needs a
    // "pvp_menu_tz_t" beside it.
    engine::MenuItemSprite* item = ScenePictures::button(name, name + "_t", std::move(action));
    item->setPosition(at);
    menu->addChild(item);
    return item;
}

engine::Menu* addMenu(engine::Node* parent, int z) {
    engine::Menu* menu = engine::Menu::create();
    // The menu sits at the parent's origin, so its items can be placed in the parent's own
    // coordinates.
    menu->setPosition(engine::Vec2(0, 0));
    parent->addChild(menu, z);
    return menu;
}

// anchorX picks the edge that stays fixed as the text grows: 0 keeps the left edge at the given
// position, 1 the right edge.
engine::Label* plainLabel(const std::string& text, float size, const engine::Color3B& colour, float anchorX) {
    engine::Label* label = Tool::getTxtLableNoShaDow(text, size, colour, engine::TextHAlignment::LEFT,
                                                     engine::TextVAlignment::CENTER);
    label->setAnchorPoint(engine::Vec2(anchorX, 0.5f));
    return label;
}

} // namespace

// The handles are kept because each callback captures this: the destructor must take every one
// back, or a later reply would call into a destroyed lobby. A new listener here needs its matching
// removal there.
UI_PVP_Ready::UI_PVP_Ready() {
    refUserNetListener =
        CurlHttp::addEventListener(NetAct::kPvpOpponents, [this](const NetPayload&) { toNetRefDefUserCallBack(nullptr); });
    logNetListener = CurlHttp::addEventListener(NetAct::kPvpLog, [this](const NetPayload& p) { toNetShowLogCallBack(p); });
    defTeamNetListener =
        CurlHttp::addEventListener(NetAct::kPvpTeam, [this](const NetPayload&) { toNetTBDefZRCallBack(nullptr); });
    xcNetListener =
        CurlHttp::addEventListener(NetAct::kPvpGateBeast, [this](const NetPayload&) { toNetUpdateXCCallBack(nullptr); });
}

UI_PVP_Ready::~UI_PVP_Ready() {
    CurlHttp::removeEventListener(NetAct::kPvpOpponents, refUserNetListener);
    CurlHttp::removeEventListener(NetAct::kPvpLog, logNetListener);
    CurlHttp::removeEventListener(NetAct::kPvpTeam, defTeamNetListener);
    CurlHttp::removeEventListener(NetAct::kPvpGateBeast, xcNetListener);
    // The site editor may still be open when the lobby goes, so its drag listener is removed here
    // as well as in editSiteOK().
    TouchListeners::remove(siteTouchListener);
}

UI_PVP_Ready* UI_PVP_Ready::createPVPReady() {
    return engine::createWith<UI_PVP_Ready>([](UI_PVP_Ready& r) { return r.initPVPReady(); });
}

// Builds the lobby in dependency order and fails when no battle screen exists. The layers come
// first because the init steps below add their widgets to them, and bindFightWidgets() comes late
// because initPVPInfoLayer() creates the widgets it takes.
bool UI_PVP_Ready::initPVPReady() {
    if (!Layer::init() || !UI_PVP::getInstance()) return false;
    attackMode = true;
    siteEditDone = false;
    if (!initFrame([] { return static_cast<LobbyScreen*>(UI_PVP::getInstance()); })) return false;
    infoLayer = engine::Layer::create();
    menuLayer = engine::Layer::create();
    editBar = engine::Layer::create();
    siteLayer = engine::Layer::create();
    addChild(infoLayer, kInfoZ);
    addChild(menuLayer, kMenuLayerZ);
    addChild(editBar, kEditBarZ);
    addChild(siteLayer, kSiteLayerZ);
    // The site editor waits one full screen width to the right; touchEditSite() slides it to x 0
    // and editSiteOK() sends it back here.
    siteLayer->setPosition(engine::Vec2(winSize.width, 0));
    pushResCache();
    initTopLayer();
    initDownLayer();
    initPVPInfoLayer();
    initEditZR();
    initChoNPCLayer();
    initEditSiteLayer();
    engine::Menu* menu = addMenu(this, kLogButtonZ);
    logButton = ScenePictures::button("pvp_menu_log", "pvp_menu_log_t", [this](engine::Ref* b) { toShowLog(b); });
    const engine::Size ls = logButton->getContentSize();
    logButton->setPosition(engine::Vec2(winSize.width - ls.width / 2 - 2, winSize.height - ls.height / 2 - 2));
    // The log button belongs to the defence formation only: atkZRLoadingToDefZR() turns it on and
    // defZRLoadingToAtkZR() off. Visibility and enabling are switched together so that a hidden
    // button takes no touch.
    logButton->setVisible(false);
    logButton->setEnabled(false);
    menu->addChild(logButton);
    sideArrow = engine::Armature::create("P_F_JT");
    // The armature may fail to load. The lobby then works without the arrow, and for that reason
    // each use of sideArrow checks it for null.
    if (sideArrow) {
        sideArrow->setPosition(engine::Vec2(winSize.width / 2, winSize.height / 2));
        sideArrow->setVisible(false);
        addChild(sideArrow);
    }
    // Reads attackMode, set at the top, so the gate starts with the attack formation's beast;
    // false leaves out the entry flash.
    updateMyDoorXC(false);
    bindFightWidgets(fightsLabel, addFightsLock, addFightsButton);
    scheduleLobbyMusic();
    return true;
}

void UI_PVP_Ready::initDownLayer() {
    engine::Menu* menu = addMenu(menuLayer, 100);
    // The two formation buttons hang from the screen's centre, not its bottom edge: at a height of
    // 640 they stand at y 70.
    const float y = winSize.height / 2 - 250;
    addButton(menu, "pvp_menu_edit_atk_zr", engine::Vec2(winSize.width / 2 - 130, y),
              [this](engine::Ref* b) { touchEditAtkZR(b); });
    addButton(menu, "pvp_menu_fs", engine::Vec2(winSize.width / 2 - 350, y), [this](engine::Ref* b) { touchEditDefZR(b); });
}

void UI_PVP_Ready::initPVPInfoLayer() {
    const float W = winSize.width, H = winSize.height;
    engine::Menu* menu = addMenu(infoLayer, 110);
    closeButton = ScenePictures::button("menu_close", "menu_close_t", [this](engine::Ref* b) { toWorld(b); });
    const engine::Size cs = closeButton->getContentSize();
    closeButton->setPosition(engine::Vec2(W - 5 - cs.width / 2, H - 5 - cs.height / 2));
    menu->addChild(closeButton);
    rankingButton = addButton(menu, "pvp_menu_phb", engine::Vec2(W / 2 + 250, H / 2 + 270),
                              [this](engine::Ref* b) { toShowPHB(b); });
    infoBg = ScenePictures::frame("pvp_info_bg.png");
    infoBg->setPosition(engine::Vec2(rankingButton->getPositionX(), H / 2 - 25));
    infoLayer->addChild(infoBg, 10);
    // Everything from here on is placed relative to the info panel's centre, so moving infoBg
    // moves the rank, the buttons and the fight count with it.
    const float x = infoBg->getPositionX(), y = infoBg->getPositionY();
    rankLabel = Tool::getTxtLable(TextFormat::format("%i", {pvpPageInfo.rank}), 30, kRankColour,
                                  engine::TextHAlignment::LEFT, engine::TextVAlignment::CENTER);
    rankLabel->setAnchorPoint(engine::Vec2(0.0f, 0.5f));
    rankLabel->setPosition(engine::Vec2(x - 84, y + 188));
    infoLayer->addChild(rankLabel, 11);
    // Must follow the placing of infoBg, whose position the rows are computed from. The first list
    // appears without the slide.
    showPVPDefUser(false);
    addButton(menu, "pvp_menu_ref_user", engine::Vec2(x + 142, y + 190), [this](engine::Ref* b) { refDefUserList(b); });
    addButton(menu, "a_menu_shelp", engine::Vec2(x - 172, y - 187), [this](engine::Ref* b) { toHelp(b); });
    // Language 1 needs slightly different offsets here and for the fight count below.
    const engine::Vec2 addAt(x + (languageType == 1 ? 170 : 165), y - 187);
    addFightsButton = addButton(menu, "a_menu_add_pnum", addAt, [this](engine::Ref* b) { toAddPVPNum(b); });
    addFightsLock = ScenePictures::frame("a_menu_add_pnum_lock.png");
    // Lock and add button share one spot, and exactly one of them is shown at the start: with 3
    // fights left the lock, with 0 the button.
    addFightsLock->setPosition(addAt);
    infoLayer->addChild(addFightsLock, 11);
    fightsLabel = Tool::getTxtLableNoShaDow("", 30, kFightsColour, engine::TextHAlignment::CENTER,
                                            engine::TextVAlignment::CENTER);
    fightsLabel->enableOutline(engine::Color4B(255, 0, 0, 255), 2);
    fightsLabel->setPosition(engine::Vec2(x + (languageType == 1 ? 78 : 94), y - 189));
    infoLayer->addChild(fightsLabel, 11);
    fightsLabel->setString(TextFormat::format("%i", {pvpSetting.num}));
    const bool left = pvpSetting.num > 0;
    addFightsButton->setEnabled(!left);
    addFightsButton->setVisible(!left);
    addFightsLock->setVisible(left);
}

void UI_PVP_Ready::updateFights() {
    // Each widget is tested because the count can change before the info layer has built them.
    if (fightsLabel) fightsLabel->setString(TextFormat::format("%i", {pvpSetting.num}));
    // With a fight left, the add button gives way to the lock, as in initPVPInfoLayer(). At 0 only
    // the number is rewritten.
    if (pvpSetting.num < 1) return;
    if (addFightsLock) addFightsLock->setVisible(true);
    if (addFightsButton) {
        addFightsButton->setVisible(false);
        addFightsButton->setEnabled(false);
    }
}

// ---- opponents

bool UI_PVP_Ready::hasPlaceableHero(const PVP_USER_INFO& opponent) {
    // A hero counts when its site is 0 to 8, its npc record is set and the screen has that site.
    // Opponent sites are numbered from 100, so site 4 is looked up as 104. Without a screen the
    // first two tests decide. placeOpponentTeam() uses the same range and offset, so keep both in
    // step.
    UI_PVP* screen = UI_PVP::getInstance();
    for (const PVP_FIGHT_NPC_INFO& hero : opponent.cList) {
        if (hero.siteId < 0 || hero.siteId > 8 || !hero.npc) continue;
        if (!screen || screen->getFightSite(hero.siteId + 100)) return true;
    }
    return false;
}

void UI_PVP_Ready::showPVPDefUser(bool animate) {
    // The panel is found by its tag, so at most one list exists: the old one goes with its rows
    // and buttons before the new one is built.
    if (engine::Node* old = infoLayer->getChildByTag(kOpponentPanelTag)) {
        old->stopAllActions();
        old->removeFromParentAndCleanup(true);
    }
    engine::Layer* panel = engine::Layer::create();
    infoLayer->addChild(panel, 100, kOpponentPanelTag);
    engine::Menu* menu = addMenu(panel, 100);
    float y = infoBg->getPositionY() + 110;
    // One row per offer, up to kOpponentRows, each kRowStep below the last. A shorter offer leaves
    // the lower places empty.
    for (size_t i = 0; i < static_cast<size_t>(kOpponentRows) && i < pvpPageInfo.userList.size(); ++i, y -= kRowStep)
        addOpponentRow(panel, menu, i, y);
    if (!animate) return;
    // The slide starts 40 below, overshoots to 15 above within 0.15 s and settles at 0, the
    // position the rows were laid out for.
    panel->setPosition(engine::Vec2(0, -40));
    panel->runAction(engine::Sequence::create({engine::MoveTo::create(0.15f, engine::Vec2(0, 15)),
                                               engine::MoveTo::create(0.05f, engine::Vec2(0, 0))}));
}

void UI_PVP_Ready::addOpponentRow(engine::Layer* panel, engine::Menu* menu, size_t i, float y) {
    // A reference, not a copy: the portrait fallback below writes to the stored offer.
    PVP_USER_INFO& u = pvpPageInfo.userList[i];
    // The heroes are copied into plain FIGHT_NPC_INFO records, the form getUserPower() is given
    // for the power line.
    std::vector<FIGHT_NPC_INFO> heroes(u.cList.begin(), u.cList.end());
    engine::Sprite* row = ScenePictures::frame("pvp_info_user_bg.png");
    row->setPosition(engine::Vec2(infoBg->getPositionX(), y));
    panel->addChild(row);
    const float rx = row->getPositionX(), rw = row->getContentSize().width;
    engine::Sprite* frame = ScenePictures::frame("STH_FULL_BK.png");
    const engine::Size fs = frame->getContentSize();
    frame->setPosition(engine::Vec2(rx - rw / 2 + fs.width / 2 + 2, y));
    panel->addChild(frame, 10);
    const NPC_INFO* type = Game_Unpack::getNPCInfo(u.head);
    if (!type) {
        // An unknown head is replaced by 1 in the page data too, so later readers of this offer
        // get the same head. If 1 is unknown as well, the row simply has no portrait.
        u.head = 1;
        type = Game_Unpack::getNPCInfo(1);
    }
    if (type) {
        engine::Sprite* portrait = ScenePictures::frame(type->pic + "_STH.png");
        portrait->setPosition(engine::Vec2(fs.width / 2, fs.height / 2 + 9));
        frame->addChild(portrait, 1);
    }
    engine::Sprite* shade = ScenePictures::frame("a_def_head_black.png");
    shade->setPosition(engine::Vec2(fs.width / 2, fs.height / 2));
    frame->addChild(shade, 2);
    // Anchored at its right edge, so a longer rank grows to the left and stays inside the frame.
    engine::Label* rank = plainLabel(Tool::getStringFormat("STR_PVP_PM", {u.pm}), 18, kWhite, 1.0f);
    rank->setPosition(engine::Vec2(fs.width - 14, 17));
    frame->addChild(rank, 3);
    // Scales the portrait, shade and rank as well, since they are the frame's children; their
    // positions above are in unscaled frame units.
    frame->setScale(0.8f);
    engine::Label* name = plainLabel(u.name, 21, kBlack, 0.0f);
    name->setName(TextFormat::format("pvp_user_%i", {static_cast<int>(i)}));
    name->setPosition(engine::Vec2(rx - 90, y + 16));
    panel->addChild(name, 12);
    engine::Label* power = Tool::getTxtLable(Tool::getStringFormat("STR_PVP_TDZL", {Game_Unpack::getUserPower(heroes)}),
                                             18, kWhite, engine::TextHAlignment::LEFT, engine::TextVAlignment::CENTER);
    power->setAnchorPoint(engine::Vec2(0.0f, 0.5f));
    power->setPosition(engine::Vec2(name->getPositionX(), name->getPositionY() - 18));
    panel->addChild(power, 12);
    // Nobody to fight: no challenge.
    if (!hasPlaceableHero(u)) return;
    engine::MenuItemSprite* fight =
        addButton(menu, "pvp_menu_tz", engine::Vec2(rx + 126, y), [this](engine::Ref* b) { toFight(b); });
    // The tag carries the row's index into userList, and toFight() reads it back to find the
    // opponent.
    fight->setTag(static_cast<int>(i));
}

void UI_PVP_Ready::refDefUserList(engine::Ref*) {
    Tool::playSoundEffect("a_TouchButton");
    // Nothing is redrawn here. The list changes when the reply reaches toNetRefDefUserCallBack()
    // through the listener set in the constructor.
    sendAct(NetAct::kPvpOpponents, 0, nullptr);
}

void UI_PVP_Ready::toNetRefDefUserCallBack(void*) {
    // The payload is not passed on: rank and opponents are read from pvpPageInfo, which must hold
    // the new values by now.
    if (rankLabel) rankLabel->setString(TextFormat::format("%i", {pvpPageInfo.rank}));
    showPVPDefUser(true);
}

int UI_PVP_Ready::rankGainOf(long long playerRank, long long opponentRank) {
    // Positive when the opponent ranks better, meaning a smaller number: player 500 against
    // opponent 420 gives 80. The subtraction is done in long long and clamped, so a huge
    // difference cannot wrap when narrowed to int.
    return static_cast<int>(std::clamp<long long>(playerRank - opponentRank, INT_MIN, INT_MAX));
}

void UI_PVP_Ready::toFight(engine::Ref* button) {
    UI_PVP* screen = UI_PVP::getInstance();
    Tool::playSoundEffect("a_TouchButton");
    if (!screen) return;
    // The last fight's outcome goes first: no new challenge before.
    if (ModeOutcome::holdNewFight(MODE_OUTCOME_PVP, this, kBoxZ, screen->curlHttp)) return;
    // Without fights left the press opens the same box as the add button and starts nothing.
    if (pvpSetting.num <= 0) {
        addTSFightNumNoFull();
        return;
    }
    // The scheduled start is cancelled before the music is stopped, otherwise a pending one could
    // bring the lobby music back under the curtain.
    unschedule("playBackGroundMusic");
    Tool::stopBackGroundMusic();
    // A missing button gives -1, which the range test rejects. The test against the current list
    // size also covers an offer that shrank after the button was made.
    const int row = button ? static_cast<engine::Node*>(button)->getTag() : -1;
    if (row < 0 || row >= static_cast<int>(pvpPageInfo.userList.size())) return;
    if (!hasPlaceableHero(pvpPageInfo.userList[static_cast<size_t>(row)])) return;
    // The opponent, rank gain and row are stored on the screen before the curtain starts, because
    // atkZRLoadingToFight() reads opponentInfo from there. Being a copy, it does not change with a
    // later refresh of the offer.
    screen->opponentInfo = pvpPageInfo.userList[static_cast<size_t>(row)];
    screen->rankGain = rankGainOf(pvpPageInfo.rank, screen->opponentInfo.pm);
    screen->opponentIdx = row;
    if (screen->loadingLayer) screen->loadingLayer->loading(2);
}

void UI_PVP_Ready::toAddPVPNum(engine::Ref*) {
    Tool::playSoundEffect("a_TouchButton");
    addTSFightNumNoFull();
}

void UI_PVP_Ready::touchPause(engine::Ref*) { Tool::playSoundEffect("a_TouchButton"); }

// ---- the player's gate beast

int UI_PVP_Ready::ownedBeastGrade(int beastType) {
    // Grade 0 means the player has no beast of this type; should a type appear twice, the last
    // entry counts.
    int grade = 0;
    for (const PVP_XC_INFO& beast : pvpPageInfo.xcList)
        if (beast.ot == beastType) grade = beast.pz;
    return grade;
}

void UI_PVP_Ready::updateMyDoorXC(bool show) {
    UI_PVP* screen = UI_PVP::getInstance();
    FightDoor_PVP* gate = screen ? screen->myDoor : nullptr;
    if (!gate) return;
    // The attack beast comes from the local settings, which hold only its type, so its grade is
    // looked up among the owned beasts. The defence beast has both type and grade in the page
    // data.
    const int type = attackMode ? pvpSetting.exc : pvpPageInfo.exc;
    const int grade = attackMode ? ownedBeastGrade(type) : pvpPageInfo.exc_pz;
    gate->updateXCArm(type, grade);
    engine::Armature* flash = screen->nInArm;
    // The beast is tested after updateXCArm(), as there may be none to flash over.
    if (!show || !gate->beast || !flash) return;
    // The beast's position is relative to its gate, so the gate's own is added: a beast at (10,
    // 40) on a gate at (100, 200) is flashed at (110, 240).
    flash->setPosition(gate->beast->getPosition() + gate->getPosition());
    flash->setVisible(true);
    flash->getAnimation()->playWithIndex(0);
    flash->setLocalZOrder(kHeroInZ);
}
