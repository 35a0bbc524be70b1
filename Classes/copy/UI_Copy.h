#pragma once
// The campaign stage battle screen: one layer that owns everything a stage
// battle shows and drives (map, nine sites, three caves, units, projectiles,
// markers, bars), the stage's waves and the battle state. The door curtain
// of the world scene builds it with create(stage, showPickFirst), waits for
// isInitOver and adds it to the world host. It is the battle engine's
// campaign field.
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace engine {
class FactoryAccess;
}

#include "engine/ArmatureAnimation.h"
#include "engine/Colors.h"
#include "engine/Layer.h"
#include "engine/Rect.h"
#include "engine/RefPtr.h"
#include "engine/Size.h"

#include "data/GameRecords.h"
#include "fight/CampaignField.h"
#include "fight/FightSkillPause.h"
#include "fight/FighterCodes.h"
#include "fight/WaveTouchOrders.h"
#include "tool/ReadyLayer.h"
#include "tool/ResourceLists.h"
#include "tool/UI_HelpTarget.h"

namespace engine {
class Armature;
class EventListenerTouchOneByOne;
class Label;
class LayerColor;
class Sprite;
class SpriteBatchNode;
class Touch;
class Event;
}
class CurlHttp;
class NetPayload;
class FightLine;
class FightNPC;
class FightTS;
class FightSX;
class FightSXGoods;
class FightTouchTS;
class UI_Copy_DownLayer;
class UI_Copy_Result;
class UI_Copy_TopLayer;
class UI_Fight_Cho;
class UI_Help;

class UI_Copy : public ReadyLayer, public CampaignField, public UI_HelpTarget {
public:
    static constexpr int kBackMenuTag = 1315;
    static constexpr int kResultZ = 1700;
    static constexpr int kPickZ = 1800;
    static constexpr int kDialogZ = 2000;
    static constexpr int kRequestZ = 1100000;
    static constexpr int kWorkerZ = 1600000;
    static constexpr int kPauseTag = 12776;
    static constexpr int kPauseZ = 300000;

    // Stores the new screen as the instance, then builds it; null when
    // construction fails.
    static UI_Copy* create(CK_INFO* stage, bool showPickFirst);
    // The screen made last by create, or null once it is gone.
    static UI_Copy* getInstance();
    // The instance's player-side and enemy-side units (empty without one).
    static Units& getMyNPC();
    static Units& getEnNPC();
    // The ids of the heroes (kind 1) on the instance's field, for the grid lists.
    static std::vector<int> fieldHeroIds();

    ~UI_Copy() override;
    const char* typeName() const override { return "UI_Copy"; }
    std::string describe() const override;

    void onEnter() override;
    void onExit() override;
    bool init() override;
    bool onTouchBegan(engine::Touch* touch, engine::Event* event);
    void onTouchMoved(engine::Touch* touch, engine::Event* event);
    void onTouchEnded(engine::Touch* touch, engine::Event* event);
    // A touch the system took back: what its press set is undone.
    void onTouchCancelled(engine::Touch* touch, engine::Event* event);

    // ---- touch orders (hit tests, markers, drags and orders)
    // The campaign's column of the wave screens' touch orders: heroes and
    // assist heroes take orders, a cave with HP is a target in bonus time,
    // and a drop onto an enemy or a site ends the tutorial step that waits
    // for it (12, 15).
    struct TouchColumn {
        using Screen = UI_Copy;
        using Line = FightLine;
        using TouchMarker = FightTouchTS;
        static bool takesOrders(int kind) { return kind == FighterKind::kHero || kind == FighterKind::kAssist; }
        static constexpr bool kCaves = true;
        static engine::Node* caveUnder(UI_Copy& s, const engine::Vec2& point);
        static void hideCaveMarker(UI_Copy& s);
        static void markCave(UI_Copy& s, engine::Node* cave);
        static void orderToCave(UI_Copy& s, FightNPC* unit, engine::Node* cave, bool tap);
        static constexpr bool kDropSteps = true;
        static void droppedOnEnemy(UI_Copy& s) { s.endHelpStep(12); }
        static void droppedOnSite(UI_Copy& s) { s.endHelpStep(15); }
    };
    using TouchOrders = WaveTouchOrders<FightNPC, TouchColumn>;
    using TouchHit = TouchOrders::TouchHit;
    // The touch orders with the drag's state: touchOrders.dragging (a hero
    // is being dragged: isTouchNPC), dragPoint (the finger: touchPoint) and
    // selSite (the site shown under the finger: selSiteId).
    TouchOrders touchOrders;
    static engine::Rect getTouchRect(const engine::Vec2& point);
    // The live unit in the field under rect nearest to its centre (the earlier
    // one on equal distance); kinds, when given, filters before choosing.
    static FightNPC* checkTouchNPC(const Units& list, const engine::Rect& rect,
                                   const std::function<bool(const FightNPC*)>& kinds = nullptr);
    // Only in bonus time: a cave with HP under the point.
    FightDoor* checkFightDoor(const engine::Vec2& point) const;
    // Closes the drag line, hides and detaches the markers, lets go of the
    // sites' walkers and ends the drag.
    void removeUserActionDH();

