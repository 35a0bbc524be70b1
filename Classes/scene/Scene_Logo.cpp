/*
 * Runs the start screen from its construction to the hand-over to the next scene. The constructor
 * takes the screen's own resources and reply listeners, init() builds the nodes and schedules the
 * loader, and each tick passes through initResThread and runStage until addResOK shows a button.
 * After that, button callbacks, touches and network replies drive it. A restore is a chain across
 * several calls: the query reply stores the backup's key and figures in members, completeDownload
 * asks the player, and confirmReload swaps the file and leads to exitGame. Callbacks that may
 * outlast the screen look it up through getInstance() instead of holding a pointer.
 */
#include "scene/Scene_Logo.h"

#include "engine/ActionInstant.h"
#include "engine/ActionTint.h"
#include "engine/ActionTransform.h"
#include "engine/AutoreleasePool.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/JsonReader.h"
#include "engine/Label.h"
#include "engine/Menu.h"
#include "engine/MenuItemSprite.h"
#include "log/PlatformLog.h"
#include "engine/ProgressTimer.h"
#include "engine/Rect.h"
#include "engine/Repeat.h"
#include "engine/Scene.h"
#include "engine/Sequence.h"
#include "engine/Sprite.h"
#include "engine/StaticInstance.h"
#include "engine/Touch.h"
#include "engine/UserDefault.h"
#include "data/DBTool.h"
#include "data/GameGlobal.h"
#include "data/Game_Unpack.h"
#include "net/BackupDBhttp.h"
#include "net/CurlHttp.h"
#include "net/NetActTable.h"
#include "net/NetPayload.h"
#include "net/SDKTool.h"
#include "net/ToolBridge.h"
#include "net/UI_Net_Main_Thread.h"
#include "scene/SceneIds.h"
#include "scene/ScenePictures.h"
#include "scene/Scene_Loading.h"
#include "scene/Scene_PianTou.h"
#include "scene/UI_ChooseArea.h"
#include "scene/UI_Login.h"
#include "tool/Tool.h"
#include "tool/TouchListeners.h"
#include "tool/UI_MsgBox.h"
#include "tool/UI_MsgBoxConfirm.h"
#include "tool/UI_Show_Help.h"

#include <cstdio>
#include <cstdlib>

#include "globals/GlobalReset.h"

namespace {

const char* kTag = "Scene_Logo";
// init() schedules the loader under this key and initResThread unschedules it by the same key; if
// the two differed, the loader would go on ticking after the last stage.
const char* kLoaderKey = "initResThread";
const char* kShowPtKey = "isShowPt";
const char* kUniKey = "uniKey";

// Set by scene() and cleared by the destructor, so a late callback finds either a live screen or
// null.
engine::StaticInstance<Scene_Logo> instance;

// The screen's own resources.
const char* const kOwnSheets[] = {"logoPlist", "aPlist", "userloginPlist", "protocolPlist"};
// aPlist, HeShang and Loading_TS also stand in the shared lists: the constructor loads them for
// this screen and the loader loads them again for the later ones.
const char* const kOwnArmatures[] = {"HeShang", "Loading_TS"};

// What every later screen shares, loaded by the loader and never released.
const char* const kSharedSheetsNames[Scene_Logo::kSharedSheets] = {
    "aPlist", "sthPlist", "gPlist", "dPlist", "loadPlist", "fPlist",
    "hbGNPlist", "wgnPlist", "choPlist", "jbPlist", "libPlist", "hsPlist"};
// The declared size has to match the number of names. One name too many does not compile; one too
// few leaves a null pointer at the end, from which languageNames would construct a std::string.
// The size also feeds kLoaderTotal, 12 + 53 + 29 = 94, the 100% of the progress bar.
const char* const kSharedArmaturesNames[Scene_Logo::kSharedArmatures] = {
    "HeShang", "JiaoXue", "HuiChen", "Loading_TS", "ShuoShuRen", "JuQingJiXu", "F_Dialog_Guang", "ZanTing",
    "ZanTing_1", "JieSuan_RenWu", "JieSuan_ShengLi_1", "JieSuan_ShengLi_2", "JXingXing", "ZhanDouShiBai",
    "ZhanDouShiBai_1", "F_R_Baoxiang", "F_R_G_Xing", "ShanDongPoSui", "ChuGuai_JT", "SuoDing", "SuoDing_2",
    "SuoDing_3", "F_TXBS_Guang", "F_DaJi", "Fight_N_In", "Boss_Ring", "Elit_Ring", "RWXuanDing", "FengYin", "F_NQ",
    "ShanGuang_jn", "KaiShi", "F_DiXian", "ZengQiang", "FanKui", "TB_RW", "TB_YJ", "TB_DL", "W_ZhiShi",
    "ZhaoHuanMen", "Happy", "HB_Ref", "HuoBan_Guang", "ChangE", "HB_U_TS", "ShengJi", "F_Ch_Arm", "F_HS_1",
    "F_HS_2", "F_HS_3", "F_HS_4", "F_HS_5", "F_HS_6"};
const char* const kSharedSoundsNames[Scene_Logo::kSharedSounds] = {
    "a_AddMoney", "a_DoorClose", "a_Lock", "a_TouchButton", "a_UiTC", "a_UnlockNPC", "f_AtkShanDongBegin",
    "f_AtkShanDongEnd", "f_BeginFight", "f_BossInFight", "f_BossLose", "f_BsShanGuang", "f_DropGoods",
    "f_InFightNumMax", "f_InFightNumUp", "f_LockNPC", "f_NpcInFight", "f_NQIng", "f_ResultLose", "f_ResultStar",
    "f_ResultWin", "f_ShanDongPoSui", "f_ShuoShuRen", "f_ShuoShuRen_Pai", "f_OssivHan", "f_OssivPao",
    "f_OssivShuaiDao", "f_TSDiRen", "f_AtkShanDong"};

// Unscoped on purpose of use: loadListItem takes the kind as a plain int, since the class header
// does not know this type.
enum ListKind { kSheet, kArmature, kSound };

// Copies a literal table into strings, because setArrayLanguage works on the array in place and
// the tables are const. N is deduced from the table, so the length needs no separate argument.
template <size_t N>
std::vector<std::string> languageNames(const char* const (&names)[N]) {
    std::vector<std::string> out(names, names + N);
    Tool::setArrayLanguage(out.data(), static_cast<int>(out.size()));
    return out;
}

// The six fields of a backup reply; a missing field takes its default.
struct BackupReply {
    int exist = 0;
    std::string userfile;
    std::string password;
    std::string lastdate;
    int jade = 0;
    int coin = 0;
};

// Serves both backup replies. The upload prompt ignores userfile and password, so a reply without
// them still reads well through the defaults.
BackupReply readBackupReply(const engine::JsonValue& reply) {
    BackupReply r;
    r.exist = engine::JsonReader::getInt(reply, "exist", 0);
    r.userfile = engine::JsonReader::getString(reply, "userfile", "");
    r.password = engine::JsonReader::getString(reply, "password", "");
    r.lastdate = engine::JsonReader::getString(reply, "lastdate", "");
    r.jade = engine::JsonReader::getInt(reply, "jade", 0);
    r.coin = engine::JsonReader::getInt(reply, "coin", 0);
    return r;
}

// The reply child of the act the listener is for; a child of another act in
// the same reply is not this listener's business.
const engine::JsonValue* replyOfAct(const NetPayload& payload, int act) {
    // Callers see one null for both cases, a reply of another act and a payload that gives no
    // JSON, and return without touching their state.
    if (payload.act() != act) return nullptr;
    return payload.asJson();
}

// A null box is ignored. At kBoxZ a message box lies above the help (20000) and the dialogs (22),
// which are children of the same screen.
void addBox(engine::Node* parent, engine::Node* box) {
    if (box) parent->addChild(box, Scene_Logo::kBoxZ);
}

} // namespace

