// The PVP battle screen's set-up, grid, gates, layers, resources, field
// and tear-down.
#include "pvp/UI_PVP.h"

#include <cstdio>

#include "engine/Armature.h"
#include "engine/ArmatureAnimation.h"
#include "engine/AutoreleasePool.h"
#include "engine/Bone.h"
#include "engine/BoneSkin.h"
#include "engine/Director.h"
#include "engine/EventListenerTouchOneByOne.h"
#include "engine/Scheduler.h"
#include "engine/Sprite.h"
#include "engine/SpriteBatchNode.h"
#include "engine/SpriteFrameCache.h"
#include "engine/StaticInstance.h"

#include "copy/UI_Fight_Pause.h"
#include "data/GameGlobal.h"
#include "data/Game_Unpack.h"
#include "data/TextFormat.h"
#include "fight/BattleScreenSteps.h"
#include "fight/FightTS.h"
#include "fight/FighterCodes.h"
#include "globals/GlobalReset.h"
#include "net/CurlHttp.h"
#include "net/NetActTable.h"
#include "net/UI_Net_Main_Thread.h"
#include "pvp/FightDoor_PVP.h"
#include "pvp/FightNPC_PVP.h"
#include "pvp/FightPieces_PVP.h"
#include "pvp/PvpGeometry.h"
#include "pvp/UI_Loading_PVP.h"
#include "pvp/UI_PVP_DownLayer.h"
#include "pvp/UI_PVP_Ready.h"
#include "pvp/UI_PVP_Result.h"
#include "pvp/UI_PVP_TopLayer.h"
#include "tool/ColorTintMap.h"
#include "tool/ResourceLists.h"
#include "tool/Tool.h"

#include "fight/FightSkillPause.ipp"

// The template's bodies come from the .ipp included just above, so its code for PVP fighters is
// generated here.
template class FightSkillPause<FightNPC_PVP, PvpSkillColumn>;

namespace {

// The screen that is alive now. create() sets it before anything is built and the destructor
// clears it; callbacks look the screen up here instead of keeping a pointer.
engine::StaticInstance<UI_PVP> instance;
ZAMO_RESET_TO_START(instance);

// The size is deduced from the array, so a name added to a list is picked up without a count to
// maintain.
template <size_t N>
std::vector<std::string> namesOf(const char* const (&list)[N]) {
    return std::vector<std::string>(list, list + N);
}

template <size_t N>
std::vector<std::string> withLanguage(const char* const (&list)[N]) {
    std::vector<std::string> names = namesOf(list);
    // Works in place on the copied names; the constant lists keep their bare names and can be used
    // again for another language.
    Tool::setArrayLanguage(names.data(), static_cast<int>(names.size()));
    return names;
}

// The lists as loaded: sheets and animations with the edition's language
// suffix, set when loaded; the music always.
ResourceLists loaded{{}, {}, {}, namesOf(UI_PVP::init_UI_PVP_MUSIC_BG), namesOf(UI_PVP::init_UI_PVP_MUSIC_EFF)};
ZAMO_RESET_TO_START(loaded);

}  // namespace

const char* const UI_PVP::init_UI_PVP_Plist[9] = {"aPlist", "zsPlist", "gPlist",  "sthPlist", "fPlist",
                                                      "cmPVPPlist", "pvpPlist", "pawPlist", "xcPlist"};
const char* const UI_PVP::init_UI_PVP_XML[40] = {
    "HeShang",      "JiaoXue",    "ZanTing",      "ZanTing_1",   "JieSuan_RenWu", "JieSuan_ShengLi_1",
    "JieSuan_ShengLi_2", "JXingXing", "ZhanDouShiBai", "ZhanDouShiBai_1", "F_R_Baoxiang", "F_R_G_Xing",
    "ShanDongPoSui", "ChuGuai_JT", "SuoDing",      "SuoDing_2",   "SuoDing_3",     "F_TXBS_Guang",
    "F_DaJi",       "Fight_N_In", "Boss_Ring",    "Elit_Ring",   "RWXuanDing",    "FengYin",
    "F_NQ",         "ShanGuang_jn", "KaiShi",     "F_DiXian",    "ZengQiang",    "P_F_JT",
    "P_F_Jz",       "P_F_Jzt",    "P_F_Lose",     "P_F_Win",     "XC_BaiHu",      "XC_QingShi",
    "XC_QiLin",     "XC_TianGou", "XC_HouZi",     "XC_WuGui"};