    // ---- the assist hero
    // Gives the stage's assist rule its hero for this battle (once, at the
    // start button of the pick).
    void initShenXianNPC();
    // Brings an assist hero at once.
    void addShenXianZhuZhan();

    FightSite* getFightSite(int siteIndex) const override;
    void addSysResCacheMark(std::string name);
    void initResCache();
    void removeResCache();
    void backToWorld(engine::Ref* sender);
    void autoNetThreadCallBack(int event, const NetPayload& data);

    // The four layer builders, in this order.
    void initMapLayer();
    void initFightLayer();
    void initOtherLayer(bool hasBoss);
    void initUILayer(bool hasBonus, bool hasImmortal, bool hasWarning, int captiveTotal);

    // ---- the campaign field
    Units& myUnits() override { return myNPCList; }
    Units& enemyUnits() override { return enNPCList; }
    Projectiles& getLongRangeList() override { return longRangeList; }
    engine::Layer* getMapLayer() const override { return mapLayer; }
    engine::Layer* getFightLayer() const override { return fightLayer; }
    engine::Layer* getOtherLayer() const override { return otherLayer; }
    engine::Layer* getUILayer() const override { return uiLayer; }
    const engine::Size& getWinSize() const override { return winSize; }
    const engine::Rect& getFightRect() const override { return fightRect; }
    // Projectiles fly over the field rectangle.
    engine::Rect getShotBounds() const override { return fightRect; }
    FightDoor* getFightDoor(int lane) const override;
    int getGameState() const override { return gameState; }
    bool isBonusTimeOn() const override { return isBonusTime; }
    void updateMoney(int coins) override;
    void dropCoin(const engine::Vec2& at) override;
    void addDropGoods(const engine::Vec2& at, int kind) override;
    void windowShock(int direction, bool mirror) override { skillPause.windowShock(direction, mirror); }
    void atkDoor(int lane, int damage) override;
    void setGameToJSScale(int ms) override;
    engine::SpriteBatchNode* getNumBatch() const override { return numBatch; }
    engine::Armature* getBossInArm() const override { return bossInArm; }
    int getMaxProLvl() const override { return maxProLvl; }
    int getEnemyLevel() const override;
    void initPlayer(FightNPC* unit) override;
    void touchJN(FightNPC* unit) override;
    void touchJNEnd(FightNPC* unit) override;
    bool isInJNNPCMap(const FightNPC* unit) const override { return skillPause.isInJNNPCMap(unit); }
    engine::Armature* getJNFlashArm() const override { return skillPause.flash(); }
    // Shows the tutorial step due at the hook; while it shows the battle
    // holds still (isHelpLock).
    void checkHelp(int hook) override;
    void updateHelpStateTouch(bool shown);
    SXGoodsList& getSXGoodsList() override { return sxGoodsList; }
    void updateGold(int amount) override;

    // ---- what the tutorial sees of the battle
    std::vector<Unit> helpOwnUnits() override;
    std::vector<Unit> helpEnemyUnits() override;
    std::vector<SkillButton> helpSkillButtons() override;
    std::map<int, Cave> helpCaves() override;
    engine::Rect helpBattleRect() override { return fightRect; }
    std::vector<engine::Vec2> helpGoodsPoints() override;
    int helpOwnedHeroCount() override { return static_cast<int>(myNPCInfoList.size()); }
    UI_Help* helpLayer() override { return help; }

