#pragma once
// The campaign stage battle screen: one layer that owns everything a stage
// battle shows and drives (map, nine sites, three caves, units, projectiles,
// markers, bars), the stage's waves and the battle state. The door curtain
// of the world scene builds it with create(stage, showPickFirst), waits for
// isInitOver and adds it to the world host. It is the battle engine's
// campaign field.
#include <map>
#include <string>
#include <vector>

namespace engine {
class FactoryAccess;
}

#include "ArmatureAnimation.h"
#include "Layer.h"
#include "Rect.h"
#include "RefPtr.h"
#include "Size.h"

#include "data/GameRecords.h"
#include "fight/CampaignField.h"
#include "tool/ReadyLayer.h"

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
class FightTouchTS;
class UI_Copy_DownLayer;
class UI_Copy_Result;
class UI_Copy_TopLayer;
class UI_Fight_Cho;
class UI_Help;

class UI_Copy : public ReadyLayer, public CampaignField {
public:
    static constexpr int kBackMenuTag = 1315;
    static constexpr int kResultZ = 1700;
    static constexpr int kPickZ = 1800;
    static constexpr int kDialogZ = 2000;
    static constexpr int kRequestZ = 1100000;
    static constexpr int kWorkerZ = 1600000;

    // Stores the new screen as the instance, then builds it; null when
    // construction fails.
    static UI_Copy* create(CK_INFO* stage, bool showPickFirst);
    // The screen made last by create, or null once it is gone.
    static UI_Copy* getInstance();
    // The instance's player-side and enemy-side units (empty without one).
    static Units& getMyNPC();
    static Units& getEnNPC();

    ~UI_Copy() override;
    const char* typeName() const override { return "UI_Copy"; }
    std::string describe() const override;

    void onEnter() override;
    void onExit() override;
    bool init() override;
    bool onTouchBegan(engine::Touch* touch, engine::Event* event);
    void onTouchMoved(engine::Touch* touch, engine::Event* event);
    void onTouchEnded(engine::Touch* touch, engine::Event* event);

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
    std::vector<engine::RefPtr<LongRange>>& getLongRangeList() override { return longRangeList; }
    engine::Layer* getMapLayer() const override { return mapLayer; }
    engine::Layer* getFightLayer() const override { return fightLayer; }
    engine::Layer* getOtherLayer() const override { return otherLayer; }
    engine::Layer* getUILayer() const override { return uiLayer; }
    const engine::Size& getWinSize() const override { return winSize; }
    const engine::Rect& getFightRect() const override { return fightRect; }
    FightDoor* getFightDoor(int lane) const override;
    int getGameState() const override { return gameState; }
    bool isBonusTimeOn() const override { return isBonusTime; }
    void updateMoney(int coins) override;
    void dropCoin(const engine::Vec2& at) override;
    void addDropGoods(const engine::Vec2& at, int kind) override;
    void windowShock(int direction, bool mirror) override;
    void atkDoor(int lane, int damage) override;
    void setGameToJSScale(int ms) override;
    engine::SpriteBatchNode* getNumBatch() const override { return numBatch; }
    engine::Armature* getBossInArm() const override { return bossInArm; }
    int getMaxProLvl() const override { return maxProLvl; }
    int getEnemyLevel() const override;
    void initPlayer(FightNPC* unit) override;

    // ---- the fight
    // The team is confirmed: the bars come in and the start animation plays.
    void readyFight();
    // The start animation has ended: the fight begins and the frame driver
    // runs every frame from now on.
    void fight(engine::Armature* armature, engine::MovementEventType event, const std::string& name);
    void mainThread(float dt);
    // A cave of the lane broke: the monk of monk stages may come out.
    void checkOssivOut(int lane);

    // ---- members (names used by every campaign rule)
    bool isInitOver = false;
    bool isReady() const override { return isInitOver; }
    CurlHttp* curlHttp = nullptr;  // child
    bool isTouchNPC = false;
    engine::Vec2 touchPoint;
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
    bool isJNPause = false;
    bool isBonusPause = false;
    bool isHelpLock = false;
    int scaleFlag = 10;
    int gameState = 0;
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
    int jsScaleTime = 0;
    UI_Copy_TopLayer* topLayer = nullptr;
    UI_Copy_DownLayer* downLayer = nullptr;
    UI_Copy_Result* copyResult = nullptr;
    engine::SpriteBatchNode* numBatch = nullptr;
    engine::SpriteBatchNode* dropBatch = nullptr;
    engine::Armature* bossInArm = nullptr;
    engine::Armature* beginArm = nullptr;
    engine::Armature* npcInArm = nullptr;
    // Held: it is put on whichever fighter fires its special skill.
    engine::RefPtr<engine::Armature> jnFlashArm;
    engine::Armature* sealArm = nullptr;
    engine::Armature* bonusArm = nullptr;
    engine::Armature* groundArm = nullptr;
    engine::Armature* lastOneArm = nullptr;
    FightTS* myTS = nullptr;
    FightTS* enTS = nullptr;
    FightTS* goodsTS = nullptr;
    FightTouchTS* touchTS = nullptr;
    engine::Sprite* emTSSprite = nullptr;
    int selSiteId = -1;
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
    int zhuZhanNPCId = -1;

private:
    struct WaveFacts {
        bool hasImmortal = false;
        bool hasBonus = false;
        bool hasWarning = false;
        bool hasBoss = false;
        int captiveTotal = 0;
    };
    WaveFacts resetRulesAndCollectFacts();
    std::vector<FIGHT_NPC_INFO> ownedHeroes() const;
    void placeDemoHeroes();
    void removeUserActionDH();
    void tearDownUnits();
    // The frame driver's steps.
    void runPlayerUnits(float dt);
    void runEnemyUnits(float dt);
    void runProjectiles(float dt);
    void runFightNumbers(float dt);
    void runMarkersAndFurniture(float dt);
    engine::Armature* addHidingArmature(engine::Node* parent, const std::string& name, int z);

    // The screen's own copies of the static resource lists, in its language.
    std::vector<std::string> plists_;
    std::vector<std::string> xmls_;
    std::vector<std::string> anXmls_;
    std::vector<std::string> musicBGs_;
    std::vector<std::string> musicEffs_;

private:
    friend class engine::FactoryAccess;
    UI_Copy();
};