// The two music lists hold plain literals and are initialised before any code runs, so `loaded`
// can read them although it stands earlier in the file.
const char* const UI_PVP::init_UI_PVP_MUSIC_BG[2] = {"fightBG", "fightBG_J"};
const char* const UI_PVP::init_UI_PVP_MUSIC_EFF[23] = {
    "f_AtkShanDongBegin", "f_AtkShanDongEnd", "f_BeginFight", "f_BossInFight", "f_BossLose", "f_BsShanGuang",
    "f_DropGoods",        "f_InFightNumMax",  "f_InFightNumUp", "f_LockNPC",   "f_NpcInFight", "f_NQIng",
    "f_ResultLose",       "f_ResultStar",     "f_ResultWin",  "f_ShanDongPoSui", "f_ShuoShuRen",
    "f_ShuoShuRen_Pai",   "f_OssivHan",       "f_OssivPao",   "f_OssivShuaiDao", "f_TSDiRen", "f_AtkShanDong"};

// ---- creation

UI_PVP::UI_PVP()
    : skillPause(SkillPause::Screen{this, &UI_Fight_Pause::pause, &UI_Fight_Pause::resume, nullptr, nullptr}) {}

UI_PVP* UI_PVP::create() {
    return engine::createWith<UI_PVP>([](UI_PVP& screen) {
        // The order matters. The instance comes first so that pieces built during init can find
        // the screen, the resources are loaded before sprites and armatures are made from them,
        // and winSize is set before initField places things by it.
        instance.set(&screen);
        initResCache();
        screen.skillPause.initFlash();
        screen.winSize = engine::Director::getInstance()->getWinSize();
        screen.init();
        return true;
    });
}

UI_PVP* UI_PVP::getInstance() { return instance.get(); }

// Points to the living list, not a copy, and is null while no screen exists; the pointer must not
// be kept beyond the screen's life.
UI_PVP::Units* UI_PVP::getMyNPC() { return instance.get() ? &instance.get()->myNPCList : nullptr; }

UI_PVP::Units* UI_PVP::getEnNPC() { return instance.get() ? &instance.get()->enNPCList : nullptr; }

std::string UI_PVP::describe() const {
    char text[96];
    std::snprintf(text, sizeof(text), "state=%d against=%d units=%zu/%zu", gameState, opponentInfo.uid,
                  myNPCList.size(), enNPCList.size());
    return text;
}

bool UI_PVP::init() {
    if (!Layer::init()) return false;
    // curlHttp is created in initField, so it also marks that the field is built: a second init
    // does not add the children again.
    if (!curlHttp) initField();
    return true;
}