ZAMO_RESET_TO_START(instance);

// ---------------------------------------------------------------- building

engine::Scene* Scene_Logo::scene() {
    // The instance is set after the layer has been created and added, so code that runs during the
    // layer's creation cannot reach this screen through getInstance() yet.
    engine::Scene* scene = engine::Scene::create();
    if (!scene) return nullptr;
    Scene_Logo* layer = engine::createAutoreleased<Scene_Logo>();
    if (!layer) return nullptr;
    scene->addChild(layer);
    scene->setTag(kSceneTag);
    instance.set(layer);
    return scene;
}

Scene_Logo* Scene_Logo::getInstance() { return instance.get(); }

// The name lists come first because the load loops below walk them. The screen's own sheets load
// here, ahead of init(), whose buildLayout asks for pictures by frame name. The shared lists are
// just named at this point; stages 3, 5 and 8 of the loader load them.
Scene_Logo::Scene_Logo() {
    sheetNames_ = languageNames(kOwnSheets);
    armatureNames_ = languageNames(kOwnArmatures);
    sharedSheets_ = languageNames(kSharedSheetsNames);
    sharedArmatures_ = languageNames(kSharedArmaturesNames);
    sharedSounds_ = languageNames(kSharedSoundsNames);
    for (std::string& name : sheetNames_) {
        PLOG_D(kTag, "=========init plist:%s", name.c_str());
        Tool::initPlistCache(name, -1);
    }
    for (std::string& name : armatureNames_) Tool::initXMLCache(name, -1);
    Tool::initMusicBGCache(musicName_);
    registerListeners();
}

// Releases what the constructor loaded, from the same name lists. The shared lists are left alone,
// since later screens use them.
Scene_Logo::~Scene_Logo() {
    for (std::string& name : sheetNames_) Tool::removePlistCache(name, 0);
    for (std::string& name : armatureNames_) Tool::removeXMLCache(name, 0);
    Tool::removeMusicBGCache(musicName_);
    // Clears the pointer just if it still names this screen: a newer start screen may have been
    // set before this one is destroyed, and must stay reachable.
    instance.clearIf(this);
    // The listener closures hold a raw this; a reply arriving after the destructor would otherwise
    // call into freed memory.
    removeListeners();
    TouchListeners::remove(touchListener_);
}

