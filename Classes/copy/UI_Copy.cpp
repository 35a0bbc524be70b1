/*
 * Builds the campaign battle screen, starts its fight and takes it all down again. create
 * registers the screen as the current instance and field before init runs; init reads the stage's
 * wave rules first and uses what it finds to decide which animations and nodes the layers get.
 * readyFight then plays the start animation, whose end calls fight, and that schedules mainThread.
 * The unit lists, siteMap and doorMap are the state these steps share, while armResMap gathers the
 * animation names the destructor has to release.
 */
#include "copy/UI_Copy.h"

#include <algorithm>
#include <cstdio>

#include "engine/ActionEase.h"
#include "engine/ActionInstant.h"
#include "engine/ActionTransform.h"
#include "engine/Armature.h"
#include "engine/ArmatureAnimation.h"
#include "engine/AutoreleasePool.h"
#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "globals/GlobalReset.h"
#include "engine/Label.h"
#include "engine/LayerColor.h"
#include "engine/Menu.h"
#include "engine/MenuItemSprite.h"
#include "log/PlatformLog.h"
#include "engine/Scheduler.h"
#include "engine/Sequence.h"
#include "engine/Sprite.h"
#include "engine/SpriteBatchNode.h"
#include "engine/StaticInstance.h"

#include "copy/CopyWorldSeam.h"
#include "copy/UI_Copy_DownLayer.h"
#include "copy/UI_Copy_Result.h"
#include "copy/UI_Copy_TopLayer.h"
#include "copy/UI_Dialog.h"
#include "copy/UI_Fight_Pause.h"
#include "copy/UI_Fight_Cho.h"
#include "copy/UI_Fight_Drop_Goods.h"
#include "data/GameGlobal.h"
#include "data/Game_Unpack.h"
#include "fight/BattleScreenSteps.h"
#include "fight/CKArmature.h"
#include "fight/FightDoor.h"
#include "fight/FightGeometry.h"
#include "fight/FightLine.h"
#include "fight/FightNPC.h"
#include "fight/FightSX.h"
#include "fight/FightSXGoods.h"
#include "fight/FightSite.h"
#include "fight/FightSkillPause.ipp"
#include "fight/FightStageRules.h"
#include "fight/FightTS.h"
#include "fight/FightTouchTS.h"
#include "fight/LongRange.h"
#include "net/CurlHttp.h"
#include "net/NetPayload.h"
#include "net/ToolBridge.h"
#include "net/UI_Net_Main_Thread.h"
#include "tool/ColorTintMap.h"
#include "tool/Tool.h"
#include "tool/TouchListeners.h"
#include "tool/UI_TV.h"

namespace {

const char* kTag = "UI_Copy";

engine::StaticInstance<UI_Copy> instance;
ZAMO_RESET_TO_START(instance);

// The lists handed out while no screen exists; always empty.
CampaignField::Units noUnits;
ZAMO_RESET_WITH(noUnits, [] { noUnits.clear(); });

const char* const kPlists[] = {"aPlist", "zsPlist", "gPlist", "sthPlist", "fPlist"};
const char* const kXmls[] = {"HeShang", "JiaoXue", "ZanTing", "ZanTing_1", "JieSuan_RenWu", "JieSuan_ShengLi_1",
                             "JieSuan_ShengLi_2", "JXingXing", "ZhanDouShiBai", "ZhanDouShiBai_1", "F_R_Baoxiang",
                             "F_R_G_Xing", "ShanDongPoSui", "ChuGuai_JT", "SuoDing", "SuoDing_2", "SuoDing_3",
                             "F_TXBS_Guang", "F_DaJi", "Fight_N_In", "Boss_Ring", "Elit_Ring", "RWXuanDing",
                             "FengYin", "F_NQ", "ShanGuang_jn", "KaiShi", "F_DiXian", "ZengQiang"};
const char* const kAnXmls[] = {"DropGoods"};
const char* const kMusicBGs[] = {"fightBG", "fightBG_J"};
const char* const kMusicEffs[] = {"f_AtkShanDongBegin", "f_AtkShanDongEnd", "f_BeginFight", "f_BossInFight",
                                  "f_BossLose", "f_BsShanGuang", "f_DropGoods", "f_InFightNumMax",
                                  "f_InFightNumUp", "f_LockNPC", "f_NpcInFight", "f_NQIng", "f_ResultLose",
                                  "f_ResultStar", "f_ResultWin", "f_ShanDongPoSui", "f_ShuoShuRen",
                                  "f_ShuoShuRen_Pai", "f_OssivHan", "f_OssivPao", "f_OssivShuaiDao", "f_TSDiRen",
                                  "f_AtkShanDong"};

template <size_t N>
std::vector<std::string> listOf(const char* const (&names)[N]) {
    // N is deduced from the array, so a name added to one of the lists above is picked up without
    // a count to keep in step.
    return std::vector<std::string>(names, names + N);
}

void hideAtMovementEnd(engine::Armature* a) {
    a->getAnimation()->setMovementEventCallFunc(
        [](engine::Armature* arm, engine::MovementEventType event, const std::string&) {
            // Looping animations report LOOP_COMPLETE instead, so they stay visible.
            if (event == engine::MovementEventType::COMPLETE) arm->setVisible(false);
        });
}

// Counts the lanes in a three-bit mask: 5 gives 2 and 7 gives 3.
int laneBits(int mask) { return (mask & 1) + ((mask >> 1) & 1) + ((mask >> 2) & 1); }

} // namespace

