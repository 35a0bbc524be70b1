#pragma once
// The endless battle screen: one layer that owns the endless field (three
// lanes of three sites, a cave at each lane's end), the units on it, the bars,
// the overlays of a fight and the run's fights. The endless scene builds it
// once; it lays the ready screen over its field, fights the run's fights one
// by one (phases drawn from the pool of endless waves, the enemy level rising
// with the run), uploads each fight's score (act 1051) and opens the result.
// It is the endless battle engine's field and the mode screen the lobby
// reads. Every other piece of the mode reaches it through getInstance().
//
// A fight's result (through ModeOutcome) is kept in the frame the fight ends
// with all it gives (the run's score and advance, the reward, the loss
// counted) before it is sent, and applied once with the server's answer,
// which opens the result. Without an answer the player may leave: the fight
// is sent again silently at the next entry, no run goes on before it, and a
// second answer to one fight changes nothing.
#include <map>
#include <string>
#include <vector>

#include "engine/ArmatureAnimation.h"
#include "engine/Layer.h"
#include "engine/Rect.h"
#include "engine/RefPtr.h"
#include "engine/Size.h"
#include "engine/Vec2.h"

#include "data/GameRecords.h"
#include "endless/EndlessField.h"
#include "endless/EndlessSkillColumn.h"
#include "endless/FightPieces_WJ.h"
#include "endless/ModeOutcome.h"
#include "endless/TeamPickScreen.h"
#include "fight/FightSkillPause.h"
#include "fight/WaveTouchOrders.h"
#include "tool/ResourceLists.h"

namespace engine {
class Armature;
class Event;
class EventListenerTouchOneByOne;
class FactoryAccess;
class Sprite;
class SpriteBatchNode;
class Touch;
}
class CurlHttp;
class NetPayload;
class FightLine_WJ;
class FightSX_WJ;
class FightTouchTS_WJ;
class UI_Loading_WJ;
class UI_WJ_DownLayer;
class UI_WJ_Ready;
class UI_WJ_Result;
class UI_WJ_TopLayer;

class UI_WJ : public engine::Layer, public EndlessField, public TeamPickScreen {
public:
    static constexpr int kRequestZ = 1100000;
    static constexpr int kWorkerZ = 1600000;
    static constexpr int kReadyZ = 1800;
    static constexpr int kResultZ = 1700;
    static constexpr int kPauseTag = 12776;
    static constexpr int kPauseZ = 300000;
    static constexpr float kOverDelay = 0.8f;

    static const char* const init_UI_WJ_Plist[7];
    static const char* const init_UI_WJ_XML[28];
    static const char* const init_UI_WJ_AN_XML[1];
    static const char* const init_UI_WJ_MUSIC_BG[2];
    static const char* const init_UI_WJ_MUSIC_EFF[23];

    // A new screen, handed over autoreleased; null when it cannot be made.
    static UI_WJ* create();
    static UI_WJ* getInstance();
    // The screen's unit lists (empty without a screen).
    static Units& getMyNPC();
    static Units& getEnNPC();
    ~UI_WJ() override;
    const char* typeName() const override { return "UI_WJ"; }
    std::string describe() const override;

    bool init() override;
    void onEnter() override;
    void onExit() override;

    // ---- set-up, resources and the field between fights
    void initMapLayer();
    void initFightLayer();
    void initOtherLayer();
    void initUILayer();
    void initMyNPCList();
    void addSysResCacheMark(std::string name);
    void initResCache();
    void removeResCache();
    // Clears the field (between fights and at the tear-down).
    void removeGameData();
    // Closes the drag line, hides the markers and the sites.
    void removeUserActionDH();
    // The prepared fight's heroes walk in from the left.
    void fightInitUI();
    void autoNetThreadCallBack(int event, const NetPayload& data);

    // ---- the run's phases
    void randomCKPList();
    void loadCKPList();
    void initCKPList();
    int getCKPLvl(int fightNo) const;
    bool checkCKPIn(int spNum) const;
    void enemyNPCThread(float dt);
    void setEnemyNPC(CK_P_NPC& rule);
    void outNpcArmature(int lane);

    // ---- the fight
    void fight(engine::Armature* armature, engine::MovementEventType event, const std::string& name);
    void mainThread(float dt);
    void fightOver(bool win);
    void fightOverDelay(float dt);
    // The fight's result accepted and applied: its phases and its result.
    void toNetWJResultCallBack(const MODE_OUTCOME_INFO& applied);
    static float getPJFen(int rating);
    static std::string getPJStr(int rating);
    void beginEMTS();
    void stopEMTS();
    // The curtain's screen changes after a result: back to a new ready
    // screen, or on to the run's next fight.
    void fightLoadingToWJ();
    void fightLoadingToNextFight();

