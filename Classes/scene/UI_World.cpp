// The world hub: building, resources, the reply listeners and the worker's
// events, the touch blocker, the tutorial hook, the binding prompt and the
// progress report. Menus, offers and the main loop are in the other
// UI_World_*.cpp files.
#include "scene/UI_World.h"

#include <cstdio>
#include <cstdlib>

#include "engine/AutoreleasePool.h"
#include "engine/Director.h"
#include "globals/GlobalReset.h"
#include "engine/JsonReader.h"
#include "engine/Label.h"
#include "engine/Menu.h"
#include "log/PlatformLog.h"
#include "engine/Scheduler.h"
#include "engine/ScrollView.h"
#include "engine/StaticInstance.h"

#include "data/GameGlobal.h"
#include "data/Game_Unpack.h"
#include "net/CurlHttp.h"
#include "net/NetActTable.h"
#include "net/NetPayload.h"
#include "net/UI_Net_Main_Thread.h"
#include "scene/SceneIds.h"
#include "scene/Scene_Loading.h"
#include "scene/Scene_Logo.h"
#include "scene/Scene_World.h"
#include "scene/UI_Loading.h"
#include "scene/UI_Login.h"
#include "scene/UI_Map.h"
#include "scene/HubRewardOpeners.h"
#include "tool/Tool.h"
#include "tool/TouchListeners.h"
#include "tool/UI_Help.h"

namespace {

const char* kTag = "UI_World";

// initWorld sets this pointer and the destructor clears it. Callbacks that may run late ask for
// the hub here and do nothing when they get null.
engine::StaticInstance<UI_World> instance;
ZAMO_RESET_TO_START(instance);

const char* const kPlistNames[] = {"aPlist",  "wgnPlist",       "sthPlist",      "userloginPlist", "logoPlist",
                                   "video_awardPlist", "libPlist", "activityPlist", "coloreggPlist",
                                   "lotteryPlist", "gPlist", "mysteryPlist", "pawPlist"};
const char* const kXMLNames[] = {"HeShang",  "JiaoXue", "JuDian",  "C_Lock_Cloud", "TS_YiDong", "JD_Boss",
                                 "FanKui",   "TB_RW",   "TB_YJ",   "TB_DL",        "TB_PAYW",   "W_ZhiShi",
                                 "W_FenXiang", "W_CuXiao", "TB_HHLB", "TB_CZLB",    "TB_MRFL",   "TB_YK",
                                 "TB_ZGLB",  "TB_FHJ",  "FHJ_Egg", "Sr",           "TB_Event"};
const char* const kAnXMLNames[] = {"m_ck_na", "DropGoods"};
const char* const kMusicBG = "worldBG";
const char* const kMusicEffNames[] = {"w_BossCKUnlock", "w_CKUnlock", "w_MapUnlock"};

// N comes from the array itself, so a name can be added to a list above without changing a count.
// The language step works on the strings in out and leaves the constant tables as they are.
template <size_t N>
std::vector<std::string> namesOf(const char* const (&names)[N], bool language) {
    std::vector<std::string> out(names, names + N);
    if (language) Tool::setArrayLanguage(out.data(), static_cast<int>(out.size()));
    return out;
}

// The reply child of a listener's act, when it is an object.
const engine::JsonValue* objectOf(const NetPayload& payload) {
    const engine::JsonValue* json = payload.asJson();
    // Null stands both for a payload without JSON and for JSON of another kind, so callers need
    // one test only.
    return json && json->IsObject() ? json : nullptr;
}

} // namespace

// ---------------------------------------------------------------- building

UI_World* UI_World::createWorld(int kind, int stage) {
    return engine::createWith<UI_World>([&](UI_World& w) {
        if (!w.Layer::init()) return false;
        // Both values must be in place before initWorld, which reads them: kind 1 hands the stage
        // to the map, and kind 2 opens the share dialog.
        w.worldKind = kind;
        w.stageId = stage;
        return w.initWorld();
    });
}

UI_World* UI_World::getInstance() { return instance.get(); }

UI_World::UI_World() {
    // The lists must be filled before initResCache at the end of this constructor, since load()
    // works from them. Building the hub comes later, in initWorld.
    resources_.plists = namesOf(kPlistNames, true);
    resources_.xmls = namesOf(kXMLNames, true);
    resources_.anXmls = namesOf(kAnXMLNames, false);
    resources_.musicBGs = {kMusicBG};
    resources_.musicEffs = namesOf(kMusicEffNames, false);
    registerListeners();
    initResCache();
}

