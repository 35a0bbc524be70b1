// The endless battle screen's set-up, layers, resources, field between
// fights and tear-down, its worker's events, the skill pause it lends, the
// walk-in and what the lobby reads of it.
#include "endless/UI_WJ.h"

#include <algorithm>
#include <cstdio>

#include "engine/ActionEase.h"
#include "engine/ActionTransform.h"
#include "engine/Armature.h"
#include "engine/ArmatureAnimation.h"
#include "engine/AutoreleasePool.h"
#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/EventListenerTouchOneByOne.h"
#include "engine/Label.h"
#include "engine/MenuItem.h"
#include "engine/Scheduler.h"
#include "engine/Sprite.h"
#include "engine/SpriteBatchNode.h"
#include "engine/StaticInstance.h"
#include "globals/GlobalReset.h"
#include "log/PlatformLog.h"

#include "copy/UI_Fight_Pause.h"
#include "data/GameGlobal.h"
#include "data/Game_Unpack.h"
#include "endless/FightNPC_WJ.h"
#include "endless/FightPieces_WJ.h"
#include "endless/UI_Fight_Pause_WJ.h"
#include "endless/UI_Loading_WJ.h"
#include "endless/UI_WJ_DownLayer.h"
#include "endless/UI_WJ_Ready.h"
#include "endless/UI_WJ_Result.h"
#include "endless/UI_WJ_TopLayer.h"
#include "fight/BattleScreenSteps.h"
#include "fight/FightGeometry.h"
#include "fight/FightSkillPause.ipp"
#include "fight/FightStageRules.h"
#include "net/CurlHttp.h"
#include "net/NetActTable.h"
#include "net/NetPayload.h"
#include "net/UI_Net_Main_Thread.h"
#include "tool/ColorTintMap.h"
#include "tool/Tool.h"
#include "tool/UI_TV.h"

namespace {

const char* kTag = "UI_WJ";

// Set in create() before init() and cleared at the end of the destructor, so pieces can find the
// screen while it is being built and torn down.
engine::StaticInstance<UI_WJ> instance;
ZAMO_RESET_TO_START(instance);

// The lists handed out while no screen exists; always empty.
EndlessField::Units noUnits;
ZAMO_RESET_WITH(noUnits, [] { noUnits.clear(); });

constexpr float kBarsIn = 1.5f;

// The length comes from the array's type, so a list and its count cannot drift apart.
template <size_t N>
std::vector<std::string> listOf(const char* const (&names)[N]) {
    return std::vector<std::string>(names, names + N);
}

// Only COMPLETE hides the armature. The callback works on the armature it is handed and captures
// nothing, so it keeps no pointer of its own.
void hideAtMovementEnd(engine::Armature* a) {
    a->getAnimation()->setMovementEventCallFunc(
        [](engine::Armature* arm, engine::MovementEventType event, const std::string&) {
            if (event == engine::MovementEventType::COMPLETE) arm->setVisible(false);
        });
}

} // namespace

const char* const UI_WJ::init_UI_WJ_Plist[7] = {"aPlist", "zsPlist", "gPlist", "sthPlist",
                                                "fPlist", "pawPlist", "wjPlist"};
const char* const UI_WJ::init_UI_WJ_XML[28] = {
    "HeShang",      "ZanTing",      "ZanTing_1",      "JieSuan_RenWu",  "JieSuan_ShengLi_1", "JieSuan_ShengLi_2",
    "ZhanDouShiBai", "ZhanDouShiBai_1", "F_R_G_Xing", "ChuGuai_JT",     "SuoDing",           "SuoDing_2",
    "SuoDing_3",    "F_TXBS_Guang", "F_DaJi",         "Fight_N_In",     "Boss_Ring",         "Elit_Ring",
    "RWXuanDing",   "FengYin",      "F_NQ",           "ShanGuang_jn",   "KaiShi",            "F_DiXian",
    "F_ShenXian",   "F_ShenXian_G_1", "F_ShenXian_G_2", "UL_Five"};