    // ---- touches
    bool onTouchBegan(engine::Touch* touch, engine::Event* event);
    void onTouchMoved(engine::Touch* touch, engine::Event* event);
    void onTouchEnded(engine::Touch* touch, engine::Event* event);
    void onTouchCancelled(engine::Touch* touch, engine::Event* event);
    // The endless column of the wave screens' touch orders: heroes take
    // orders, and nothing more (the caves take none).
    struct TouchColumn {
        using Screen = UI_WJ;
        using Line = FightLine_WJ;
        using TouchMarker = FightTouchTS_WJ;
        static bool takesOrders(int kind) { return kind == FighterKind::kHero; }
        static constexpr bool kCaves = false;
        static constexpr bool kDropSteps = false;
    };
    using TouchOrders = WaveTouchOrders<FightNPC_WJ, TouchColumn>;
    using TouchHit = TouchOrders::TouchHit;
    // The touch orders with the drag's state (dragging, dragPoint, selSite).
    TouchOrders touchOrders;

    // ---- the skill pause, time scale, shake and walk-in
    using SkillPause = FightSkillPause<FightNPC_WJ, EndlessSkillColumn>;
    void updateGameScaleTime(int type) { skillPause.updateGameScaleTime(type); }
    void editInFightThreadBegin(float dt);
    void editInFightThread(float dt);
    // The background road: a running fight without a pause panel gets one.
    static bool backgroundPause();
    // Its place in the background pauses' asking order: after the campaign
    // screen's.
    static constexpr int kBackgroundPauseOrder = 1;

    // ---- the endless field
    Units& myUnits() override { return myNPCList; }
    Units& enemyUnits() override { return enNPCList; }
    Projectiles& getLongRangeList() override { return longRangeList; }
    engine::Layer* getMapLayer() const override { return mapLayer; }
    engine::Layer* getFightLayer() const override { return fightLayer; }
    engine::Layer* getOtherLayer() const override { return otherLayer; }
    engine::Layer* getUILayer() const override { return uiLayer; }
    const engine::Size& getWinSize() const override { return winSize; }
    const engine::Rect& getFightRect() const override { return fightRect; }
    engine::Rect getShotBounds() const override { return fightRect; }
    FightSite_WJ* getFightSite(int siteIndex) const override;
    int getGameState() const override { return gameState; }
    engine::SpriteBatchNode* getNumBatch() const override { return numBatch; }
    int getMaxProLvl() const override { return proLvlCap; }
    void touchJN(FightNPC_WJ* unit) override { skillPause.touchJN(unit); }
    void touchJNEnd(FightNPC_WJ* unit) override { skillPause.touchJNEnd(unit); }
    bool isInJNNPCMap(const FightNPC_WJ* unit) const override { return skillPause.isInJNNPCMap(unit); }
    engine::Armature* getJNFlashArm() const override { return skillPause.flash(); }
    void windowShock(int direction, bool mirror) override { skillPause.windowShock(direction, mirror); }
    void setGameToJSScale(int ms) override { skillPause.setGameToJSScale(ms); }
    FightDoor_WJ* getFightDoor(int lane) const override;
    UI_WJ_TopLayer* getTopLayer() const override { return topLayer; }
    void initPlayer() override;
    SXGoodsList& getSXGoodsList() override { return sxGoodsList; }

    // ---- what the lobby reads
    std::vector<FIGHT_NPC_INFO> lineupRecords() const override;
    std::vector<FIGHT_NPC_INFO>& ownedHeroes() override { return myNPCInfoList; }
    bool siteStandPoint(int site, engine::Vec2* point) const override;
    CurlHttp* requestNode() const override { return curlHttp; }
    // ---- what the pick panel reads
    std::map<std::string, int>& armatureNames() override { return armResMap; }
    std::map<std::string, int>& soundNames() override { return effResMap; }
    engine::Armature* heroInArmature() const override { return nInArm; }