// ---- instance and lists

UI_Copy* UI_Copy::create(CK_INFO* stage, bool showPickFirst) {
    return engine::createWith<UI_Copy>([&](UI_Copy& screen) {
        // Registered before init, so that getInstance, getMyNPC and the current field already
        // answer with this screen while its layers and units are being built. ckInfo must be set
        // before init too, since init fails without it.
        instance.set(&screen);
        CampaignField::setCurrent(&screen);
        // Both callbacks go through static methods and capture no pointer to the screen. The
        // destructor takes them out again.
        Tool::setBattlePause(kBackgroundPauseOrder, [] { return UI_Copy::backgroundPause(); });
        UI_TV::setFieldHeroSource(UI_TV::FIELD_CAMPAIGN, [] { return UI_Copy::fieldHeroIds(); });
        screen.ckInfo = stage;
        screen.isShowCho = showPickFirst;
        return screen.init();
    });
}

UI_Copy* UI_Copy::getInstance() { return instance.get(); }

CampaignField::Units& UI_Copy::getMyNPC() {
    if (UI_Copy* s = instance.get()) return s->myNPCList;
    // Callers get a reference they can change, so the shared list is emptied each time it is
    // handed out.
    noUnits.clear();
    return noUnits;
}

CampaignField::Units& UI_Copy::getEnNPC() {
    if (UI_Copy* s = instance.get()) return s->enNPCList;
    noUnits.clear();
    return noUnits;
}

std::vector<int> UI_Copy::fieldHeroIds() {
    std::vector<int> ids;
    for (const auto& unit : getMyNPC()) {
        // Units of another kind, such as the kDemo ones of placeDemoHeroes, are left out.
        if (unit->npcType == FighterKind::kHero) ids.push_back(unit->npcInfo.id);
    }
    return ids;
}

// ---- construction

template class FightSkillPause<FightNPC, UI_Copy::PauseColumn>;

UI_Copy::UI_Copy()
    : touchOrders(touchScreen()),
      skillPause(pauseScreen()),
      resources_{listOf(kPlists), listOf(kXmls), listOf(kAnXmls), listOf(kMusicBGs), listOf(kMusicEffs)} {
    // The names go through the language rule before initResCache loads them, so the later release
    // works on the same names.
    Tool::setArrayLanguage(resources_.plists.data(), static_cast<int>(resources_.plists.size()));
    Tool::setArrayLanguage(resources_.xmls.data(), static_cast<int>(resources_.xmls.size()));
    initResCache();
    skillPause.initFlash();
    winSize = engine::Director::getInstance()->getWinSize();
}

bool UI_Copy::init() {
    if (!Layer::init()) return false;
    if (!ckInfo) {
        PLOG_E(kTag, "no stage to build a battle of");
        return false;
    }
    isInitOver = false;
    BattleScreenSteps::addLayers(this, mapLayer, fightLayer, otherLayer, uiLayer);

    isHard = userSetting.touch_k == 1;
    skillPause.scaleFlag = FightStageRules::kScaleStart;
    touchOrders.selSite = selDoorId = -1;
    // ownedHeroes filters by maxProLvl, so this has to be set before the call on the next line.
    maxProLvl = Game_Unpack::getUserFightMaxProLvl();
    myNPCInfoList = ownedHeroes();
    const USER_CK_INFO* first = Game_Unpack::getUserCKInfo(1);
    // The demo runs on stage 1 as long as its record exists and isn't cleared (state 2). Without a
    // record the stage is an ordinary battle.
    isDemo = ckInfo->id == 1 && first && first->state != 2;
    if (isDemo) {
        ckpList = Game_Unpack::unpackFirstFightDemoCKP();
    } else {
        ckpList = Game_Unpack::unpackCKP(ckInfo->id, ckInfo->nl_base, isHard ? ckInfo->kem_n_lvl : ckInfo->em_n_lvl,
                                         isHard);
    }
    gameState = BattleState::kBefore;
    // Runs before the layers are built, because its facts decide which of the optional animations
    // and nodes they create.
    const WaveFacts facts = resetRulesAndCollectFacts();

    initMapLayer();
    initFightLayer();
    initOtherLayer(facts.hasBoss);
    initUILayer(facts.hasBonus, facts.hasImmortal, facts.hasWarning, facts.captiveTotal);

    copyResult = UI_Copy_Result::createCopyResult();
    if (copyResult) {
        copyResult->setVisible(false);
        addChild(copyResult, kResultZ);
    }
    fightCho = UI_Fight_Cho::createCho();
    if (fightCho) addChild(fightCho, kPickZ);

    // Needs the sites and their stand points from initMapLayer and the layers to add units to, so
    // it can't move further up.
    if (isDemo) placeDemoHeroes();

    std::map<std::string, int> noSounds;
    // armResMap is one of the inputs, so this waits until the layers and the demo heroes have put
    // their names in it.
    Tool::removeMainCacheOfNoUse(mainXMLCache, mainMusicEffCache, armResMap, noSounds, 0, 0);

    // Without the pick first, the stage's dialog opens and the pick stays in the background;
    // otherwise the pick is shown at once.
    if (!isShowCho) {
        if (UI_Dialog* dialog = UI_Dialog::createDialog(ckInfo, isHard)) addChild(dialog, kDialogZ);
    } else if (fightCho) {
        fightCho->show();
    }

    curlHttp = CurlHttp::createCurlHttp();
    if (curlHttp) {
        addChild(curlHttp, kRequestZ);
        // The worker is built on the request object, so without one there is none, and the pick
        // gets no purchase events through it.
        UI_Net_Main_Thread* worker = UI_Net_Main_Thread::createNetMainThread(
            curlHttp, [this](int event, const NetPayload& data) { autoNetThreadCallBack(event, data); });
        if (worker) addChild(worker, kWorkerZ);
    }

    char name[160];
    // Stage 12 named "Gate" in hard mode gives "12-Gate-hard". A name too long for the buffer is
    // cut, not overrun.
    std::snprintf(name, sizeof(name), "%i-%s%s", ckInfo->id, ckInfo->name.c_str(), isHard ? "-hard" : "");
    ckName = name;
    Tool::tbCKStatusInfoToTalkingData(1, ckName);
    isInitOver = true;
    return true;
}