const char* const UI_WJ::init_UI_WJ_AN_XML[1] = {"DropGoods"};
const char* const UI_WJ::init_UI_WJ_MUSIC_BG[2] = {"fightBG", "fightBG_J"};
const char* const UI_WJ::init_UI_WJ_MUSIC_EFF[23] = {
    "f_AtkShanDongBegin", "f_AtkShanDongEnd", "f_BeginFight", "f_BossInFight", "f_BossLose", "f_BsShanGuang",
    "f_DropGoods",        "f_InFightNumMax",  "f_InFightNumUp", "f_LockNPC",   "f_NpcInFight", "f_NQIng",
    "f_ResultLose",       "f_ResultStar",     "f_ResultWin",  "f_ShanDongPoSui", "f_ShuoShuRen", "f_ShuoShuRen_Pai",
    "f_OssivHan",         "f_OssivPao",       "f_OssivShuaiDao", "f_TSDiRen",  "f_AtkShanDong"};

// The header declares this instantiation extern, so the template's code is generated here, where
// FightSkillPause.ipp supplies the method bodies.
template class FightSkillPause<FightNPC_WJ, EndlessSkillColumn>;

// ---- instance and lists

UI_WJ* UI_WJ::create() {
    return engine::createWith<UI_WJ>([](UI_WJ& screen) {
        // The screen is registered as instance and as current field before init(), because the
        // pieces built there reach it through getInstance() or the field.
        instance.set(&screen);
        EndlessField::setCurrent(&screen);
        // Neither callback keeps a pointer to the screen: both go through static functions that
        // cope with there being none. The destructor takes both back.
        Tool::setBattlePause(kBackgroundPauseOrder, [] { return UI_WJ::backgroundPause(); });
        UI_TV::setFieldHeroSource(UI_TV::FIELD_WJ, [] {
            std::vector<int> ids;
            for (const auto& unit : UI_WJ::getMyNPC()) ids.push_back(unit->npcInfo.id);
            return ids;
        });
        screen.init();
        return true;
    });
}

UI_WJ* UI_WJ::getInstance() { return instance.get(); }

EndlessField::Units& UI_WJ::getMyNPC() {
    if (UI_WJ* s = instance.get()) return s->myNPCList;
    // Callers get a list they can change, so it is emptied at each request; whatever an earlier
    // caller left in it is not seen by the next.
    noUnits.clear();
    return noUnits;
}

EndlessField::Units& UI_WJ::getEnNPC() {
    if (UI_WJ* s = instance.get()) return s->enNPCList;
    noUnits.clear();
    return noUnits;
}

std::string UI_WJ::describe() const {
    char text[112];
    std::snprintf(text, sizeof(text), "state=%d fight=%d units=%zu/%zu phases=%zu casting=%zu", gameState,
                  userWuJinInfo.p_num, myNPCList.size(), enNPCList.size(), ckpList.size(), skillPause.jnNPCMap.size());
    return text;
}

// ---- construction

UI_WJ::UI_WJ()
    : touchOrders(touchScreen()),
      skillPause(pauseScreen()),
      resources_{listOf(init_UI_WJ_Plist), listOf(init_UI_WJ_XML), listOf(init_UI_WJ_AN_XML),
                 listOf(init_UI_WJ_MUSIC_BG), listOf(init_UI_WJ_MUSIC_EFF)} {
    winSize = engine::Director::getInstance()->getWinSize();
    // The names are put into the player's language before initResCache loads them. Only the
    // screen's own copies are passed, so the static arrays keep their plain names for the next
    // screen.
    Tool::setArrayLanguage(resources_.plists.data(), static_cast<int>(resources_.plists.size()));
    Tool::setArrayLanguage(resources_.xmls.data(), static_cast<int>(resources_.xmls.size()));
    initResCache();
    skillPause.initFlash();
}

UI_WJ::SkillPause::Screen UI_WJ::pauseScreen() {
    // Called from the constructor, when doorMap is still empty; the caves are therefore lent as a
    // function that reads the map at the moment of a skill pause, not as a finished list.
    return {this, &UI_Fight_Pause_WJ::pause, &UI_Fight_Pause_WJ::resume,
            [this] { return SkillPause::caveAnimations(doorMap); }, [this] { removeUserActionDH(); }};
}