// Builds the screen once, in order of dependence: the network client before the worker and the
// outcome report that receive it, the four layers before the pieces added to them, and the lobby
// last. Most pieces may come back null and are then left out, which is why later code tests these
// pointers.
void UI_PVP::initField() {
    isWin = dragging = false;
    opponentIdx = rankGain = 0;
    gameState = BattleState::kBefore;
    proLvlCap = Game_Unpack::getUserFightMaxProLvl();
    loadingLayer = UI_Loading_PVP::create();
    if (loadingLayer) {
        loadingLayer->setVisible(false);
        // The first three entries also test pvpReady, because the curtain exists before the lobby
        // does.
        loadingLayer->setModeTable({[] {
                                        UI_PVP* s = UI_PVP::getInstance();
                                        if (s && s->pvpReady) s->pvpReady->atkZRLoadingToDefZR();
                                    },
                                    [] {
                                        UI_PVP* s = UI_PVP::getInstance();
                                        if (s && s->pvpReady) s->pvpReady->defZRLoadingToAtkZR();
                                    },
                                    [] {
                                        UI_PVP* s = UI_PVP::getInstance();
                                        if (s && s->pvpReady) s->pvpReady->atkZRLoadingToFight();
                                    },
                                    [] {
                                        if (UI_PVP* s = UI_PVP::getInstance()) s->fightLoadingToAtkZR();
                                    }});
        addChild(loadingLayer, ModeCurtain::kCurtainZ);
    }
    curlHttp = CurlHttp::createCurlHttp();
    if (curlHttp) addChild(curlHttp, kCurlZ);
    // The worker's callback passes on only the event number; the payload is dropped, so
    // autoNetThreadCallBack has to read its data afresh.
    if (UI_Net_Main_Thread* worker = UI_Net_Main_Thread::createNetMainThread(
            curlHttp, [](int event, const NetPayload&) {
                if (UI_PVP* s = UI_PVP::getInstance()) s->autoNetThreadCallBack(event, nullptr);
            }))
        addChild(worker, kNetThreadZ);
    initMyNPCList();
    // Fills the four layer pointers; the code below adds to them without a test.
    BattleScreenSteps::addLayers(this, mapLayer, fightLayer, otherLayer, uiLayer);
    if (engine::Sprite* map = Tool::getPNG("c_map_b_pvp")) {
        map->setPosition(engine::Vec2(winSize.width / 2, winSize.height / 2));
        mapLayer->addChild(map, 1, 1);
    }
    mapFront = Tool::getPNG("c_map_d_pvp");
    if (mapFront) {
        mapFront->setPosition(engine::Vec2(winSize.width / 2, mapFront->getContentSize().height / 2));
        // Within mapLayer the order runs from the map and the sites at 1, through the line at 2,
        // the touch mark at 3 and the gates at 10, up to this front picture at 100. The sites
        // share the map's order but are added later, so they are drawn over it.
        mapLayer->addChild(mapFront, 100);
    }
    // The skill pause shares this pointer, which is null if the picture could not be loaded.
    skillPause.mapFront = mapFront;
    const PvpGeometry grid(winSize);
    fightRect = grid.fightRect;
    myDoor = FightDoor_PVP::createFightDoor(1, grid.myGateRect, grid.myGatePos);
    enDoor = FightDoor_PVP::createFightDoor(0, grid.enGateRect, grid.enGatePos);
    for (FightDoor_PVP* gate : {myDoor, enDoor}) {
        if (!gate) continue;
        mapLayer->addChild(gate, 10);
        gate->playDoorArm(0);
    }
    for (int id : PvpGeometry::siteIds()) {
        FightSite_PVP* site = FightSite_PVP::createFightSite(id, grid.siteRect(id));
        // A site that could not be made gets no entry in siteMap, so the map holds no null and
        // loops over it need no test.
        if (!site) continue;
        site->setPosition(grid.siteCentre(id));
        // The node sits at the cell's centre, while fighters are given a lower point, 0.3 of the
        // cell's height above its bottom edge.
        site->standPoint = grid.standPoint(id);
        mapLayer->addChild(site, 1);
        siteMap[id] = site;
    }
    fightLine = FightLine_PVP::createFightLine();
    if (fightLine) mapLayer->addChild(fightLine, 2);
    touchTS = FightTouchTS_PVP::createFightTouchTS();
    if (touchTS) mapLayer->addChild(touchTS, 3);
    skillPause.addBlackMask(mapLayer, winSize.width, winSize.height);
    resultLayer = UI_PVP_Result::createCopyResult();
    if (resultLayer) {
        resultLayer->setVisible(false);
        addChild(resultLayer, kResultZ);
    }
    initUILayer();
    initFightLayer();
    initOtherLayer();
    // A fight whose report did not arrive goes again now, silently; one an
    // earlier release kept spends its fight on a win and gets its rewards as
    // against the middle opponent.
    ModeOutcome::Hooks hooks;
    // The owner is the key by which the destructor removes these hooks. They capture this screen,
    // so they must not outlast it.
    hooks.owner = this;
    hooks.applied = [this](const MODE_OUTCOME_INFO& o) { return outcomeApplied(o); };
    hooks.notSaved = [this](const MODE_OUTCOME_INFO& o) { outcomeNotSaved(o); };
    ModeOutcome::enter(MODE_OUTCOME_PVP, hooks,
                       [this](MODE_OUTCOME_INFO& o) {
                           o.spend = o.win ? 1 : 0;
                           if (o.win) o.rewards = drawRewards(1);
                       },
                       curlHttp);
    // Until this is set, autoNetThreadCallBack returns at once and the curtain's lobby changes do
    // nothing.
    pvpReady = UI_PVP_Ready::createPVPReady();
    if (pvpReady) addChild(pvpReady, kReadyZ);
}