// Binds each act to its member function. The act is kept beside the returned handle, because
// removeEventListener needs both.
void Scene_Logo::registerListeners() {
    using Handler = void (Scene_Logo::*)(const NetPayload&);
    const std::pair<int, Handler> table[] = {
        {NetAct::kBackupQuery, &Scene_Logo::checkIsExistBackupDataResponse},
        {NetAct::kBackupConfirm, &Scene_Logo::checkBakBeforeUploadResponse},
        {NetAct::kVideoStatus, &Scene_Logo::toNetVideoADCallBack},
    };
    for (const auto& entry : table) {
        // Copied out of the table so that the closure can capture it by value; the table is a
        // local and is gone when a reply arrives.
        const Handler handler = entry.second;
        listeners_.emplace_back(entry.first, CurlHttp::addEventListener(entry.first, [this, handler](const NetPayload& p) {
                                    (this->*handler)(p);
                                }));
    }
}

void Scene_Logo::removeListeners() {
    for (const auto& entry : listeners_) CurlHttp::removeEventListener(entry.first, entry.second);
    listeners_.clear();
}

bool Scene_Logo::init() {
    if (!engine::Layer::init()) return false;
    backupDate_.clear();
    entered_ = false;
    // Stands before the first reads of game_pc and userSetting further down in this method.
    Game_Unpack::checkUserData();
    winSize_ = engine::Director::getInstance()->getVisibleSize();
    requestLayer_ = CurlHttp::createCurlHttp();
    if (requestLayer_) addChild(requestLayer_, CurlHttp::kLayerZ);
    progress_ = 0;
    area_ = 0;
    buildLayout();
    // Has to precede the first request, which the loader sends in stage 2 on a later tick. Area 0
    // leaves the address as it is.
    if (game_pc.areaId != 0) gameNetURL = internationURL;
    total_ = kLoaderTotal;
    index_ = 0;
    stage_ = 1;
    // Parsed once here; stage 6 walks the result with index_, one hero id per tick.
    formationIds_ = formationIdsOf(userSetting.f_n_list);
    // May change op_s, so it comes before the icon and the music are chosen from that setting.
    applyPlatformSound();
    showSoundState(userSetting.op_s != 0);
    if (userSetting.op_s != 0) Tool::playBackGroundMusic(musicName_);
    engine::UserDefault::getInstance()->setBoolForKey(kShowPtKey, true);
    // The flag is global and addResOK sets it, so a second visit to this screen skips the loader.
    // Such a visit sends no start requests and leaves ownedHeroes_ empty, as both belong to stage
    // 2.
    if (initCheckData)
        addResOK();
    else
        schedule([this](float dt) { initResThread(dt); }, kLoaderInterval, kLoaderKey);
    return true;
}

// Builds from back to front: background 0, title and bar 1, bar frame 2, status text 4, side menu
// 10, glow 19, enter menu 20. Dialogs added later at 22 cover all of these.
void Scene_Logo::buildLayout() {
    const float W = winSize_.width;
    const float H = winSize_.height;
    engine::Sprite* background = ScenePictures::frame("logo_bg.png");
    background->setPosition(W / 2, H / 2);
    addChild(background, 0);

    engine::Sprite* title = ScenePictures::frame("logo_title.png");
    title->setPosition(W / 2, H - title->getContentSize().height / 2 - 15);
    addChild(title, 1);

    progressBar_ = engine::ProgressTimer::create(ScenePictures::frame("logo_grp_bg.png"));
    progressBar_->setType(engine::ProgressTimer::Type::BAR);
    // Midpoint x 0 together with a change rate of 1 in x and 0 in y makes the bar grow from its
    // left end to the right at full height.
    progressBar_->setMidpoint(engine::Vec2(0.0f, 0.5f));
    progressBar_->setBarChangeRate(engine::Vec2(1.0f, 0.0f));
    progressBar_->setPercentage(0.0f);
    progressBar_->setPosition(W / 2, 0.2f * H);
    addChild(progressBar_, 1);

    barFrame_ = ScenePictures::frame("logo_grp_bk.png");
    barFrame_->setPosition(progressBar_->getPosition());
    addChild(barFrame_, 2);

    statusLabel_ = Tool::getTxtLable("", 24, engine::Color3B::WHITE, engine::TextHAlignment::CENTER,
                                     engine::TextVAlignment::CENTER);
    statusLabel_->setMaxLineWidth(620);
    statusLabel_->setPosition(barFrame_->getPositionX(),
                              barFrame_->getPositionY() - barFrame_->getContentSize().height / 2 - 20);
    addChild(statusLabel_, 4);

    buildSlideMenu();
    buildEnterMenu();
}