// The order matters: the request node comes before the worker and ModeOutcome::enter, which are
// given it; the four layers come before the init methods that fill them; the hero list and the
// wave pool come before the ready screen that is laid over the field.
bool UI_WJ::init() {
    if (!Layer::init()) return false;
    curlHttp = CurlHttp::createCurlHttp();
    if (curlHttp) {
        addChild(curlHttp, kRequestZ);
        UI_Net_Main_Thread* worker = UI_Net_Main_Thread::createNetMainThread(
            curlHttp, [this](int event, const NetPayload& data) { autoNetThreadCallBack(event, data); });
        if (worker) addChild(worker, kWorkerZ);
    }
    BattleScreenSteps::addLayers(this, mapLayer, fightLayer, otherLayer, uiLayer);
    touchOrders.release();
    skillPause.scaleFlag = FightStageRules::kScaleStart;
    allCKPOut = isWin = false;
    initModeCurtain();
    // Read before initMyNPCList, which passes this cap on when it unpacks the heroes.
    proLvlCap = Game_Unpack::getUserFightMaxProLvl();
    initMyNPCList();
    initWavePool();
    gameState = BattleState::kBefore;
    initMapLayer();
    initFightLayer();
    initOtherLayer();
    initUILayer();
    wjReady = UI_WJ_Ready::createWJReady();
    if (wjReady) addChild(wjReady, kReadyZ);
    resultLayer = UI_WJ_Result::createCopyResult();
    if (resultLayer) {
        resultLayer->setVisible(false);
        addChild(resultLayer, kResultZ);
    }
    Tool::removeMainCacheOfNoUse(mainXMLCache, mainMusicEffCache, armResMap, effResMap, 0, 0);
    // A fight whose result did not reach the server goes again now, silently.
    ModeOutcome::Hooks hooks;
    // The owner is the key by which the destructor takes these hooks back, so that no late answer
    // calls into a screen that is gone.
    hooks.owner = this;
    hooks.applied = [this](const MODE_OUTCOME_INFO& o) { return outcomeApplied(o); };
    hooks.notSaved = [this](const MODE_OUTCOME_INFO& o) { outcomeNotSaved(o); };
    // The fight number is at least 1: a record with p2 at 0 is decided as fight 1, one with p2 at
    // 4 as fight 4.
    ModeOutcome::enter(MODE_OUTCOME_ENDLESS, hooks,
                       [this](MODE_OUTCOME_INFO& o) { decideRun(o, std::max(1, o.p2)); }, curlHttp);
    return true;
}

void UI_WJ::initModeCurtain() {
    loadingLayer = UI_Loading_WJ::create();
    if (!loadingLayer) return;
    loadingLayer->setVisible(false);
    addChild(loadingLayer, ModeCurtain::kCurtainZ);
    // An entry's place in this list is the number of its screen change, so the order must stay.
    // Each looks the screen up when it runs and does nothing if the screen, or the ready screen it
    // needs, is gone.
    loadingLayer->setModeTable({
        [] {
            if (UI_WJ* s = UI_WJ::getInstance())
                if (s->wjReady) s->wjReady->loadingToFight(0);
        },
        [] {
            if (UI_WJ* s = UI_WJ::getInstance())
                if (s->wjReady) s->wjReady->loadingToFight(1);
        },
        [] {
            if (UI_WJ* s = UI_WJ::getInstance()) s->fightLoadingToWJ();
        },
        [] {
            if (UI_WJ* s = UI_WJ::getInstance()) s->fightLoadingToNextFight();
        },
    });
}

// Rebuilds the list of owned heroes from the unpacked records. autoNetThreadCallBack later
// compares its length with a fresh count to see whether heroes were added.
void UI_WJ::initMyNPCList() {
    myNPCInfoList.clear();
    for (const FIGHT_NPC_INFO& hero : Game_Unpack::unpackFightNPCInfoList(1, proLvlCap)) {
        if (hero.owned == 1) myNPCInfoList.push_back(hero);
    }
}

// The pool keeps just the waves whose stage the player has a record of. maxCKLvl becomes the
// highest em_n_lvl among the stages recorded with state 2: levels 12 and 30 in state 2 and 45 in
// state 1 give 30. It stays 0 when no stage qualifies.
void UI_WJ::initWavePool() {
    ckpPool.clear();
    for (CK_P_INFO& wave : Game_Unpack::unpackWuJinCKP()) {
        if (Game_Unpack::getUserCKInfo(wave.ck_id)) ckpPool.push_back(wave);
    }
    maxCKLvl = 0;
    for (const USER_CK_INFO& record : game_pc.userCKList) {
        if (record.state != 2) continue;
        if (const CK_INFO* stage = Game_Unpack::getCKInfo(record.id)) maxCKLvl = std::max(maxCKLvl, stage->em_n_lvl);
    }
}

// ---- the four layers