UI_World::~UI_World() {
    // Listeners go first, so that no reply reaches a hub being torn down. The map is a child and
    // can outlast this body, so it is told to forget its host; its methods test host_ before using
    // it.
    removeListeners();
    updateNoTouchLayer(false);
    if (map) map->clearHost();
    // Only names marked through the addSys functions are dropped here; the hub's own lists are
    // released by removeResCache at the end.
    for (auto& entry : sysXMLCache) {
        std::string name = entry.first;
        Tool::removeXMLCache(name, 0);
    }
    for (auto& entry : sysPlistCache) {
        std::string name = entry.first;
        Tool::removePlistCache(name, 0);
    }
    for (auto& entry : sysPicCache) {
        std::string name = entry.first;
        Tool::removePicCache(name);
    }
    // Clears the pointer only if it still names this hub, so a newer hub that has already
    // registered itself is kept.
    instance.clearIf(this);
    removeResCache();
}

void UI_World::registerListeners() {
    using Handler = void (UI_World::*)(const NetPayload&);
    // To answer another act, add a row here: registering and removing both follow from it.
    const std::pair<int, Handler> table[] = {
        {NetAct::kLoginBonus, &UI_World::toNetLoginBonusCallBack}, {NetAct::kMailList, &UI_World::toNetYJCallBack},
        {NetAct::kPvpPage, &UI_World::toNetPVPCallBack},           {NetAct::kShareInfo, &UI_World::toNetFXCallBack},
        {NetAct::kEndlessCard, &UI_World::toNetWJCallBack},        {NetAct::kVideoStatus, &UI_World::toNetVideoADCallBack},
        {NetAct::kEggInfo, &UI_World::toNetEasterCallBack},        {NetAct::kLotteryInfo, &UI_World::toNetLotteryCallBack},
    };
    for (const auto& entry : table) {
        const Handler handler = entry.second;
        // The act is stored beside the handle because removal needs both. The lambda copies the
        // handler, since the table is gone once this method returns.
        listeners.emplace_back(entry.first, CurlHttp::addEventListener(entry.first, [this, handler](const NetPayload& p) {
                                   (this->*handler)(p);
                               }));
    }
    // This listener is registered by key rather than by act, so it has its own field and its own
    // removal call.
    shopListListener = CurlHttp::addKeyEventListener(NetAct::kMerchantList,
                                                     [this](const NetPayload& p) { toNetGetShopList(p); });
}

void UI_World::removeListeners() {
    for (const auto& entry : listeners) CurlHttp::removeEventListener(entry.first, entry.second);
    listeners.clear();
    if (shopListListener) CurlHttp::removeKeyEventListener(NetAct::kMerchantList, shopListListener);
    // With the list emptied and this field null, a second call finds nothing left to remove.
    shopListListener = nullptr;
}

void UI_World::initResCache() {
    resources_.load();
}

void UI_World::removeResCache() {
    resources_.release();
}

void UI_World::addSysResCacheMark(std::string name) {
    // The cache is set up and the name noted together, so the destructor can undo it. The map
    // keeps one entry per name however often it is marked.
    Tool::initXMLCache(name, -1);
    sysXMLCache[name] = 1;
}

void UI_World::addSysPlistResCacheMark(std::string name) {
    Tool::initPlistCache(name, -1);
    sysPlistCache[name] = 1;
}

// Pictures are only noted for removal; unlike the two above, nothing is set up in a cache here.
void UI_World::addSysPicResCacheMark(std::string name) { sysPicCache[name] = 1; }