UI_Copy::SkillPause::Screen UI_Copy::pauseScreen() {
    // The two lambdas capture this while the screen is still being constructed. They are harmless
    // to make then because doorMap is read only when they are called.
    return {this, &UI_Fight_Pause::pause, &UI_Fight_Pause::resume,
            [this] { return SkillPause::caveAnimations(doorMap); }, [this] { removeUserActionDH(); }};
}

std::vector<FIGHT_NPC_INFO> UI_Copy::ownedHeroes() const {
    std::vector<FIGHT_NPC_INFO> owned;
    for (const FIGHT_NPC_INFO& hero : Game_Unpack::unpackFightNPCInfoList(1, maxProLvl)) {
        if (hero.owned == 1) owned.push_back(hero);
    }
    return owned;
}

UI_Copy::WaveFacts UI_Copy::resetRulesAndCollectFacts() {
    WaveFacts facts;
    std::map<std::string, int> noSounds;
    for (CK_P_INFO& wave : ckpList) {
        for (CK_P_NPC& rule : wave.rules) {
            // The running counters are cleared ahead of the continue statements below, so rules
            // that merely set a flag are reset as well.
            rule.state = 0;
            rule.out_num = 0;
            rule.d_time = 0;
            rule.zz_npcid = 0;
            if (!facts.hasImmortal && FightStageRules::isImmortalRule(rule.type)) {
                facts.hasImmortal = true;
                continue;
            }
            if (!facts.hasBonus && rule.type == 1) {
                facts.hasBonus = true;
                continue;
            }
            if (!facts.hasWarning && rule.type == 4) {
                facts.hasWarning = true;
                continue;
            }
            if (rule.isBoss != 0) facts.hasBoss = true;
            NPC_INFO* type = Game_Unpack::getNPCInfo(rule.npcid);
            if (!type) continue;
            // Only base forms of camp 0 are entered, each once however many rules send it.
            if (type->camp == 0 && type->base_id == 0 && emNPCLogMap.count(type->id) == 0)
                emNPCLogMap[type->id] = true;
            if (type->camp == 3) {
                const int num = rule.num < 1 ? 1 : rule.num;
                // siteId is a lane mask and num applies to each lane in it: num 2 with mask 5 adds
                // 4 captives. A mask of 0 adds num once, and a num below 1 counts as 1.
                facts.captiveTotal += rule.siteId == 0 ? num : num * laneBits(rule.siteId);
            }
            FIGHT_NPC_INFO record;
            record.npc = type;
            Game_Unpack::initFightNPCInfoPro(record);
            Tool::initFightNPCResCache(&record, armResMap, noSounds, true, 1, true, 0);
        }
    }
    return facts;
}