void UI_WJ::initMapLayer() {
    const float w = winSize.width;
    const float h = winSize.height;
    // The clock picks one of three maps: a time of 100 leaves remainder 1, so map 2 with cm2Plist,
    // c_map_b_2 and c_map_d_2. The lower bound of 1 covers a negative remainder. mapIdx must keep
    // its value afterwards, because the destructor builds the sheet's name from it.
    mapIdx = std::max(1, static_cast<int>(Tool::getcurrTime() % 3) + 1);
    std::string sheet = "cm" + std::to_string(mapIdx) + "Plist";
    Tool::initPlistCache(sheet, -1);
    if (engine::Sprite* bg = Tool::getPNG("c_map_b_" + std::to_string(mapIdx))) {
        bg->setPosition(engine::Vec2(w / 2, h / 2));
        mapLayer->addChild(bg, 1, 1);
    }
    mapFront = Tool::getPNG("c_map_d_" + std::to_string(mapIdx));
    if (mapFront) {
        // Half its own height up, so the picture's foot rests on the window's lower edge; z 100
        // draws it over the sites, the caves and the drag line.
        mapFront->setPosition(engine::Vec2(w / 2, mapFront->getContentSize().height / 2));
        mapLayer->addChild(mapFront, 100);
    }
    // The caves' own animation, which the resource list leaves out.
    addSysResCacheMark("ShanDongPoSui");
    const FightGeometry::Field field(winSize);
    warnLineX = field.emWarnPosx;
    fightRect = field.fightRect;
    for (int lane = 0; lane < FightGeometry::kLanes; ++lane) {
        for (int column = 0; column < FightGeometry::kColumns; ++column) {
            // Sites are numbered lane by lane: with three columns, lane 2 and column 1 give 2 * 3
            // + 1 = 7. A site that cannot be made leaves no entry, and getFightSite answers null
            // for it.
            const int index = lane * FightGeometry::kColumns + column;
            const engine::Rect rect = field.siteRect(index);
            FightSite_WJ* site = FightSite_WJ::createFightSite(index, rect);
            if (!site) continue;
            site->setPosition(engine::Vec2(rect.getMidX(), rect.getMidY()));
            // The point where a hero stands is kept apart from the site's own position, the middle
            // of its rectangle; siteStandPoint hands out the former.
            site->standPoint = field.standPoint(index);
            mapLayer->addChild(site, 1);
            siteMap[index] = site;
        }
        FightDoor_WJ* door = FightDoor_WJ::createFightDoor(lane, 1, field.caveRect(lane), field.outPoint(lane));
        if (!door) continue;
        mapLayer->addChild(door, 10);
        doorMap[lane] = door;
    }
    fightLine = FightLine_WJ::createFightLine();
    if (fightLine) mapLayer->addChild(fightLine, 2);
    touchTS = FightTouchTS_WJ::createFightTouchTS();
    if (touchTS) mapLayer->addChild(touchTS, 3);
    blackMask = skillPause.addBlackMask(mapLayer, w, h);
    skillPause.mapFront = mapFront;
    diXianArm = engine::Armature::create("F_DiXian");
    if (diXianArm) {
        diXianArm->setPosition(engine::Vec2(fightRect.getMinX(), field.y0 + fightSiteHeight));
        hideAtMovementEnd(diXianArm);
        mapLayer->addChild(diXianArm, 5);
    }
}

void UI_WJ::initFightLayer() {
    nInArm = engine::Armature::create("Fight_N_In");
    if (!nInArm) return;
    nInArm->setVisible(false);
    hideAtMovementEnd(nInArm);
    fightLayer->addChild(nInArm, 2000);
}

void UI_WJ::initOtherLayer() {
    // A batch draws from one texture, so what is added to it must come from this sheet; 29 is only
    // its starting capacity.
    numBatch = engine::SpriteBatchNode::create("DUV_QOV_RPG/PNG/fPlist" + languageSuffix + ".png", 29);
    if (numBatch) otherLayer->addChild(numBatch, 100);
    kaiShiArm = engine::Armature::create(Tool::getResNameWithLanguage("KaiShi"));
    if (kaiShiArm) {
        kaiShiArm->setPosition(engine::Vec2(winSize.width / 2, winSize.height / 2));
        kaiShiArm->setVisible(false);
        // The end of the start banner is what begins the fight: its movement events go straight to
        // fight().
        kaiShiArm->getAnimation()->setMovementEventCallFunc(
            [this](engine::Armature* a, engine::MovementEventType e, const std::string& m) { fight(a, e, m); });
        otherLayer->addChild(kaiShiArm, 600);
    }
    tsNPC = FightTS_WJ::createFightTS("SuoDing");
    tsEnemy = FightTS_WJ::createFightTS("SuoDing_2");
    tsGoods = FightTS_WJ::createFightTS("SuoDing_3");
    for (FightTS_WJ* marker : {tsNPC, tsEnemy, tsGoods}) {
        if (marker) otherLayer->addChild(marker, 300);
    }
}