    // ---- the skill pause, tints, time scale, shake and slow motion
    // The campaign's column of the battle screens' shared rules: heroes and
    // assist heroes grow while they cast (an enemy's cast drops the
    // player's drag), a waiting caster's skill animation stops with it, and
    // a boss's death slows the game.
    struct PauseColumn {
        static bool scalesCaster(int kind) { return kind == FighterKind::kHero || kind == FighterKind::kAssist; }
        static constexpr bool kPausesSkillAnimation = true;
        static constexpr bool kSlowMotion = true;
    };
    using SkillPause = FightSkillPause<FightNPC, PauseColumn>;
    SkillPause skillPause;

    // ---- the fight
    // The team is confirmed: the bars come in and the start animation plays.
    void readyFight();
    // The start animation has ended: the fight begins and the frame driver
    // runs every frame from now on.
    void fight(engine::Armature* armature, engine::MovementEventType event, const std::string& name);
    void mainThread(float dt);
    // The end of the battle: state 3 now, the result 1.5 s later. The
    // result's outcome is handed to UI_Copy_Result::initResult.
    void fightOver(bool win);
    void fightOverDelay(float dt);
    void updateGameState(int state);
    // Resumes (true) or pauses (false) the screen node alone.
    void psNode(bool resume);

    // ---- waves
    void enemyNPCThread(float dt);
    bool checkCKPIn(int spNum);
    void setEnemyNPC(CK_P_NPC& rule);
    void pushBossOrElite(FightNPC* unit);
    void outNpcArmature(int lane);

    // ---- bonus time and the enemy warning
    void bonusTimeBegin(int ms);
    void fengYinOut(float dt);
    void bonusTimeCheck(engine::Armature* armature, engine::MovementEventType event, const std::string& name);
    void slCheck(engine::Armature* armature, engine::MovementEventType event, const std::string& name);
    void updateBonusTime();
    void bonusTimeEnd();
    void nqOut(float dt);
    void beginEMTS();
    void stopEMTS();

    // ---- pause
    // The battle's nodes stop (the screen and all it holds; the curtain and
    // the rest of the scene run on).
    void freezeBattle();
    // Runs the battle again and puts back every hold in force: the bonus
    // intro, or the skill pause.
    void thawBattle();
    // The background pause: when fighting and no pause panel is open, the
    // panel opens at once. False without a battle screen.
    static bool backgroundPause();
    // Its place in the background pauses' asking order: before the endless
    // screen's.
    static constexpr int kBackgroundPauseOrder = 0;

    // ---- the monk
    // A cave of the lane broke: the monk of monk stages may come out.
    bool checkOssivOut(int lane);
    void ossivRedayRun();
    void ossivRun(float dt);
    void ossivDaoOver(engine::Node* node);
    void ossivTSCheck(engine::Armature* armature, engine::MovementEventType event, const std::string& name);
    void ossivCheck(engine::Armature* armature, engine::MovementEventType event, const std::string& name);
    void addDropBox(const engine::Vec2& point);