bool UI_World::initWorld() {
    // Set before anything is built, because code run during building, such as the tutorial's
    // callback, finds the hub through getInstance.
    instance.set(this);
    helpUI = nullptr;
    mailUI.reset();
    packLabels[0] = packLabels[1] = nullptr;
    isSliding = false;
    isHelpShown = false;
    isNoTouch = false;
    // Both request flags start down, so a video or merchant reply to something asked before this
    // hub opens nothing here.
    isVideoADRequested = false;
    isMerchantRequested = false;
    // What is left of the pack's time: a u_p_time of 100 leaves kPackSeconds less 100.
    packCountdown = kPackSeconds - static_cast<double>(userSetting.u_p_time);

    // The request layer comes before the worker, which is created with it.
    requestLayer = CurlHttp::createCurlHttp();
    if (requestLayer) addChild(requestLayer, CurlHttp::kLayerZ);
    worker = UI_Net_Main_Thread::createNetMainThread(
        requestLayer, [this](int event, const NetPayload& payload) { autoNetThreadCallBack(event, payload); });
    if (worker) addChild(worker, UI_Net_Main_Thread::kWorkerZ);

    npcList = Game_Unpack::unpackFightNPCInfoList(1, 0);
    computeRedDots();
    // Must come before getTLZ below, so that showTLZ starts from the value this call leaves.
    Game_Unpack::sysTimeAddTLZ();
    showMoney = Game_Unpack::getMoney();
    showGold = Game_Unpack::getGold();
    showTLZ = Game_Unpack::getTLZ();
    tsCounter = 0;
    tlzTick = kTLZTickStart;
    maxProLvl = Game_Unpack::getUserFightMaxProLvl();
    winSize = engine::Director::getInstance()->getWinSize();

    // The blocker's layer has to exist before the map, whose presentations raise the blocker
    // through the hub; without the layer a raise does nothing.
    noTouchLayer = engine::Layer::create();
    addChild(noTouchLayer, kNoTouchZ);

    topY = winSize.height * topMenuPosyBase;
    isHard = userSetting.touch_k != 0;
    topMenu = engine::Menu::create();
    topMenu->setPosition(0.0f, 0.0f);
    addChild(topMenu, kMenuZ);
    buildTopBar();
    buildMenus();
    updatePayOrCX(Game_Unpack::getUserCXPInfo(true));
    checkFDMenuPos(true);

    const USER_CK_INFO* stage8 = Game_Unpack::getUserCKInfo(8);
    // States 1 and 2 are the ones in which a stage can be entered. This restores on a new hub what
    // the map's stage hints switch on when stage 8 is opened.
    isPVPUnlock = stage8 && (stage8->state == 1 || stage8->state == 2);
    // True from three chapters on, the same count at which the map calls setWJUnlocked during
    // play.
    isWJUnlock = maxProLvl > 2;
    initClipMenu();

    // The stage number counts only for kind 1; with other kinds the map gets 0.
    map = UI_Map::createMap(this, isHard, worldKind == 1 ? stageId : 0);
    if (map) addChild(map, kMapZ);
    // Runs after the map is made, so that a tutorial step can lock its scrolling, and before the
    // share dialog below, which is left out when a tutorial exists.
    checkHelp();
    if (map) map->worldInitHeadArm();
    if (worldKind == 2 && !helpUI) menuToFenXiang(nullptr);

    schedule([this](float dt) { mainThread(dt); }, kLoopInterval, engine::Scheduler::REPEAT_FOREVER, kLoopDelay,
             "mainThread");
    Tool::playBackGroundMusic(kMusicBG);
    showBindingPrompt();
    isInitOver = true;
    // These requests wait until the hub is marked ready.
    if (worker) {
        worker->getNewYearConfig();
        worker->getVipConfig();
    }
    sendFightReport();
    return true;
}

// Takes the first reading of each red dot. isLBTs is compared again in the worker's event 2, so
// that only a dot that has just lit plays its icon.
void UI_World::computeRedDots() {
    isHBTs = checkHBMenuItemTs();
    isACHTs = checkACHMenuItemTs();
    isYJTs = checkYJMenuItemTs();
    isFXTs = checkFXMenuItemTs();
    isLBTs = checkLBMenuItemTs();
}

void UI_World::showBindingPrompt() {
    const std::string& code = game_pc.uniqueno;
    // A code that is empty or equals the device's id means that no account is bound yet.
    if (!(code.empty() || code == Tool::getUDID())) return;
    // The prompt is tied to exactly seven stage records: with six or eight it stays away. The test
    // runs once per hub, so it can return on the next hub while the count is still seven.
    if (game_pc.userCKList.size() != 7) return;
    if (UI_Login* prompt = UI_Login::createLoginUI(UI_Login::kKindBind)) addChild(prompt, kIconZ);
}

// A player without stage records reports stage 0.
void UI_World::sendFightReport() {
    if (!requestLayer) return;
    const std::deque<USER_CK_INFO>& stages = game_pc.userCKList;
    requestLayer->sendData(NetAct::kFightReport, NetMode::kSilent, t_fight_num, Scene_Logo::reportFlagOf(stages),
                           Scene_Logo::reportLastStageOf(stages), 0, 0);
}

std::string UI_World::describe() const {
    // The fixed text and four numbers of full int length need 64 bytes with the terminator, so
    // nothing is cut. A sample is "kind=1 stage=8 ready=1 chapters=3".
    char text[96];
    std::snprintf(text, sizeof(text), "kind=%d stage=%d ready=%d chapters=%d", worldKind, stageId, isInitOver ? 1 : 0,
                  maxProLvl);
    return text;
}

// ---------------------------------------------------------------- touch blocker