void UI_WJ::initUILayer() {
    // Loaded before the overlay is created, and entered in armResMap so that the destructor
    // releases them with the other names there.
    for (const char* name : {"F_ShenXian", "F_ShenXian_G_1", "F_ShenXian_G_2"}) addSysResCacheMark(name);
    fightSX = FightSX_WJ::createFightShenXian();
    if (fightSX) uiLayer->addChild(fightSX, 115);
    topLayer = UI_WJ_TopLayer::createLayer();
    if (topLayer) {
        // The two bars wait out of place, this one 150 up and the lower one 200 down, until
        // fightInitUI slides both to (0, 0).
        topLayer->setPosition(engine::Vec2(0.0f, 150.0f));
        uiLayer->addChild(topLayer, 100);
    }
    downLayer = UI_WJ_DownLayer::createLayer();
    if (downLayer) {
        downLayer->setPosition(engine::Vec2(0.0f, -200.0f));
        uiLayer->addChild(downLayer, 100);
    }
    emWarn = Tool::getPNG("f_em_ts");
    if (emWarn) {
        const engine::Size s = emWarn->getContentSize();
        emWarn->setPosition(engine::Vec2(winSize.width / 2, winSize.height / 2));
        // The picture is stretched to the window plus 2 each way, one to spare at each edge: 100
        // wide in a window of 960 it is scaled by 962 / 100 = 9.62. A picture without size is left
        // alone, as the division would fail.
        if (s.width > 0 && s.height > 0) emWarn->setScale((winSize.width + 2) / s.width, (winSize.height + 2) / s.height);
        emWarn->setVisible(false);
        uiLayer->addChild(emWarn, 140);
    }
}

// ---- resources

void UI_WJ::addSysResCacheMark(std::string name) {
    // Mark 1 keeps the animation loaded between fights; the destructor goes through armResMap and
    // lets it go.
    Tool::initXMLCache(name, -1);
    armResMap[name] = 1;
}

void UI_WJ::initResCache() {
    resources_.load();
}

void UI_WJ::removeResCache() {
    resources_.release();
}

// ---- the field

FightSite_WJ* UI_WJ::getFightSite(int siteIndex) const {
    // Looked up with find, because operator[] would add a null entry for an unknown index, and the
    // loops over siteMap use each entry unchecked.
    auto it = siteMap.find(siteIndex);
    return it == siteMap.end() ? nullptr : it->second;
}

FightDoor_WJ* UI_WJ::getFightDoor(int lane) const {
    auto it = doorMap.find(lane);
    return it == doorMap.end() ? nullptr : it->second;
}

void UI_WJ::initPlayer() {
    if (downLayer) downLayer->initPlayer();
}

std::vector<FIGHT_NPC_INFO> UI_WJ::lineupRecords() const {
    std::vector<FIGHT_NPC_INFO> records;
    for (const auto& unit : myNPCList) records.push_back(unit->npcInfo);
    return records;
}

bool UI_WJ::siteStandPoint(int site, engine::Vec2* point) const {
    FightSite_WJ* s = getFightSite(site);
    if (!s) return false;
    // The caller may pass null to ask just whether the site exists. For an unknown site the point
    // is left untouched.
    if (point) *point = s->standPoint;
    return true;
}

// Ends whatever the player was pointing at. The skill pause borrows this too, and removeGameData
// calls it before the units go. Clearing the drag flag matters as much as hiding the line, since
// the finger may still be down.
void UI_WJ::removeUserActionDH() {
    if (fightLine) fightLine->closeLine();
    for (FightTS_WJ* marker : {tsNPC, tsEnemy, tsGoods}) {
        if (!marker) continue;
        marker->hidden();
        marker->removeNode();
    }
    for (auto& entry : siteMap) entry.second->hidden();
    touchOrders.dragging = false;
}