void UI_PVP::initUILayer() {
    topLayer = UI_PVP_TopLayer::createLayer();
    if (topLayer) {
        topLayer->setPosition(engine::Vec2(0, 150));
        uiLayer->addChild(topLayer, 100);
    }
    downLayer = UI_PVP_DownLayer::createLayer();
    if (downLayer) {
        downLayer->setPosition(engine::Vec2(0, -200));
        uiLayer->addChild(downLayer, 100);
    }
}

void UI_PVP::initFightLayer() {
    nInArm = engine::Armature::create("Fight_N_In");
    if (!nInArm) return;
    nInArm->setVisible(false);
    nInArm->getAnimation()->setMovementEventCallFunc(
        [](engine::Armature* a, engine::MovementEventType event, const std::string&) {
            // Only a movement that ends reports COMPLETE; a looping one reports its rounds
            // differently and would stay visible.
            if (event == engine::MovementEventType::COMPLETE) a->setVisible(false);
        });
    fightLayer->addChild(nInArm, 2000);
}

void UI_PVP::initOtherLayer() {
    // A batch node draws sprites of one texture only, so number sprites added to it must come from
    // this sheet in the same language.
    numBatch = engine::SpriteBatchNode::create("DUV_QOV_RPG/PNG/fPlist" + languageSuffix + ".png", 29);
    if (numBatch) otherLayer->addChild(numBatch, 100);
    kaiShiArm = engine::Armature::create(Tool::getResNameWithLanguage("KaiShi"));
    if (kaiShiArm) {
        kaiShiArm->setPosition(engine::Vec2(winSize.width / 2, winSize.height / 2));
        kaiShiArm->setVisible(false);
        kaiShiArm->getAnimation()->setMovementEventCallFunc(
            [this](engine::Armature* a, engine::MovementEventType event, const std::string& name) { fight(a, event, name); });
        otherLayer->addChild(kaiShiArm, 600);
    }
    tsNPC = FightTS::createFightTS("SuoDing");
    if (tsNPC) otherLayer->addChild(tsNPC, 300);
}

void UI_PVP::initMyNPCList() {
    // Emptied first, so that a repeated call does not list the heroes twice.
    myNPCInfoList.clear();
    for (const FIGHT_NPC_INFO& hero : Game_Unpack::unpackFightNPCInfoList(1, 0)) {
        if (hero.owned == 1) myNPCInfoList.push_back(hero);
    }
}

void UI_PVP::initResCache() {
    // The names are built anew from the bare lists at each call, so a suffix is never added twice.
    // removeResCache releases what `loaded` holds, which is the set of names loaded here, even if
    // the language has changed since.
    loaded.plists = withLanguage(init_UI_PVP_Plist);
    loaded.xmls = withLanguage(init_UI_PVP_XML);
    loaded.load();
}

void UI_PVP::removeResCache() {
    loaded.release();
}