void UI_Copy::placeDemoHeroes() {
    std::map<std::string, int> noSounds;
    for (CK_P_NPC& entry : Game_Unpack::unpackFirstFightDemoMyNPC()) {
        int site = entry.siteId;
        // Rebuilt for each entry, because the units placed in earlier rounds have taken sites
        // since.
        std::vector<int> homes;
        bool taken = false;
        for (const auto& u : myNPCList) {
            homes.push_back(u->homeSiteId);
            taken = taken || u->homeSiteId == site;
        }
        // A taken home site is swapped for one that suits the hero's role; an entry without a type
        // is treated as role 0.
        if (taken) site = UI_Fight_Cho::getNPCSite(homes, entry.info.npc ? entry.info.npc->rtype : 0);
        FightSite* fightSite = getFightSite(site);
        if (!fightSite) continue;
        Tool::initFightNPCResCache(&entry.info, armResMap, noSounds, true, 0, true, -1);
        // The kind kDemo keeps these units out of fieldHeroIds, out of fieldedTeam and out of the
        // boost that fight gives to heroes.
        FightNPC* unit = FightNPC::createFightNPC(entry.info, site, fightSite->standPoint, FighterKind::kDemo);
        if (!unit) continue;
        // The bar stays hidden until fight fills the unit's HP and shows it.
        if (unit->hpBg) unit->hpBg->setVisible(false);
        unit->nq = entry.init_nq;
        unit->bsAtkMultiple = entry.bs_rate;
        unit->npcArmature->getAnimation()->play(ARMATURE_DAIJI);
        myNPCList.emplace_back(unit);
        fightLayer->addChild(unit);
    }
}

// ---- the four layers

engine::Armature* UI_Copy::addHidingArmature(engine::Node* parent, const std::string& name, int z) {
    // The armature starts hidden and hides itself again when its animation completes, so a caller
    // just shows and plays it. When it can't be made, nothing is added and the caller gets null.
    engine::Armature* a = engine::Armature::create(name);
    if (!a) return nullptr;
    a->setVisible(false);
    hideAtMovementEnd(a);
    parent->addChild(a, z);
    return a;
}

void UI_Copy::initMapLayer() {
    const float w = winSize.width;
    const float h = winSize.height;
    std::string sheet = "cm" + std::to_string(ckInfo->map_id) + "Plist";
    // The map's sheet is loaded before its two pictures are asked for. The destructor builds the
    // same name from map_id to release it.
    Tool::initPlistCache(sheet, -1);
    if (engine::Sprite* bg = Tool::getPNG("c_map_b_" + std::to_string(ckInfo->map_id))) {
        bg->setPosition(engine::Vec2(w / 2, h / 2));
        mapLayer->addChild(bg, 1, 1);
    }
    mapFront = Tool::getPNG("c_map_d_" + std::to_string(ckInfo->map_id));
    if (mapFront) {
        // Half the picture's own height puts its lower edge on the bottom of the screen.
        mapFront->setPosition(engine::Vec2(w / 2, mapFront->getContentSize().height / 2));
        mapLayer->addChild(mapFront, 100);
    }
    const FightGeometry::Field field(winSize);
    emWarnPosx = field.emWarnPosx;
    fightRect = field.fightRect;
    const int money = isHard ? ckInfo->kmax_d_money : ckInfo->max_d_money;
    for (int lane = 0; lane < FightGeometry::kLanes; ++lane) {
        for (int column = 0; column < FightGeometry::kColumns; ++column) {
            // This index is the key of siteMap and the home site of units: lane 1, column 2 is 5.
            const int index = lane * 3 + column;
            const engine::Rect rect = field.siteRect(index);
            FightSite* site = FightSite::createFightSite(index, rect);
            if (!site) continue;
            site->setPosition(engine::Vec2(rect.getMidX(), rect.getMidY()));
            site->standPoint = field.standPoint(index);
            mapLayer->addChild(site, 1);
            siteMap[index] = site;
        }
        const int base = isHard ? ckInfo->kdoor_num : ckInfo->door_num;
        // Each cave draws its own bonus percentage, so the lanes can differ. A draw of 4 on a base
        // of 105 gives 109.2, which the cast cuts to 109.
        const int hitPoints = static_cast<int>(static_cast<float>(base) * (1.0f + Tool::random(11) / 100.0f));
        FightDoor* door =
            FightDoor::createFightDoor(lane, ckInfo->map_id, field.caveRect(lane), field.outPoint(lane), hitPoints, money);
        // A lane whose door can't be made has no entry in doorMap, and getFightDoor answers null
        // for it.
        if (!door) continue;
        mapLayer->addChild(door, 10);
        doorMap[lane] = door;
    }
    fightLine = FightLine::createFightLine();
    if (fightLine) mapLayer->addChild(fightLine, 2);
    touchTS = FightTouchTS::createFightTouchTS();
    if (touchTS) mapLayer->addChild(touchTS, 3);
    blackSprite = skillPause.addBlackMask(mapLayer, w, h);
    skillPause.mapFront = mapFront;
    groundArm = engine::Armature::create("F_DiXian");
    if (groundArm) {
        groundArm->setPosition(engine::Vec2(fightRect.getMinX(), field.y0 + fightSiteHeight));
        hideAtMovementEnd(groundArm);
        mapLayer->addChild(groundArm, 5);
    }
}

void UI_Copy::initFightLayer() {
    // The two Ossiv armatures belong to stages of gtype 1, which ResultRules calls kMonkStage.
    if (ckInfo->gtype == 1) initOssiv();
    npcInArm = addHidingArmature(fightLayer, "Fight_N_In", 2000);
}