void UI_WJ::removeGameData() {
    // A skill still playing when its fight ended lets the field go: the next
    // fight's layer runs, undarkened.
    if (!skillPause.jnNPCMap.empty()) {
        // The casters are dropped before JNResume, which then finds no skill left to wait for, and
        // before the units themselves are torn down below.
        skillPause.jnNPCMap.clear();
        skillPause.JNResume(0);
    }
    if (downLayer) downLayer->removeButtons();
    removeUserActionDH();
    if (touchTS) touchTS->removeNode(true);
    for (auto& entry : siteMap) {
        // The sites let go of their walkers while the units still exist; tearDownUnits comes
        // after.
        entry.second->releaseWalker();
        entry.second->hidden();
    }
    BattleScreenSteps::tearDownUnits(*this);
    // A boon still falling goes too: it would land on the next fight's
    // field where nobody may take it.
    for (const auto& goods : sxGoodsList) {
        // Goods in state 2 are not removed from their parent here, but they leave the list with
        // the others.
        if (goods->goodsState != 2) goods->removeFromParentAndCleanup(true);
    }
    sxGoodsList.clear();
    addColorMap.clear();
}

// The prepared fight: the heroes stand half a window left of their sites,
// unseen, and walk in; the bars slide in.
void UI_WJ::fightInitUI() {
    for (const auto& unit : myNPCList) {
        // Home and order are both the site the hero was placed on, so the walk-in ends there and
        // not at a target left from an earlier fight.
        unit->homeSiteId = unit->orderId = unit->siteId;
        unit->npcState = FighterState::kGoHome;
        unit->isAtkBreak = true;
        unit->setOpa(0);
        // In a window 960 wide a hero whose site is at x 300 starts at -180 and walks 480 to the
        // right.
        unit->setPosition(unit->getPosition() - engine::Vec2(winSize.width / 2, 0.0f));
    }
    UI_WJ_Ready::initNPCFetters(myNPCList);
    for (engine::Layer* bar : {static_cast<engine::Layer*>(topLayer), static_cast<engine::Layer*>(downLayer)}) {
        if (bar)
            bar->runAction(
                engine::EaseExponentialOut::create(engine::MoveTo::create(kBarsIn, engine::Vec2(0.0f, 0.0f))));
    }
    Tool::playBackGroundMusic("fightBG");
    if (topLayer) topLayer->showTopJD();
    if (downLayer) downLayer->initPlayer();
    // The short delay lets this call finish and puts the first walking step in a later frame.
    scheduleOnce([this](float dt) { editInFightThreadBegin(dt); }, 0.01f, "editInFightThreadBegin");
}

void UI_WJ::editInFightThreadBegin(float) {
    schedule([this](float dt) { editInFightThread(dt); }, "editInFightThread");
}

// Runs each frame until the lineup stands: it moves the heroes, fades them in by their place
// relative to the field's left edge, and counts those whose state has become kSeek. With three
// heroes, two standing means another frame; the third starts the banner. An empty lineup passes at
// once, as 0 is not less than 0.
void UI_WJ::editInFightThread(float dt) {
    size_t standing = 0;
    const float left = fightRect.getMinX();
    // The loop goes over a copy, so a change to myNPCList during a hero's step cannot upset it.
    const Units heroes = myNPCList;
    for (const auto& unit : heroes) {
        unit->doEditSite(dt);
        const float x = unit->getPositionX();
        // leavingOpacity can fall below 0 for a hero far outside the field; such a hero is simply
        // unseen.
        unit->setOpa(std::max(0, FightStageRules::leavingOpacity(x, left)));
        if (unit->npcState == FighterState::kSeek) ++standing;
    }
    if (standing < heroes.size()) return;
    // Stopped before the banner starts, or the next frame would find the heroes still standing and
    // start it again.
    unschedule("editInFightThread");
    Tool::playSoundEffect("f_BeginFight");
    engine::ArmatureAnimation* banner = kaiShiArm ? kaiShiArm->getAnimation() : nullptr;
    // A missing banner, or one without movements, would never report its end and the fight would
    // never begin; fight() is therefore called with the COMPLETE event the banner would have sent.
    if (!banner || banner->getMovementCount() == 0) {
        PLOG_W(kTag, "no start banner; the fight begins at once");
        fight(kaiShiArm, engine::MovementEventType::COMPLETE, "");
        return;
    }
    kaiShiArm->setVisible(true);
    banner->playWithIndex(0);
}

// ---- the worker and the background