// ---- between fights and the end

void UI_PVP::removeUserActionDH() {
    // Ends a drag in progress. removeGameData calls this before it tears down the units, so the
    // aiming pieces let go while the fighters still exist.
    if (fightLine) fightLine->closeLine();
    if (tsNPC) {
        tsNPC->hidden();
        tsNPC->removeNode();
    }
    dragging = false;
}

void UI_PVP::removeGameData() {
    // Clears what belongs to one fight and leaves the screen's own layers, sites and gates in
    // place. The destructor runs it too, possibly on a field that was only partly built, hence the
    // tests.
    if (downLayer) downLayer->removeButtons();
    removeUserActionDH();
    // The sites let go of their walkers before tearDownUnits, so that none still refers to a unit
    // that has been torn down.
    for (auto& entry : siteMap) entry.second->releaseWalker();
    if (touchTS) touchTS->removeNode(true);
    BattleScreenSteps::tearDownUnits(*this);
    skillPause.clear();
    // A gate's tint ends with its fight, before the tints are forgotten.
    for (FightDoor_PVP* gate : {myDoor, enDoor})
        if (gate) gate->endHitFlash();
    addColorMap.clear();
}

UI_PVP::~UI_PVP() {
    // First, because the hooks capture this screen and a report that arrived later would call into
    // a destroyed object.
    ModeOutcome::clearHooks(MODE_OUTCOME_PVP, this);
    removeGameData();
    for (FightDoor_PVP* gate : {myDoor, enDoor}) {
        // The gates are children and are still alive here; they are released only after this body,
        // when the base class is destroyed. They leave while the field's members can still be
        // used.
        if (gate) gate->leaveField();
    }
    unscheduleAllCallbacks();
    // The scheduler is shared by the whole game, so a changed speed would otherwise carry over
    // into the next scene.
    engine::Director::getInstance()->getScheduler()->setTimeScale(1.0f);
    // The names collected in these two maps are dropped one by one; the fixed lists follow through
    // removeResCache.
    for (const auto& entry : armResMap) {
        std::string name = entry.first;
        Tool::removeXMLCache(name, 0);
    }
    for (const auto& entry : effResMap) {
        std::string name = entry.first;
        Tool::removeMusicEffCache(name, 0);
    }
    removeResCache();
    skillPause.releaseFlash();
    // Clears the pointer only if it still names this screen. If a new screen was created before
    // this one died, the new one stays registered.
    instance.clearIf(this);
}

void UI_PVP::autoNetThreadCallBack(int event, void*) {
    if (!pvpReady) return;
    if (event == 1) {
        std::vector<FIGHT_NPC_INFO> owned;
        for (const FIGHT_NPC_INFO& hero : Game_Unpack::unpackFightNPCInfoList(1, 0)) {
            if (hero.owned == 1) owned.push_back(hero);
        }
        // Only the number of owned heroes is compared: 12 before and 12 now leaves everything as
        // it is, while 13 replaces the list and rebuilds the chooser on the tab that is open.
        if (owned.size() == myNPCInfoList.size()) return;
        myNPCInfoList = owned;
        pvpReady->initChoNPCByIdx(pvpReady->choTabIdx);
    } else if (event == 2) {
        pvpReady->updateFights();
    }
}

// ---- the field

FightSite_PVP* UI_PVP::getFightSite(int siteIndex) const {
    // Looked up with find, because operator[] would insert a null entry for an unknown id and
    // removeGameData would then call through it.
    auto it = siteMap.find(siteIndex);
    return it == siteMap.end() ? nullptr : it->second;
}

void UI_PVP::updateHPSprite(int side, int value, int max) {
    if (topLayer) topLayer->updateHPSprite(side, value, max);
}

void UI_PVP::updateHPMark(int side, int value, int max) {
    if (topLayer) topLayer->updateHPMark(side, value, max);
}