// The items sit at negative x inside a layer that is parked 280 beyond the right edge.
// bgItemDHCallBack later moves the layer to x = width, which brings the items into view at the
// right side.
void Scene_Logo::buildSlideMenu() {
    const float H = winSize_.height;
    slideLayer_ = engine::Layer::create();
    slideLayer_->setPosition(winSize_.width + 280, 0.0f);
    addChild(slideLayer_, 10);
    engine::Menu* menu = engine::Menu::create();
    menu->setPosition(0.0f, 0.0f);
    slideLayer_->addChild(menu, 2);

    engine::MenuItemSprite* account = ScenePictures::button(
        "l_menu_account", "l_menu_account_t", [this](engine::Ref* sender) { thirdLoginClicked(sender); });
    // Leaves a gap of 5 to the layer's origin. For a picture 100 wide x is -55, so with the layer
    // at rest the item spans width - 105 to width - 5. The items below reuse this x, which lines
    // up their centres.
    const float x = -5 - account->getContentSize().width / 2;
    account->setPosition(x, H - account->getContentSize().height / 2 - 18);
    menu->addChild(account);

    engine::MenuItemSprite* film =
        ScenePictures::button("l_menu_pt", "l_menu_pt_t", [this](engine::Ref* sender) { touchPianTou(sender); });
    film->setPosition(x, account->getPositionY() - film->getContentSize().height / 2 - 25);
    menu->addChild(film);

    engine::MenuItemSprite* help =
        ScenePictures::button("l_menu_kefu", "l_menu_kefu_t", [this](engine::Ref* sender) { touchToKefu(sender); });
    help->setPosition(x, film->getPositionY() - help->getContentSize().height / 2 - 25);
    menu->addChild(help);

    soundOn_ = ScenePictures::frame("l_open_sound.png");
    soundOff_ = ScenePictures::frame("l_close_sound.png");
    // Both icons share one place and showSoundState shows one of them. They are plain sprites
    // outside the menu, so onTouchBegan does the hit test for them.
    for (engine::Sprite* icon : {soundOn_, soundOff_}) {
        icon->setPosition(x, help->getPositionY() - 67);
        slideLayer_->addChild(icon, 2);
    }

    engine::MenuItemSprite* download = ScenePictures::button(
        "l_menu_download", "l_menu_download_t", [this](engine::Ref* sender) { touchDownload(sender); });
    download->setPosition(x, soundOn_->getPositionY() - 67);
    menu->addChild(download);
}

// Both buttons share one place and start hidden and disabled; addResOK reveals one or the other.
// The glow lies at 19, just behind the menu at 20.
void Scene_Logo::buildEnterMenu() {
    const engine::Vec2 place(winSize_.width / 2, 65);
    engine::Menu* menu = engine::Menu::create();
    menu->setPosition(0.0f, 0.0f);
    addChild(menu, 20);
    enterButton_ =
        ScenePictures::button("l_menu_in", "l_menu_in_t", [this](engine::Ref* sender) { touchInGame(sender); });
    sdkButton_ =
        ScenePictures::button("l_menu_lkdl", "l_menu_lkdl_t", [this](engine::Ref* sender) { touchSDKLogin(sender); });
    for (engine::MenuItemSprite* button : {enterButton_, sdkButton_}) {
        button->setPosition(place);
        button->setVisible(false);
        button->setEnabled(false);
        menu->addChild(button);
    }
    enterGlow_ = ScenePictures::frame("l_menu_in_bg.png");
    enterGlow_->setPosition(place);
    enterGlow_->setVisible(false);
    addChild(enterGlow_, 19);
}

void Scene_Logo::onEnter() {
    // Taken on entering and dropped in onExit, so the screen gets touches just while it is
    // running; coming back adds a new listener.
    touchListener_ = TouchListeners::addOwn(this, false);
    engine::Layer::onEnter();
}

void Scene_Logo::onExit() {
    TouchListeners::remove(touchListener_);
    engine::Layer::onExit();
}

// Keeps the number before the comma of each place. "101,2|102,5|7" gives 101 and 102: the last
// place has no comma, so it yields one part and is dropped. The order of the text is kept, and
// text that is not a number becomes 0 through atoi.
std::vector<int> Scene_Logo::formationIdsOf(const std::string& formation) {
    std::vector<int> ids;
    std::vector<std::string> places;
    Tool::split(formation, "|", &places);
    for (const std::string& place : places) {
        std::vector<std::string> parts;
        Tool::split(place, ",", &parts);
        if (parts.size() > 1) ids.push_back(std::atoi(parts[0].c_str()));
    }
    return ids;
}

// -1 means that no value is waiting. A waiting value is applied once and then reset to -1;
// otherwise the next visit would override a choice the player has made on the sound icon since.
void Scene_Logo::applyPlatformSound() {
    if (applictionEditSound == -1) return;
    userSetting.op_s = applictionEditSound;
    Game_Unpack::tbUserSetting();
    applictionEditSound = -1;
}

void Scene_Logo::showSoundState(bool on) {
    soundOn_->setVisible(on);
    soundOff_->setVisible(!on);
}

// ---------------------------------------------------------------- the loader

void Scene_Logo::initResThread(float) {
    // The flag may have been set since this loader was scheduled; the remaining stages are then
    // skipped. Otherwise one tick does one piece of work. With a formation of three and the extra
    // lists empty, the stages take 1 + 1 + 12 + 1 + 53 + 3 + 1 + 29 = 101 ticks, about 2.5 seconds
    // at the least.
    if (initCheckData) {
        stage_ = kStageDone;
    } else if (runStage()) {
        // The next stage must start at its first item, and setStatusText changes the text just
        // while index_ is 0. Leaving stage 8 gives 9, which is kStageDone, so the finish below
        // runs in the same tick.
        index_ = 0;
        ++stage_;
    }
    updateBar();
    if (stage_ == kStageDone) {
        // Stops the ticks before finishing; with stage_ at kStageDone a further tick would run
        // addResOK again.
        unschedule(kLoaderKey);
        addResOK();
    }
}