void UI_WJ::autoNetThreadCallBack(int event, const NetPayload&) {
    // Both events concern the ready screen alone, so without it they are dropped.
    if (!wjReady) return;
    if (event == 1) {
        std::vector<FIGHT_NPC_INFO> owned;
        for (const FIGHT_NPC_INFO& hero : Game_Unpack::unpackFightNPCInfoList(1, proLvlCap)) {
            if (hero.owned == 1) owned.push_back(hero);
        }
        // Just the number of heroes is compared: the list is replaced and the open tab rebuilt
        // when the count has changed, which spares the ready screen a rebuild at each event.
        if (owned.size() != myNPCInfoList.size()) {
            myNPCInfoList = owned;
            wjReady->initChoNPCByIdx(wjReady->choTabIdx);
        }
    } else if (event == 2) {
        wjReady->refreshDayFigures();
    }
}

// Answers false only when there is no endless screen. True does not mean a panel was opened: it is
// also the answer when no fight is running, a panel is already up or the top bar is missing.
bool UI_WJ::backgroundPause() {
    UI_WJ* screen = instance.get();
    if (!screen) return false;
    if (screen->gameState != BattleState::kFighting || screen->getChildByTag(kPauseTag) || !screen->topLayer)
        return true;
    // Set before touchPause, which opens the panel, so the flag is already there when it is read.
    screen->topLayer->pauseNoAnim = 1;
    screen->topLayer->touchPause(nullptr);
    return true;
}

// ---- touches on and off

void UI_WJ::onEnter() {
    touchListener = engine::EventListenerTouchOneByOne::create();
    // A touch this listener claims goes no further to the listeners behind it.
    touchListener->setSwallowTouches(true);
    touchListener->onTouchBegan = [this](engine::Touch* t, engine::Event* e) { return onTouchBegan(t, e); };
    touchListener->onTouchMoved = [this](engine::Touch* t, engine::Event* e) { onTouchMoved(t, e); };
    touchListener->onTouchEnded = [this](engine::Touch* t, engine::Event* e) { onTouchEnded(t, e); };
    touchListener->onTouchCancelled = [this](engine::Touch* t, engine::Event* e) { onTouchCancelled(t, e); };
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(touchListener, this);
    Layer::onEnter();
}

void UI_WJ::onExit() {
    if (touchListener) {
        getEventDispatcher()->removeEventListener(touchListener);
        // The dispatcher's reference may have been the last, so the plain pointer is cleared and
        // cannot be used after the removal.
        touchListener = nullptr;
    }
    Layer::onExit();
}

// ---- tear-down

UI_WJ::~UI_WJ() {
    // Goes first, so that an answer arriving from now on finds no hook into a screen half torn
    // down.
    ModeOutcome::clearHooks(MODE_OUTCOME_ENDLESS, this);
    // A newer screen may have registered itself already; then the pause and hero sources are its
    // own and must stay.
    if (instance.get() == this) {
        Tool::setBattlePause(kBackgroundPauseOrder, nullptr);
        UI_TV::setFieldHeroSource(UI_TV::FIELD_WJ, nullptr);
    }
    // The overlay, the goods and, further down, the caves are told to leave while the field can
    // still be reached; the child nodes themselves are freed later, by the base class.
    if (fightSX) fightSX->leaveField();
    for (const auto& goods : sxGoodsList) goods->leaveField();
    removeGameData();
    for (auto& entry : doorMap) entry.second->leaveField();
    skillPause.clear();
    unscheduleAllCallbacks();
    // The time scale belongs to the director's scheduler, not to this screen: a slow motion cut
    // short here would otherwise slow whatever scene comes next.
    engine::Director::getInstance()->getScheduler()->setTimeScale(1.0f);
    skillPause.releaseFlash();
    // Releases every name in the map whatever its mark; the marks matter just between fights.
    for (const auto& entry : armResMap) {
        std::string name = entry.first;
        Tool::removeXMLCache(name, 0);
    }
    for (const auto& entry : effResMap) {
        std::string name = entry.first;
        Tool::removeMusicEffCache(name, 0);
    }
    std::string sheet = "cm" + std::to_string(mapIdx) + "Plist";
    Tool::removePlistCache(sheet, 0);
    removeResCache();
    // Cleared last, since the steps above may still ask for the screen or the field, and only if
    // they still point to this one, so a newer screen keeps its place.
    instance.clearIf(this);
    EndlessField::clearCurrentIf(this);
}