void UI_World::updateNoTouchLayer(bool on) {
    if (on) {
        // Raised once: a second raise would leave the first listener behind.
        if (noTouchListener || !noTouchLayer) return;
        noTouchListener = TouchListeners::blocker(noTouchLayer);
        isNoTouch = true;
        return;
    }
    // Raises are not counted: one lowering ends the block however many raises came before. The
    // test above needs noTouchListener to be null again before the blocker can be raised anew.
    TouchListeners::remove(noTouchListener);
    isNoTouch = false;
}

// ---------------------------------------------------------------- tutorial

void UI_World::checkHelp() {
    USER_HELP_INFO* step = UI_Help::checkHelp(0, this);
    if (!step) return;
    // The tutorial layer is made at the first step that is due and used again for later ones;
    // initWorld also reads helpUI to see whether a tutorial has begun.
    if (!helpUI) {
        helpUI = UI_Help::createHelp();
        if (!helpUI) return;
        addChild(helpUI, UI_Help::LAYER_Z);
    }
    isHelpShown = true;
    // The flag follows the step: the map's presentations wait only while one shows.
    helpUI->showHelp(step, 0, this, [](bool shown) {
        // The hub is looked up instead of captured, because the callback may come after this hub
        // has gone.
        UI_World* hub = UI_World::getInstance();
        if (!hub) return;
        hub->isHelpShown = shown;
        // Scrolling is held while a step shows and given back when the step ends.
        if (hub->getMap()) hub->getMap()->updateHelpStateTouch(shown);
    });
}

engine::ScrollView* UI_World::helpMapScrollView() { return map ? map->getScrollView() : nullptr; }

bool UI_World::helpStagePoint(CK_INFO* stage, engine::Vec2* point) {
    // The point is written only when true is returned; on false the caller's value stays as it
    // was.
    if (!map || !stage || !point) return false;
    *point = map->getCKPoint(stage);
    return true;
}

// ---------------------------------------------------------------- stage entry

void UI_World::enterStage(CK_INFO* stage) {
    Scene_World* host = Scene_World::getInstance();
    // Without a host or its loading layer the request is logged and dropped. The log line allows
    // for a null stage.
    if (!host || !host->getLoading()) {
        PLOG_E(kTag, "no world host to start stage %d in", stage ? stage->id : 0);
        return;
    }
    // The stage is handed over before loading starts, so the load can find it.
    host->nextCK = stage;
    host->getLoading()->loading(2, Scene_World::kWorldTag, false);
}

// ---------------------------------------------------------------- worker events

void UI_World::autoNetThreadCallBack(int event, const NetPayload&) {
    switch (event) {
    case 1: {
        checkFDMenuPos(false);
        USER_CX_P_INFO* record = Game_Unpack::getUserCXPInfo(true);
        // With no record, or one in state 0, the offer is refreshed with null; a record in another
        // state leaves it alone.
        if (!record || record->state == 0) updatePayOrCX(nullptr);
        break;
    }
    case 2:
        if (userWuJinInfo.num > 0 || pvpSetting.num > 0) updateTCMenuRedTS();
        // The icon plays only when the dot goes from unlit to lit, so a repeated event does not
        // start it again.
        if (checkLBMenuItemTs() && !isLBTs) {
            isLBTs = true;
            playIcon("TB_DL", 1);
        }
        break;
    case 3:
        // The mailbox and the share dialog are closed through the same handlers that their own
        // close callbacks use.
        yjCloseUICallBack(nullptr);
        fxCloseUICallBack(nullptr);
        break;
    case 4:
        checkFDMenuPos(false);
        break;
    default:
        break;
    }
}

// ---------------------------------------------------------------- replies

// The music stops when the reply is there, just before the scene changes:
// a request the player gives up on leaves the hub's music playing.
void UI_World::toNetLoginBonusCallBack(const NetPayload&) { toScene(SceneId::kLoginBonus, 0, 0, true); }

void UI_World::toNetYJCallBack(const NetPayload&) {
    // A mailbox that has left the hub is not shown again; a new one is made.
    if (mailUI && mailUI->getParent() != this) mailUI.reset();
    // The opener gets the present mailbox, or null when there is none, and what it returns is kept
    // in mailUI, so the next reply can use it again.
    engine::Node* mailbox = HubRewardOpeners::mailReply(this, mailUI.get(), [](void*) {
        if (UI_World* hub = UI_World::getInstance()) hub->yjCloseUICallBack(nullptr);
    });
    mailUI.reset(mailbox);
}

void UI_World::toNetPVPCallBack(const NetPayload& payload) {
    // An empty reply leaves the player on the hub.
    if (payload.isNull()) return;
    toScene(SceneId::kPvp, 0, 0, true);
}