bool Scene_Logo::runStage() {
    switch (stage_) {
    case 1:
        // Does nothing but set the text and end the stage, so the text can be drawn before stage 2
        // does its whole work within a single tick.
        setStatusText("LOGO_TS_4");
        return true;
    case 2:
        // The game data comes first, because the requests read the stage records in game_pc and
        // the hero list is unpacked after it.
        Game_Unpack::unpackGameData();
        sendStartRequests();
        loadOwnedHeroes();
        return true;
    case 3:
        setStatusText("LOGO_TS_1");
        return loadListItem(sharedSheets_, kSheet);
    case 4:
        setStatusText("LOGO_TS_1");
        return loadListItem(extraSheets_, kSheet);
    case 5:
        setStatusText("LOGO_TS_2");
        return loadListItem(sharedArmatures_, kArmature);
    case 6:
        setStatusText("LOGO_TS_2");
        // One formation id per tick. An id that matches no owned hero loads nothing but still
        // moves index_ on, so the stage ends in any case. An empty formation ends it in its first
        // tick.
        if (index_ < static_cast<int>(formationIds_.size())) {
            for (FIGHT_NPC_INFO& hero : ownedHeroes_) {
                if (hero.id == formationIds_[index_])
                    Tool::initFightNPCResCache(&hero, heroArmatures_, std::map<std::string, int>(heroSounds_), true, 0,
                                               true, 0);
            }
            ++index_;
            ++progress_;
        }
        return index_ >= static_cast<int>(formationIds_.size());
    case 7:
        setStatusText("LOGO_TS_2");
        return loadListItem(extraArmatures_, kArmature);
    case 8:
        setStatusText("LOGO_TS_3");
        return loadListItem(sharedSounds_, kSound);
    default:
        // An unknown stage number does no work and never advances.
        return false;
    }
}

// Loads item index_ of a list (nothing for an empty list); true when the
// stage ends in this tick.
bool Scene_Logo::loadListItem(std::vector<std::string>& names, int kind) {
    if (index_ < static_cast<int>(names.size())) {
        std::string& name = names[index_];
        if (kind == kSheet) {
            PLOG_D(kTag, "=========init plist:%s", name.c_str());
            Tool::initPlistCache(name, 1);
        } else if (kind == kArmature) {
            Tool::initXMLCache(name, 1);
        } else {
            Tool::initMusicEffCache(name, 1);
        }
        ++index_;
        ++progress_;
    }
    // The test follows the increment, so the last item and the end of the stage share a tick: with
    // 12 names the twelfth call raises index_ to 12 and returns true. An empty list gives 0 >= 0
    // and costs one tick.
    return index_ >= static_cast<int>(names.size());
}

void Scene_Logo::setStatusText(const char* key) {
    // Looks the text up on the first item of a stage and skips it for the rest, where it would not
    // change.
    if (index_ == 0 && statusLabel_) statusLabel_->setString(Tool::getString(key));
}

void Scene_Logo::updateBar() {
    // The float factor comes before the division, which keeps the fraction: 47 of 94 items gives
    // 50. The test of total_ keeps out a division by zero.
    if (progressBar_ && total_ > 0) progressBar_->setPercentage(progress_ * 100.0f / total_);
}

// tbUserDataToServer checks the request layer itself, so the check here covers the two requests
// below. The answer to kVideoStatus comes back through toNetVideoADCallBack.
void Scene_Logo::sendStartRequests() {
    tbUserDataToServer();
    if (!requestLayer_) return;
    requestLayer_->sendData(NetAct::kVideoStatus, NetMode::kSilent);
    const std::deque<USER_CK_INFO>& stages = game_pc.userCKList;
    requestLayer_->sendData(NetAct::kFightReport, NetMode::kSilent, t_fight_num, reportFlagOf(stages),
                            reportLastStageOf(stages), 0, 0);
}

int Scene_Logo::reportFlagOf(const std::deque<USER_CK_INFO>& stages) {
    // The size test has to come first, since it guards the read of index 9. Nine records give 0;
    // ten records give 1 if the tenth has state 0, else 0.
    return stages.size() >= 10 && stages[9].state == 0 ? 1 : 0;
}

int Scene_Logo::reportLastStageOf(const std::deque<USER_CK_INFO>& stages) {
    // A player with no stage record yet reports stage 0.
    return stages.empty() ? 0 : stages.back().id;
}

void Scene_Logo::tbUserDataToServer() {
    if (!requestLayer_) return;
    // Held in a local so that the pointer from c_str() stays valid during sendData.
    const std::string snapshot = Game_Unpack::getUserData();
    // Large enough for any 64-bit value: at most 20 characters with the sign, plus the terminating
    // zero.
    char played[24];
    std::snprintf(played, sizeof(played), "%lld", static_cast<long long>(userSetting.u_p_time));
    requestLayer_->sendData(NetAct::kUserSnapshot, NetMode::kSilent, 0, 0, 0, 0, 0, snapshot.c_str(), played);
    requestLayer_->sendData(NetAct::kVipConfig, NetMode::kSilent);
}