    // ---- members (names used by every campaign rule)
    bool isInitOver = false;
    bool isReady() const override { return isInitOver; }
    CurlHttp* curlHttp = nullptr;  // child
    float emWarnPosx = 0.0f;
    bool isBonusTime = false;
    CK_P_NPC* bonusRule = nullptr;  // a rule of ckpList
    bool isBonusCut = false;
    engine::EventListenerTouchOneByOne* touchListener = nullptr;
    engine::RefPtr<engine::EventListenerTouchOneByOne> maskListener;
    std::map<std::string, int> armResMap;
    std::map<std::string, int> effResMap;
    std::map<int, FightSite*> siteMap;  // children of mapLayer
    std::map<int, FightDoor*> doorMap;  // children of mapLayer
    std::vector<FIGHT_NPC_INFO> myNPCInfoList;
    UI_Fight_Cho* fightCho = nullptr;  // child
    CK_INFO* ckInfo = nullptr;         // game data
    UI_Help* help = nullptr;           // child, made on first need
    std::vector<CK_P_INFO> ckpList;
    std::string ckName;
    bool isBonusPause = false;
    bool isHelpLock = false;
    int gameState = BattleState::kBefore;
    engine::Size winSize;
    FightLine* fightLine = nullptr;  // child of mapLayer
    std::map<int, bool> emNPCLogMap;
    Units enNPCList;
    Units myNPCList;
    std::vector<engine::RefPtr<LongRange>> longRangeList;
    bool isCKPOver = false;
    bool isLastRule = false;
    bool isWin = false;
    bool isDropBox = false;
    bool isHard = false;
    int fightNPCNum = 0;
    UI_Copy_TopLayer* topLayer = nullptr;
    UI_Copy_DownLayer* downLayer = nullptr;
    UI_Copy_Result* copyResult = nullptr;
    engine::SpriteBatchNode* numBatch = nullptr;
    engine::SpriteBatchNode* dropBatch = nullptr;
    engine::Armature* bossInArm = nullptr;
    engine::Armature* beginArm = nullptr;
    engine::Armature* npcInArm = nullptr;
    engine::Armature* sealArm = nullptr;
    engine::Armature* bonusArm = nullptr;
    engine::Armature* groundArm = nullptr;
    engine::Armature* lastOneArm = nullptr;
    FightTS* myTS = nullptr;
    FightTS* enTS = nullptr;
    FightTS* goodsTS = nullptr;
    FightTouchTS* touchTS = nullptr;
    engine::Sprite* emTSSprite = nullptr;
    // The cave shown under the finger, -1 none.
    int selDoorId = -1;
    engine::Sprite* mapFront = nullptr;
    engine::Sprite* blackSprite = nullptr;
    engine::LayerColor* bonusMask = nullptr;
    engine::Layer* fightLayer = nullptr;
    engine::Layer* otherLayer = nullptr;
    engine::Layer* uiLayer = nullptr;
    engine::Layer* mapLayer = nullptr;
    engine::Label* bonusTimeLabel = nullptr;
    int maxProLvl = 0;
    engine::Rect fightRect;
    float bonusTime = 0.0f;
    bool isShowCho = false;
    bool isDemo = false;
    int ossivSoundId = 0;
    engine::Armature* ossivArm = nullptr;    // child of fightLayer
    engine::Armature* ossivTSArm = nullptr;  // child of fightLayer
    bool isOssivOut = false;
    float ossivStopX = 0.0f;
    bool isOssivFall = false;
    bool isOssivRun = false;
    FightSX* fightSX = nullptr;  // child of uiLayer
    SXGoodsList sxGoodsList;
    int zhuZhanNPCId = -1;
    // The heroes fielded when the fight began (type id, home site), in list
    // order: the formation the result saves.
    std::vector<std::pair<int, int>> fieldedTeam;
    // Director frames at the fight's start and at its end.
    unsigned long fightBeginFrame = 0;
    unsigned long fightEndFrame = 0;

private:
    struct WaveFacts {
        bool hasImmortal = false;
        bool hasBonus = false;
        bool hasWarning = false;
        bool hasBoss = false;
        int captiveTotal = 0;
    };
    WaveFacts resetRulesAndCollectFacts();
    // What the skill pause and the touch orders are lent of the screen.
    SkillPause::Screen pauseScreen();
    TouchOrders::Screen touchScreen();
    std::vector<FIGHT_NPC_INFO> ownedHeroes() const;
    void placeDemoHeroes();
    void initOssiv();
    // Touch handling's steps.
    void endTouch();
    bool touchButtons(const engine::Vec2& at);
    void endHelpStep(int stepType);
    // The assist's steps.
    int drawAssistHero(int hero) const;
    void assignAssist(int hero, bool onlyUnset, int preloadValue);
    void tearDownUnits();
    // The frame driver's steps.
    void runPlayerUnits(float dt);
    void runEnemyUnits(float dt);
    void runMarkersAndFurniture(float dt);
    void runCommonTail(float dt);
    void runFighting(float dt);
    void runOver(float dt);
    void runHelpLock(float dt);
    void checkEnemyHooks(FightNPC* unit);
    void endOfWaves();
    void checkMeleeHurtHook(FightNPC* unit);
    bool activeForHooks(const FightNPC* unit) const;
    void fireRule(CK_P_NPC& rule);
    void chainMovement(engine::Armature* arm, const std::string& name, const std::function<void()>& ended);
    engine::Armature* addHidingArmature(engine::Node* parent, const std::string& name, int z);

    // The touch began while a special skill played.
    bool touchInSkill_ = false;
    // Spawn rules without a unit type, logged once each.
    std::set<int> emptyRuleLogged_;
    // The curtain's listeners held off during the bonus intro.
    bool introListenersOff_ = false;

    // The screen's own copies of the static resource lists, in its language.
    ResourceLists resources_;

private:
    friend class engine::FactoryAccess;
    UI_Copy();
};

extern template class FightSkillPause<FightNPC, UI_Copy::PauseColumn>;
extern template class WaveTouchOrders<FightNPC, UI_Copy::TouchColumn>;