void UI_Copy::initOtherLayer(bool hasBoss) {
    const float w = winSize.width;
    const float h = winSize.height;
    numBatch = engine::SpriteBatchNode::create("DUV_QOV_RPG/PNG/fPlist" + languageSuffix + ".png", 29);
    if (numBatch) otherLayer->addChild(numBatch, 100);
    beginArm = engine::Armature::create(Tool::getResNameWithLanguage("KaiShi"));
    if (beginArm) {
        beginArm->setPosition(engine::Vec2(w / 2, h / 2));
        beginArm->setVisible(false);
        // Set by hand rather than through addHidingArmature, because the end of this animation has
        // to start the fight and not merely hide the node.
        beginArm->getAnimation()->setMovementEventCallFunc(
            [this](engine::Armature* a, engine::MovementEventType e, const std::string& m) { fight(a, e, m); });
        otherLayer->addChild(beginArm, 600);
    }
    myTS = FightTS::createFightTS("SuoDing");
    enTS = FightTS::createFightTS("SuoDing_2");
    goodsTS = FightTS::createFightTS("SuoDing_3");
    for (FightTS* marker : {myTS, enTS, goodsTS}) {
        if (marker) otherLayer->addChild(marker, 300);
    }
    // Loaded just for stages where a rule is marked as boss, which spares the others the cost.
    if (hasBoss) {
        addSysResCacheMark("GuaiChuXian");
        bossInArm = addHidingArmature(otherLayer, Tool::getResNameWithLanguage("GuaiChuXian"), 400);
        if (bossInArm) bossInArm->setPosition(engine::Vec2(w / 2, h / 2));
    }
}

void UI_Copy::initUILayer(bool hasBonus, bool hasImmortal, bool hasWarning, int captiveTotal) {
    const float w = winSize.width;
    const float h = winSize.height;
    dropBatch = engine::SpriteBatchNode::create("DUV_QOV_RPG/ACT/DropGoods.png", 29);
    if (dropBatch) uiLayer->addChild(dropBatch, 115);
    if (hasBonus) {
        addSysResCacheMark("DaJianZhu");
        sealArm = engine::Armature::create(Tool::getResNameWithLanguage("DaJianZhu"));
        if (sealArm) {
            sealArm->setPosition(engine::Vec2(w / 2, h / 2));
            sealArm->setVisible(false);
            // The end of the seal animation goes to bonusTimeCheck, while the bonus armature below
            // reports to slCheck.
            sealArm->getAnimation()->setMovementEventCallFunc(
                [this](engine::Armature* a, engine::MovementEventType e, const std::string& m) {
                    bonusTimeCheck(a, e, m);
                });
            uiLayer->addChild(sealArm, 125);
        }
        addSysResCacheMark("ShaZhong");
        bonusArm = engine::Armature::create("ShaZhong");
        if (bonusArm) {
            bonusArm->setPosition(engine::Vec2(w / 2, 0.95f * h));
            bonusArm->setVisible(false);
            bonusArm->getAnimation()->setMovementEventCallFunc(
                [this](engine::Armature* a, engine::MovementEventType e, const std::string& m) { slCheck(a, e, m); });
            uiLayer->addChild(bonusArm, 105);
            // Made inside the check for bonusArm, since the label takes its place from that
            // armature's position.
            bonusTimeLabel = Tool::getTxtLable("0.00", 32, engine::Color3B(255, 255, 255),
                                               engine::TextHAlignment::LEFT, engine::TextVAlignment::CENTER);
            if (bonusTimeLabel) {
                bonusTimeLabel->setAnchorPoint(engine::Vec2(0.0f, 0.5f));
                bonusTimeLabel->setPosition(bonusArm->getPosition() + engine::Vec2(20.0f, -3.0f));
                bonusTimeLabel->setVisible(false);
                uiLayer->addChild(bonusTimeLabel, 110);
            }
        }
        bonusMask = engine::LayerColor::create(engine::Color4B(0, 0, 0, 180));
        if (bonusMask) {
            bonusMask->setPosition(engine::Vec2(0.0f, 0.0f));
            bonusMask->setVisible(false);
            uiLayer->addChild(bonusMask, 120);
        }
    }
    if (hasImmortal) {
        // The animations are put in the cache before FightSX is created.
        for (const char* name : {"F_ShenXian", "F_ShenXian_G_1", "F_ShenXian_G_2", "F_ShenXian_G_4"})
            addSysResCacheMark(name);
        fightSX = FightSX::createFightShenXian();
        if (fightSX) uiLayer->addChild(fightSX, 115);
    }
    if (hasWarning) {
        addSysResCacheMark("LastOne");
        lastOneArm = addHidingArmature(uiLayer, Tool::getResNameWithLanguage("LastOne"), 119);
        if (lastOneArm) lastOneArm->setPosition(engine::Vec2(w / 2, h / 2));
    }
    topLayer = UI_Copy_TopLayer::createLayer(captiveTotal);
    if (topLayer) {
        // The upper bar starts 150 above its place and the lower one 200 below; readyFight slides
        // both to (0, 0).
        topLayer->setPosition(engine::Vec2(0.0f, 150.0f));
        uiLayer->addChild(topLayer, 100);
    }
    downLayer = UI_Copy_DownLayer::createLayer();
    if (downLayer) {
        downLayer->setPosition(engine::Vec2(0.0f, -200.0f));
        uiLayer->addChild(downLayer, 100);
    }
    emTSSprite = Tool::getPNG("f_em_ts");
    if (emTSSprite) {
        const engine::Size s = emTSSprite->getContentSize();
        emTSSprite->setPosition(engine::Vec2(w / 2, h / 2));
        // Stretches the picture to 2 more than the screen in each direction, so it reaches 1 past
        // every edge. The size test keeps an empty picture from causing a division by zero.
        if (s.width > 0 && s.height > 0) emTSSprite->setScale((w + 2) / s.width, (h + 2) / s.height);
        emTSSprite->setVisible(false);
        uiLayer->addChild(emTSSprite, 140);
    }
    engine::Sprite* normal = Tool::getPNG("menu_back");
    engine::Sprite* pressed = Tool::getPNG("menu_back_t");
    // The button needs both pictures; if one is missing the screen has no back menu.
    if (normal && pressed) {
        engine::MenuItemSprite* item =
            engine::MenuItemSprite::create(normal, pressed, [this](engine::Ref* sender) { backToWorld(sender); });
        item->setName("menu_back");
        const engine::Size s = item->getContentSize();
        item->setPosition(engine::Vec2(s.width / 2 + 5, h - s.height / 2 - 5));
        engine::Menu* menu = engine::Menu::createWithItem(item);
        menu->setPosition(engine::Vec2(0.0f, 0.0f));
        addChild(menu, kDialogZ, kBackMenuTag);
    }
    for (const CK_ARMATURE& row : CKArmatureList) {
        // The table holds the decorations of all maps, so rows of other maps are passed over. posx
        // and posy are offsets from the middle of the screen.
        if (row.map_id != ckInfo->map_id) continue;
        addSysResCacheMark("CK_A_" + std::to_string(row.pid));
        if (CKArmature* decoration = CKArmature::createCKArmature(row)) {
            decoration->setPosition(engine::Vec2(w / 2 + row.posx, h / 2 + row.posy));
            uiLayer->addChild(decoration, 80);
        }
    }
}