void Scene_Logo::loadOwnedHeroes() {
    // Emptied first so that a repeated call does not double the heroes.
    ownedHeroes_.clear();
    for (const FIGHT_NPC_INFO& hero : Game_Unpack::unpackFightNPCInfoList(1, 0))
        if (hero.owned == 1) ownedHeroes_.push_back(hero);
}

// Reached from the last loader tick or straight from init(). The flag it sets is what lets later
// visits skip the loader. Without an SDK sign-in the player gets the SDK button, and the enter
// button stays hidden until bgItemDH runs.
void Scene_Logo::addResOK() {
    initCheckData = true;
    stage_ = kStageDone;
    progressBar_->setVisible(false);
    barFrame_->setVisible(false);
    statusLabel_->setVisible(false);
    if (gameSDKLogin) {
        bgItemDH();
    } else {
        sdkButton_->setVisible(true);
        sdkButton_->setEnabled(true);
        sdkButton_->setScale(0.0f);
        sdkButton_->runAction(engine::Sequence::create(engine::ScaleTo::create(0.2f, 1.1f),
                                                       engine::ScaleTo::create(0.05f, 1.0f), nullptr));
    }
    startNetWorker();
}

void Scene_Logo::startNetWorker() {
    // A running worker is kept, so the call can be repeated. confirmReload relies on that: it
    // clears worker_ and calls this again if the restore fails.
    if (worker_) return;
    worker_ = UI_Net_Main_Thread::createNetMainThread(requestLayer_, [](int, const NetPayload&) {});
    if (worker_) addChild(worker_, UI_Net_Main_Thread::kWorkerZ);
}

// Hides the SDK button first, so it can also follow a sign-in made while that button is showing.
// The enter button is visible at once but stays disabled until the 0.25 second pop has ended and
// bgItemDHCallBack enables it.
void Scene_Logo::bgItemDH() {
    sdkButton_->setVisible(false);
    sdkButton_->setEnabled(false);
    enterButton_->setVisible(true);
    enterButton_->setScale(0.0f);
    // Ends an earlier run of the pop; two at once would both set the scale and both call
    // bgItemDHCallBack.
    enterButton_->stopAllActions();
    enterButton_->runAction(engine::Sequence::create(engine::ScaleTo::create(0.2f, 1.1f),
                                                     engine::ScaleTo::create(0.05f, 1.0f),
                                                     engine::CallFunc::create([this] { bgItemDHCallBack(); }),
                                                     nullptr));
}

void Scene_Logo::bgItemDHCallBack() {
    enterButton_->setEnabled(true);
    if (game_pc.uniqueno.empty())
        openLoginUI();
    else
        Tool::displayWelcomeName();
    enterGlow_->stopAllActions();
    // Starts at 0, the value at which the endless two-second cycle ends, so the glow has no
    // visible jump.
    enterGlow_->setOpacity(0);
    enterGlow_->setVisible(true);
    enterGlow_->runAction(engine::RepeatForever::create(
        engine::Sequence::create(engine::FadeTo::create(1.0f, 255), engine::FadeTo::create(1.0f, 0), nullptr)));
    slideLayer_->stopAllActions();
    // Slides in from the right, overshoots by 5 to width - 5 and settles at width, the rest
    // position the item places are reckoned from.
    slideLayer_->runAction(
        engine::Sequence::create(engine::MoveTo::create(0.2f, engine::Vec2(winSize_.width - 5, 0.0f)),
                                 engine::MoveTo::create(0.05f, engine::Vec2(winSize_.width, 0.0f)), nullptr));
}

// ---------------------------------------------------------------- buttons

bool Scene_Logo::hasNoAccountCode() { return game_pc.uniqueno.empty() || game_pc.uniqueno == "NULL"; }

UI_Login* Scene_Logo::getLoginUI() const {
    // The reference keeps a dialog object alive after it has left the screen, so a non-null
    // pointer alone does not mean that it is open. It counts as open while it is a child of this
    // screen and not closing.
    if (!loginUI_ || loginUI_->getParent() != this || loginUI_->isClosing()) return nullptr;
    return loginUI_.get();
}

void Scene_Logo::openLoginUI() {
    // One sign-in dialog at a time.
    if (getLoginUI()) return;
    // Replaces the reference to a dialog that has been closed; if none can be created, loginUI_
    // becomes null and nothing is shown.
    loginUI_.reset(UI_Login::createLoginUI(UI_Login::kKindSignIn));
    if (loginUI_) addChild(loginUI_.get(), kDialogZ);
}

void Scene_Logo::thirdLoginClicked(engine::Ref*) { openLoginUI(); }

void Scene_Logo::touchPianTou(engine::Ref*) {
    // Shared with the enter button: once one of them has begun to leave the screen, further taps
    // on either must not replace the scene a second time.
    if (entered_) return;
    Tool::playSoundEffect("a_TouchButton");
    // The film ends in the world: without an account the way in is the
    // sign-in, as for the enter button.
    if (hasNoAccountCode()) {
        openLoginUI();
        return;
    }
    entered_ = true;
    if (engine::Scene* film = Scene_PianTou::scene()) engine::Director::getInstance()->replaceScene(film);
}