    // ---- members (the names the endless rules use)
    float warnLineX = 0.0f;
    engine::EventListenerTouchOneByOne* touchListener = nullptr;
    std::map<std::string, int> armResMap;
    std::map<std::string, int> effResMap;
    std::map<int, FightSite_WJ*> siteMap;  // children of mapLayer
    std::map<int, FightDoor_WJ*> doorMap;  // children of mapLayer
    std::vector<FIGHT_NPC_INFO> myNPCInfoList;
    UI_WJ_Ready* wjReady = nullptr;  // child while shown
    CurlHttp* curlHttp = nullptr;    // child
    std::vector<CK_P_INFO> ckpPool;
    std::vector<CK_P_INFO> ckpList;
    int startFen = 0;
    int startPm = 0;
    int pjType = 0;
    int gameState = BattleState::kBefore;
    engine::Size winSize;
    FightLine_WJ* fightLine = nullptr;  // child of mapLayer
    Units enNPCList;
    Units myNPCList;
    Projectiles longRangeList;
    SXGoodsList sxGoodsList;
    bool allCKPOut = false;
    bool isWin = false;
    int inFightNum = 0;
    int mapIdx = 1;
    UI_WJ_TopLayer* topLayer = nullptr;    // child of uiLayer
    UI_WJ_DownLayer* downLayer = nullptr;  // child of uiLayer
    UI_WJ_Result* resultLayer = nullptr;   // child
    engine::SpriteBatchNode* numBatch = nullptr;
    engine::Armature* kaiShiArm = nullptr;  // child of otherLayer
    engine::Armature* nInArm = nullptr;     // child of fightLayer
    engine::Armature* diXianArm = nullptr;  // child of mapLayer
    FightSX_WJ* fightSX = nullptr;          // child of uiLayer
    FightTS_WJ* tsNPC = nullptr;            // children of otherLayer
    FightTS_WJ* tsEnemy = nullptr;
    FightTS_WJ* tsGoods = nullptr;
    FightTouchTS_WJ* touchTS = nullptr;     // child of mapLayer
    engine::Sprite* emWarn = nullptr;       // child of uiLayer
    engine::Sprite* mapFront = nullptr;     // child of mapLayer
    engine::Sprite* blackMask = nullptr;    // child of mapLayer
    engine::Layer* fightLayer = nullptr;
    engine::Layer* otherLayer = nullptr;
    engine::Layer* uiLayer = nullptr;
    engine::Layer* mapLayer = nullptr;
    UI_Loading_WJ* loadingLayer = nullptr;  // child
    int maxCKLvl = 0;
    int proLvlCap = 0;
    engine::Rect fightRect;
    // The skill pause with its casters (jnNPCMap), tints, time-scale flags
    // (scaleFlag) and slow motion (jsScaleTime).
    SkillPause skillPause;

private:
    friend class engine::FactoryAccess;
    UI_WJ();

    // What the skill pause and the touch orders are lent of the screen.
    SkillPause::Screen pauseScreen();
    TouchOrders::Screen touchScreen();
    void initWavePool();
    void initModeCurtain();
    void prepareRule(CK_P_NPC& rule, const CK_INFO* stage, const USER_CK_INFO* userStage, int level);
    void fireRule(CK_P_NPC& rule);
    // The frame driver's steps.
    void runFighting(float dt);
    void runPlayerUnits(float dt);
    void runEnemyUnits(float dt);
    void runMarkers(float dt);
    // The fight's result (ModeOutcome): decided and kept at its end; false
    // when it was not kept.
    bool keepOutcome();
    // Decides what a win or a loss gives: the next fight's number and
    // phases, the reward, the loss counted.
    void decideRun(MODE_OUTCOME_INFO& o, int fightNo);
    // From the finished field back to the ready screen, without a result.
    void leaveFinishedField();
    bool outcomeApplied(const MODE_OUTCOME_INFO& o);
    void outcomeNotSaved(const MODE_OUTCOME_INFO& o);
    void showResult(const MODE_OUTCOME_INFO& applied);
    // Touch handling's steps.
    bool touchButtons(const engine::Vec2& at);
    // Takes a finger off the list of the running fight's; false when it was
    // not put down in this fight.
    bool takeFightTouch(int id);

    // The fingers put down since the running fight began (touch ids).
    std::vector<int> fightTouches_;

    // The screen's own copies of the static resource lists, in its language.
    ResourceLists resources_;
    // The report of the fight just ended while the field waits for its result.
    ModeOutcome::FieldReport report_{MODE_OUTCOME_ENDLESS};
    // Rules without a unit type, logged once each.
    std::vector<int> emptyRuleLogged_;
};

extern template class FightSkillPause<FightNPC_WJ, EndlessSkillColumn>;
extern template class WaveTouchOrders<FightNPC_WJ, UI_WJ::TouchColumn>;