void UI_Copy::initOssiv() {
    const engine::Vec2 at(winSize.width / 2 + fNPCPosx, 0.0f);
    addSysResCacheMark("F_Ossiv");
    addSysResCacheMark("F_Ossiv_1");
    ossivArm = engine::Armature::create("F_Ossiv");
    if (ossivArm) {
        ossivArm->setPosition(at);
        ossivArm->setOpacity(0);
        ossivArm->getAnimation()->setMovementEventCallFunc(
            [this](engine::Armature* a, engine::MovementEventType e, const std::string& m) { ossivCheck(a, e, m); });
        fightLayer->addChild(ossivArm);
    }
    ossivTSArm = engine::Armature::create("F_Ossiv_1");
    if (ossivTSArm) {
        ossivTSArm->setPosition(at);
        ossivTSArm->setVisible(false);
        ossivTSArm->getAnimation()->setMovementEventCallFunc(
            [this](engine::Armature* a, engine::MovementEventType e, const std::string& m) { ossivTSCheck(a, e, m); });
        fightLayer->addChild(ossivTSArm);
    }
}

// ---- resources

void UI_Copy::addSysResCacheMark(std::string name) {
    Tool::initXMLCache(name, -1);
    // The entry in armResMap is what makes the destructor release this animation; loaded without
    // it, the animation would stay cached after the battle.
    armResMap[name] = 1;
}

void UI_Copy::initResCache() {
    resources_.load();
}

void UI_Copy::removeResCache() {
    resources_.release();
}

// ---- field

FightSite* UI_Copy::getFightSite(int siteIndex) const {
    // Looked up with find rather than [], so an unknown index such as -1 gives null and adds no
    // empty entry to the map that runMarkersAndFurniture walks.
    auto it = siteMap.find(siteIndex);
    return it == siteMap.end() ? nullptr : it->second;
}

FightDoor* UI_Copy::getFightDoor(int lane) const {
    auto it = doorMap.find(lane);
    return it == doorMap.end() ? nullptr : it->second;
}

void UI_Copy::updateMoney(int coins) {
    if (topLayer) topLayer->updateMoney(coins);
}

void UI_Copy::dropCoin(const engine::Vec2& at) { addDropGoods(at, 7); }

void UI_Copy::addDropGoods(const engine::Vec2& at, int kind) {
    UI_Fight_Drop_Goods* goods = UI_Fight_Drop_Goods::createGoods(at, kind);
    // Goods are drawn through the batch, so without it the drop simply doesn't appear.
    if (goods && dropBatch) dropBatch->addChild(goods);
}