void Scene_Logo::touchToKefu(engine::Ref*) {
    Tool::playSoundEffect("a_UiTC");
    UI_Show_Help* help = UI_Show_Help::createHelp("l_kefu_bg" + languageSuffix + ".png", 1);
    if (!help) return;
    help->showHelp(0);
    addChild(help, kHelpZ);
}

void Scene_Logo::touchDownload(engine::Ref*) {
    if (hasNoAccountCode()) {
        openLoginUI();
        return;
    }
    // An empty code or "NULL" has been sent to the sign-in above. The code "0" gets neither the
    // sign-in nor a request, and any other code asks for the backup.
    if (game_pc.uniqueno != "0") Tool::requestBackup();
}

void Scene_Logo::touchInGame(engine::Ref*) {
    if (entered_) return;
    Tool::playSoundEffect("a_TouchButton");
    if (hasNoAccountCode()) {
        openLoginUI();
        return;
    }
    gotoPlay();
}

void Scene_Logo::touchSDKLogin(engine::Ref*) { SDKTool::login(); }

void Scene_Logo::gotoPlay() {
    Tool::stopBackGroundMusic();
    entered_ = true;
    // A nonzero s_pt goes to the world by way of the transition scene; 0 goes to the opening film
    // instead.
    engine::Scene* next = userSetting.s_pt != 0 ? Scene_Loading::scene(SceneId::kWorld, 0, 0)
                                                : Scene_PianTou::scene();
    if (next) engine::Director::getInstance()->replaceScene(next);
}

// ---------------------------------------------------------------- touches

bool Scene_Logo::onTouchBegan(engine::Touch* touch, engine::Event*) {
    // The icon is placed relative to the side menu, which moves, so the touch has to be converted
    // into that layer's space before the test.
    const engine::Vec2 point = slideLayer_->convertTouchToNodeSpace(touch);
    const engine::Size size = soundOn_->getContentSize();
    // Turns the centre position into a corner. An icon of 60 by 60 at (-55, 300) gives the corner
    // (-85, 270) and reaches to (-25, 330). The place of soundOn_ serves for both icons, even
    // while it is hidden.
    const engine::Rect icon(soundOn_->getPositionX() - size.width / 2, soundOn_->getPositionY() - size.height / 2,
                            size.width, size.height);
    if (!icon.containsPoint(point)) return true;
    Tool::playSoundEffect("a_TouchButton");
    // The visible icon stands for the current state, so the new state is its opposite;
    // showSoundState at the end keeps the two in step.
    const bool turnOn = !soundOn_->isVisible();
    userSetting.op_s = turnOn ? 1 : 0;
    Game_Unpack::tbUserSetting();
    if (turnOn)
        Tool::playBackGroundMusic(musicName_);
    else
        Tool::stopBackGroundMusic();
    showSoundState(turnOn);
    return true;
}

void Scene_Logo::onTouchMoved(engine::Touch*, engine::Event*) {}

void Scene_Logo::onTouchEnded(engine::Touch*, engine::Event*) {}

// ---------------------------------------------------------------- area choice

void Scene_Logo::selectArea() {
    UI_ChooseArea* dialog = UI_ChooseArea::createAreaUI();
    if (!dialog) return;
    // Captures no this: the screen is looked up when the choice is made, and a choice made after
    // it has gone is dropped.
    dialog->setCallbackFunc([](int area) {
        if (Scene_Logo* logo = Scene_Logo::getInstance()) logo->selAreaUICallback(area);
    });
    addChild(dialog, kDialogZ);
}

void Scene_Logo::selAreaUICallback(int area) {
    area_ = area;
    PLOG_D(kTag, "area chosen: %s", area == AREA_INTERNATIONAL ? "International" : "China");
}

// ---------------------------------------------------------------- replies

void Scene_Logo::toNetVideoADCallBack(const NetPayload& payload) {
    // A reply without "remain" sets the count to 0, while a reply of another act leaves it
    // unchanged.
    if (const engine::JsonValue* reply = replyOfAct(payload, NetAct::kVideoStatus))
        adViewNum = engine::JsonReader::getInt(*reply, "remain", 0);
}

void Scene_Logo::checkIsExistBackupDataResponse(const NetPayload& payload) {
    const engine::JsonValue* reply = replyOfAct(payload, NetAct::kBackupQuery);
    if (!reply) return;
    const BackupReply backup = readBackupReply(*reply);
    // Just held in memory here. confirmReload stores it once the downloaded file is in place, so
    // declining the prompt leaves the stored key as it was.
    backupKey_ = backup.password;
    backupDate_ = backup.lastdate;
    backupJade_ = backup.jade;
    backupCoins_ = backup.coin;
    if (backup.exist != 0) {
        // The address names the account's file: it is not logged.
        PLOG_D(kTag, "############FIND BACKUP FILE");
        // The download ends later, when this screen may be gone, so the callback looks it up
        // again. That is also why the figures for the prompt are kept in members.
        Tool::downloadUserDB(backup.userfile, [] {
            if (Scene_Logo* logo = Scene_Logo::getInstance()) logo->completeDownload(true);
        });
    } else {
        PLOG_D(kTag, "===========CAN NOT FIND BACKUP FILE");
        completeDownload(false);
    }
}