// The reply is read by the share dialog's opener (texts, code, menu flag,
// invitation count, each checked for its type).
void UI_World::toNetFXCallBack(const NetPayload& payload) {
    if (payload.isNull()) return;
    HubRewardOpeners::shareReply(this, payload, [](void*) {
        if (UI_World* hub = UI_World::getInstance()) hub->fxCloseUICallBack(nullptr);
    });
}

void UI_World::toNetWJCallBack(const NetPayload& payload) {
    const std::string* dayText = payload.asText();
    // No text at all means no scene change, while an empty text goes on: it reads as day 0, skips
    // the reset below and still opens the scene.
    if (!dayText) return;
    // An empty text: the reply's day was not taken (the server link logged it).
    const int day = static_cast<int>(std::strtol(dayText->c_str(), nullptr, 10));
    // A different day refills the fights and clears the day's best score: stored day 119 and reply
    // "120" give WUJIN_DAY_FIGHT_NUM fights. The same day keeps what has been used.
    if (day > 0 && day != userWuJinInfo.time) {
        userWuJinInfo.time = day;
        userWuJinInfo.num = WUJIN_DAY_FIGHT_NUM;
        userWuJinInfo.dmax_fen = 0;
        Game_Unpack::tbUserWuJin();
    }
    toScene(SceneId::kEndless, 0, 0, true);
}

void UI_World::toNetVideoADCallBack(const NetPayload& payload) {
    const engine::JsonValue* reply = objectOf(payload);
    if (!reply) return;
    // A missing field falls back to its default: no views left, ad id 0 and a wait of 1.
    const int remain = engine::JsonReader::getNumber(*reply, "remain", 0);
    const int adid = engine::JsonReader::getNumber(*reply, "adid", 0);
    const int wait = engine::JsonReader::getNumber(*reply, "scapminute", 1);
    // The wait and the remaining views are stored from every valid reply, even when no dialog was
    // asked for.
    scapMin = wait;
    adViewNum = remain;
    if (!isVideoADRequested) return;
    // One dialog per tap: a later reply of this act opens nothing by itself.
    isVideoADRequested = false;
    HubRewardOpeners::videoDialog(this, remain, wait, adid, [](void*) {
        if (UI_World* hub = UI_World::getInstance()) hub->resetDailyGiftsState();
    });
}

void UI_World::toNetEasterCallBack(const NetPayload& payload) { openFestivalWindow(NetAct::kEggInfo, payload); }

void UI_World::toNetLotteryCallBack(const NetPayload& payload) { openFestivalWindow(NetAct::kLotteryInfo, payload); }

// One window: a new one gets the replying activity's tab selected and the
// other's when it runs; an open one is handed the reply.
void UI_World::openFestivalWindow(int act, const NetPayload& payload) {
    if (payload.isNull()) return;
    // Each act looks at the other activity's switch: an egg reply checks the lottery, and a
    // lottery reply checks the egg.
    const bool otherRuns = act == NetAct::kEggInfo ? userSetting.lottery_on : userSetting.egg_on;
    HubRewardOpeners::festivalReply(this, act, payload, otherRuns);
}

// The merchant's list opens his shop only when the player asked for it:
// any later reply carrying a list child would otherwise open a shop unasked.
// (An open shop takes its later lists itself.)
void UI_World::toNetGetShopList(const NetPayload& payload) {
    if (!isMerchantRequested) {
        PLOG_D(kTag, "merchant list not asked for; no shop opened");
        return;
    }
    // The request is spent only when a shop was opened; after a false result the next list may
    // still open one.
    if (HubRewardOpeners::merchantList(this, payload)) isMerchantRequested = false;
}

// ---------------------------------------------------------------- shared helpers

void UI_World::popup(engine::Node* node, int z) {
    // The tag is what isPopupOpen searches for, so a window added with another tag does not count
    // as covering the hub. A null node is ignored, so openers can pass a failed creation straight
    // in.
    if (node) addChild(node, z, kPopupTag);
}

// The mailbox stays on the hub, hidden, once it has closed: only a popup
// that shows covers the hub.
bool UI_World::isPopupOpen() const {
    for (engine::Node* child : getChildren())
        if (child->getTag() == kPopupTag && child->isVisible()) return true;
    return false;
}

void UI_World::toScene(int id, int a, int b, bool stopMusic) {
    if (stopMusic) Tool::stopBackGroundMusic();
    // When no loading scene could be made, the hub stays the running scene.
    if (engine::Scene* next = Scene_Loading::scene(id, a, b)) engine::Director::getInstance()->replaceScene(next);
}