int UI_Copy::getEnemyLevel() const {
    if (!ckInfo) return 1;
    // The same choice of level that init makes when it unpacks the waves; the two have to agree.
    return isHard ? ckInfo->kem_n_lvl : ckInfo->em_n_lvl;
}

void UI_Copy::initPlayer(FightNPC*) {
    if (downLayer) downLayer->initPlayer();
}

// ---- the fight

void UI_Copy::readyFight() {
    // The pick hands over before this; a fight started without it (tests,
    // tools) takes it away so that it holds no touch during the fight.
    if (fightCho) {
        fightCho->removeFromParentAndCleanup(true);
        fightCho = nullptr;
    }
    for (auto& entry : armResMap) entry.second = 1;
    Tool::playSoundEffect("f_BeginFight");
    Tool::playBackGroundMusic("fightBG");
    for (engine::Layer* bar : {static_cast<engine::Layer*>(topLayer), static_cast<engine::Layer*>(downLayer)}) {
        if (bar)
            bar->runAction(engine::EaseExponentialOut::create(engine::MoveTo::create(1.5f, engine::Vec2(0.0f, 0.0f))));
    }
    engine::ArmatureAnimation* start = beginArm ? beginArm->getAnimation() : nullptr;
    if (!start || start->getMovementCount() == 0) {
        // Without its start animation the fight begins at once.
        PLOG_W(kTag, "no start animation; the fight begins at once");
        // beginArm may be null here. fight copes with that, since it tests the armature before it
        // uses it.
        fight(beginArm, engine::MovementEventType::COMPLETE, "");
        return;
    }
    beginArm->setVisible(true);
    start->playWithIndex(0);
}

// Turns the placed units into a running battle: it records the team, fills each unit's HP and
// schedules mainThread. It is called by the end of the start animation, or directly by readyFight
// when there is none.
void UI_Copy::fight(engine::Armature* armature, engine::MovementEventType event, const std::string&) {
    // Once, from before the fight: 0, or 2 while the pick hands over.
    if (gameState == BattleState::kFighting || gameState == BattleState::kOver) return;
    if (event == engine::MovementEventType::LOOP_COMPLETE) {
        // A start animation that loops is taken as ended at its first loop.
        PLOG_W(kTag, "the start animation loops; the fight begins");
        if (armature) armature->getAnimation()->stop();
    } else if (event != engine::MovementEventType::COMPLETE) {
        return;
    }
    if (npcInArm) {
        npcInArm->removeFromParentAndCleanup(true);
        // Cleared along with the removal, since the layer may have held the last reference to the
        // node.
        npcInArm = nullptr;
    }
    // From here on a second event of the start animation stops at the first test, so the units
    // aren't set up twice.
    gameState = BattleState::kFighting;
    fightBeginFrame = engine::Director::getInstance()->getTotalFrames();
    int heroes = 0;
    fieldedTeam.clear();
    for (const auto& unit : myNPCList) {
        if (unit->npcType == FighterKind::kHero) {
            ++heroes;
            // Pairs a hero's id with its home site, the same pair that ResultRules::formation
            // writes out.
            fieldedTeam.emplace_back(unit->npcInfo.id, unit->homeSiteId);
            if (isDemo) {
                // In the demo an hp_max of 300 becomes 15000 and an ap of 40 becomes 80. This
                // comes before hp is filled from getMaxHP below, so that the unit starts full
                // under the raised maximum.
                unit->npcInfo.hp_max *= 50;
                unit->npcInfo.ap *= 2;
                unit->nq = 92;
            }
        }
        unit->npcInfo.hp = unit->getMaxHP();
        // The shown value starts equal to the real one, so the bar opens full with no change left
        // to play out.
        unit->showHP = unit->npcInfo.hp;
        unit->updateHPSprite(unit->showHP);
        unit->updateHPMake();
        if (unit->hpBg) unit->hpBg->setVisible(true);
    }
    fightNPCNum = heroes;
    // A stage without waves has nothing left to send, so it is marked as over from the start.
    if (ckpList.empty()) isCKPOver = true;
    // The lambda holds a bare this; unscheduleAllCallbacks in the destructor takes it off.
    schedule([this](float dt) { mainThread(dt); }, "mainThread");
    if (beginArm) {
        // This can run inside beginArm's own movement callback, so the armature is handed to
        // removePlayingArmature instead of being removed directly as npcInArm is.
        Tool::removePlayingArmature(beginArm);
        beginArm = nullptr;
    }
}

void UI_Copy::runMarkersAndFurniture(float dt) {
    for (FightTS* marker : {myTS, enTS, goodsTS}) {
        // The three lock markers are stepped only while they follow something; the touch marker,
        // sites and doors are stepped on each call.
        if (marker && marker->isFollow) marker->checkFollow(dt);
    }
    if (touchTS) touchTS->checkFollow(dt);
    for (auto& entry : siteMap) entry.second->checkTS();
    for (auto& entry : doorMap) entry.second->checkDropMoney(dt);
}