void Scene_Logo::completeDownload(bool ok) {
    PLOG_D(kTag, "completeDownload");
    if (!ok) {
        UI_MsgBox* box = UI_MsgBox::createMsgBox();
        if (!box) return;
        box->initShowContentNoEvent(Tool::getString("GAME_DB_NONEXIST_TIP"), engine::TextHAlignment::LEFT);
        addBox(this, box);
        return;
    }
    PLOG_D(kTag, "backup downloaded");
    // A date from the server is put in brackets; a missing one shows as zeros without brackets.
    const std::string date = backupDate_.empty() ? "0000-00-00" : "(" + backupDate_ + ")";
    // The values are matched to the text by their order, so a change here has to go with the text
    // of that key: jade, then coins, then the date, with line breaks around them.
    const std::string message = Tool::getStringFormat(
        "GAME_DB_RESTORE_TIP_CONFIRM", {"\n", backupJade_, "\n", backupCoins_, "\n", date, "\n"});
    UI_MsgBoxConfirm* box = UI_MsgBoxConfirm::createMsgBox(1);
    if (!box) return;
    box->initShowContentConfirmUseEvent(message, [this] { cancelReload(); }, [this] { confirmReload(); });
    addBox(this, box);
}

// The order of the steps matters: stop the worker, close the database, drop the old side files,
// rename, then store the key. A failed rename reopens the database and starts a new worker, so
// play can go on with the old data.
void Scene_Logo::confirmReload() {
    // Goods the worker would deliver into a closed database would be lost.
    if (worker_) {
        worker_->removeFromParentAndCleanup(true);
        // The removed child must not be reached through this pointer again, and startNetWorker
        // makes a new worker just when it is null.
        worker_ = nullptr;
    }
    if (userDB) {
        userDB->closeDB();
        delete userDB;
        userDB = nullptr;
    }
    engine::FileUtils* files = engine::FileUtils::getInstance();
    const std::string target = files->getWritablePath() + DB_USER;
    // A journal of the old file must not be rolled into the new one.
    for (const char* suffix : {"-journal", "-wal", "-shm"}) std::remove((target + suffix).c_str());
    // One rename replaces the old file: there is never a moment without one.
    if (std::rename(BackupDBhttp::downloadPath().c_str(), target.c_str()) != 0) {
        PLOG_E(kTag, "the downloaded backup could not replace the user database; the old data stays");
        // Opened before the worker restarts, since the worker delivers into this database.
        Game_Unpack::openDB();
        startNetWorker();
        UI_MsgBox* box = UI_MsgBox::createMsgBox();
        if (!box) return;
        box->initShowContentNoEvent(Tool::getString("GAME_DB_RESTORE_FAIL_TIP"), engine::TextHAlignment::LEFT);
        addBox(this, box);
        return;
    }
    // Only now does the key belong to the file under that name (stored
    // settings are on disk once written).
    engine::UserDefault::getInstance()->setStringForKey(kUniKey, backupKey_);
    UI_MsgBox* box = UI_MsgBox::createMsgBox();
    if (!box) return;
    box->initShowContentUseEvent(Tool::getString("GAME_DB_RESTORE_TIP"), [this](void* data) { return exitGame(data); },
                                 engine::TextHAlignment::LEFT);
    // With the user database closed the game cannot go on: OK is the only way.
    if (engine::MenuItemSprite* close = box->getCloseItem()) {
        close->setVisible(false);
        close->setEnabled(false);
    }
    addBox(this, box);
}

// Nothing to undo: until confirmReload runs, the restore has not touched the user database.
void Scene_Logo::cancelReload() {}

bool Scene_Logo::exitGame(void*) {
    engine::Director::getInstance()->end();
    return true;
}

// Overwrites the date, jade and coins of an earlier query but not backupKey_, which belongs to the
// restore alone.
void Scene_Logo::checkBakBeforeUploadResponse(const NetPayload& payload) {
    const engine::JsonValue* reply = replyOfAct(payload, NetAct::kBackupConfirm);
    if (!reply) return;
    const BackupReply backup = readBackupReply(*reply);
    backupDate_ = backup.lastdate;
    backupJade_ = backup.jade;
    backupCoins_ = backup.coin;
    // An existing backup is shown with its figures; without one the plain text is used and the
    // figures are left out.
    const std::string message =
        backup.exist != 0
            ? Tool::getStringFormat("GAME_DB_UPLOAD_TIP_CONFIRM_Y",
                                    {"\n", backupJade_, "\n", backupCoins_, "\n", backupDate_, "\n"})
            : Tool::getString("GAME_DB_UPLOAD_TIP_CONFIRM_N");
    UI_MsgBoxConfirm* box = UI_MsgBoxConfirm::createMsgBox(2);
    if (!box) return;
    // Declining does nothing. Neither closure captures the screen, as the upload needs nothing
    // from it.
    box->initShowContentConfirmUseEvent(message, [] {}, [] { Tool::uploadUserDB(); });
    addBox(this, box);
}