std::vector<FIGHT_NPC_INFO> UI_PVP::lineupRecords() const {
    std::vector<FIGHT_NPC_INFO> records;
    // Copies the records in the order of myNPCList, so later changes to a fighter do not show in
    // the result. The entries must not be null.
    for (const auto& f : myNPCList) records.push_back(f->npcInfo);
    return records;
}

bool UI_PVP::siteStandPoint(int site, engine::Vec2* point) const {
    FightSite_PVP* s = getFightSite(site);
    if (!s) return false;
    // A caller that only wants to know whether the site exists may pass null.
    if (point) *point = s->standPoint;
    return true;
}

// ---- the gate beasts

float UI_PVP::getXCEff(int kind, int grade) {
    static const float light[6] = {0.005f, 0.01f, 0.015f, 0.025f, 0.035f, 0.05f};
    static const float qilin[6] = {0.01f, 0.02f, 0.03f, 0.05f, 0.07f, 0.10f};
    static const float steady[6] = {0.01f, 0.02f, 0.03f, 0.04f, 0.05f, 0.06f};
    // Grades outside 0 to 4, negative ones included, use the last column. Kind 1 gives 0.03 at
    // grade 2 but 0.10 at grade 9 or -1; an unknown kind gives 0.
    const int step = grade >= 0 && grade <= 4 ? grade : 5;
    switch (kind) {
    case 0: case 2: case 4: return light[step];
    case 1: return qilin[step];
    case 3: case 5: return steady[step];
    default: return 0.0f;
    }
}

std::string UI_PVP::getXCName(int kind) {
    static const char* const names[6] = {"XC_QingShi", "XC_QiLin", "XC_TianGou", "XC_HouZi", "XC_WuGui", "XC_BaiHu"};
    // An unknown kind still gets a valid figure name. getXCChangeBoneNum answers 0 for it, so that
    // figure appears with its own skins unchanged.
    return kind >= 0 && kind < 6 ? names[kind] : "XC_TianGou";
}

int UI_PVP::getXCChangeBoneNum(int kind) {
    // In the same order as the names in getXCName; a new beast needs an entry in both and in
    // getXCEff.
    static const int bones[6] = {11, 9, 7, 14, 7, 12};
    return kind >= 0 && kind < 6 ? bones[kind] : 0;
}

engine::Armature* UI_PVP::getXCArmature(int kind, int grade) {
    const std::string name = getXCName(kind);
    engine::Armature* beast = engine::Armature::create(name);
    if (!beast) return nullptr;
    // The skins are exchanged before the animation starts, so the beast is not shown in its
    // default look first.
    changeXCBone(name, beast, grade, getXCChangeBoneNum(kind));
    // The two -1 values leave the blend time and the looping to the animation's own data.
    beast->getAnimation()->play("b", -1, -1);
    return beast;
}

void UI_PVP::changeXCBone(const std::string& name, engine::Armature* arm, int grade, int count) {
    engine::SpriteFrameCache* frames = engine::SpriteFrameCache::getInstance();
    for (int n = 1; n <= count; ++n) {
        // Frames count grades from 1 while callers count from 0: XC_QiLin at grade 0, piece 3, is
        // XC_Skin_XC_QiLin_Z_A_1_3.png and goes on bone L_XC_QiLin_A_3.
        const std::string frame = TextFormat::format("XC_Skin_%s_Z_A_%i_%i.png", {name, grade + 1, n});
        // The sheet must already be in the frame cache. A piece without a frame or bone is skipped
        // alone and keeps its old skin; the others are still exchanged.
        if (!frames->hasSpriteFrame(frame)) continue;
        engine::Bone* bone = arm->getBone(TextFormat::format("L_%s_A_%i", {name, n}));
        if (!bone) continue;
        engine::BoneSkin* skin = engine::BoneSkin::createWithSpriteFrameName(frame);
        if (!skin) continue;
        bone->addDisplay(skin, 0);
        // The forced flag keeps the playing animation from switching the bone to another display.
        bone->changeDisplayWithIndex(0, true);
    }
}