void UI_Copy::atkDoor(int lane, int damage) {
    if (gameState == BattleState::kOver) return;
    FightDoor* door = getFightDoor(lane);
    // Hits on a cave that has already fallen end here, so they can't reach checkOssivOut for that
    // lane again.
    if (!door || door->hp <= 0) return;
    if (!door->atkDoor(damage)) checkOssivOut(lane);
}

// ---- special skills

void UI_Copy::touchJN(FightNPC* unit) { skillPause.touchJN(unit); }

void UI_Copy::touchJNEnd(FightNPC* unit) { skillPause.touchJNEnd(unit); }

std::string UI_Copy::describe() const {
    char text[96];
    // A demo with three units placed and no enemies yet reads "stage=1 state=0 units=3/0 demo".
    std::snprintf(text, sizeof(text), "stage=%d state=%d units=%zu/%zu%s", ckInfo ? ckInfo->id : 0, gameState,
                  myNPCList.size(), enNPCList.size(), isDemo ? " demo" : "");
    return text;
}

// ---- scene and touches

void UI_Copy::onEnter() {
    // Added on each enter and removed on each exit, so a screen that comes back to the scene
    // doesn't end up with two listeners.
    touchListener = TouchListeners::addOwn(this, true);
    Layer::onEnter();
}

void UI_Copy::onExit() {
    TouchListeners::remove(touchListener);
    Layer::onExit();
}

void UI_Copy::backToWorld(engine::Ref*) {
    Tool::playSoundEffect("a_TouchButton");
    Tool::stopBackGroundMusic();
    CopyWorldSeam::leaveToWorld();
}

void UI_Copy::autoNetThreadCallBack(int event, const NetPayload&) {
    // Only a purchase delivered while the pick is still on the screen: once it
    // has handed over, fightCho is null.
    if (event != 1 || !fightCho || fightCho->getParent() != this) return;
    if (fightCho->unlockArm && userSetting.u_in_f_n == 1) {
        Tool::playSoundEffect("f_InFightNumUp");
        fightCho->unlockArm->getAnimation()->playWithIndex(1);
    }
    std::vector<FIGHT_NPC_INFO> owned = ownedHeroes();
    // The lists are compared by length alone: with an equal count the pick is left as it is,
    // otherwise its current tab is filled again from the new list.
    if (owned.size() == myNPCInfoList.size()) return;
    myNPCInfoList = owned;
    fightCho->initChoNPCByIdx(fightCho->tvIdx);
}

// ---- tear-down

void UI_Copy::tearDownUnits() {
    // The user's action display and the touch marker go before the units, and the doors leave the
    // field after them.
    removeUserActionDH();
    if (touchTS) touchTS->removeNode(true);
    BattleScreenSteps::tearDownUnits(*this);
    for (auto& entry : doorMap) entry.second->leaveField();
}

UI_Copy::~UI_Copy() {
    if (introListenersOff_) getEventDispatcher()->resumeEventListenersForTarget(this);
    // The pause is lifted only if this screen's bonus set it; left on, it would outlast the screen
    // and hold up whatever comes next.
    if (isBonusPause && UI_Fight_Pause::isGamePaused()) UI_Fight_Pause::gameResume();
    // A newer screen may already have registered itself and its own callbacks. Clearing them
    // without this test would cut that screen off.
    if (instance.get() == this) {
        Tool::setBattlePause(kBackgroundPauseOrder, nullptr);
        UI_TV::setFieldHeroSource(UI_TV::FIELD_CAMPAIGN, nullptr);
    }
    if (fightSX) fightSX->leaveField();
    for (const auto& goods : sxGoodsList) goods->leaveField();
    sxGoodsList.clear();
    if (downLayer) downLayer->removeButtons();
    skillPause.clear();
    tearDownUnits();
    addColorMap.clear();
    unscheduleAllCallbacks();
    // An id of 0 means no sound is held; any other is stopped here, as nothing keeps the id once
    // the screen is gone.
    if (ossivSoundId != 0) Tool::stopSoundEffect(ossivSoundId);
    ossivSoundId = 0;
    // The scheduler belongs to the director and outlives the screen, so a changed speed would
    // carry over into the next scene.
    engine::Director::getInstance()->getScheduler()->setTimeScale(1.0f);
    maskListener.reset();
    skillPause.releaseFlash();
    for (const auto& entry : armResMap) {
        // Map keys are const, so the name is copied into a string of its own before it is passed
        // on.
        std::string name = entry.first;
        Tool::removeXMLCache(name, 0);
    }
    // ckInfo is null when init turned the screen down for want of a stage; no map sheet was loaded
    // then.
    if (ckInfo) {
        std::string sheet = "cm" + std::to_string(ckInfo->map_id) + "Plist";
        Tool::removePlistCache(sheet, 0);
    }
    removeResCache();
    // Comes last, so that static lookups such as getMyNPC still find this screen during the steps
    // above. Like the test further up, it leaves a newer screen's registration alone.
    instance.clearIf(this);
    CampaignField::clearCurrentIf(this);
}
