#pragma once
// The PVP battle screen: the 3 x 6 grid with the player's gate at the left
// end and the opponent's at the right, both teams on it, the four layers,
// the bars, the door curtain, the request node, the lobby laid over the
// field and the result layer. It runs a fight from the walk-in and the
// "KaiShi" banner to its end (a team wiped out, a gate fallen, 150 s) and
// reports the outcome (act 1037) through ModeOutcome: kept with the fight
// counted and the rewards drawn in the frame the fight ends, applied once
// with the server's answer (the result shows it), sent again silently at
// the next entry when it did not arrive, and no new challenge before. Its
// instance (getInstance) is what every piece of the mode reaches it by; it
// is the PVP fighters' field (PvpField) and the lobby's screen
// (TeamPickScreen). The gate-beast table is its static part.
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
#include "endless/ModeOutcome.h"
#include "endless/TeamPickScreen.h"
#include "fight/FightSkillPause.h"
#include "fight/FighterCodes.h"
#include "pvp/PvpField.h"
#include "pvp/PvpSkillColumn.h"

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
class FightLine_PVP;
class FightNPC_PVP;
class FightSite_PVP;
class FightTS;
class FightTouchTS_PVP;
class UI_Loading_PVP;
class UI_PVP_DownLayer;
class UI_PVP_Ready;
class UI_PVP_Result;
class UI_PVP_TopLayer;

class UI_PVP : public engine::Layer, public PvpField, public TeamPickScreen {
public:
    using Units = PvpField::Units;
    using SkillPause = FightSkillPause<FightNPC_PVP, PvpSkillColumn>;

    static constexpr int kCurlZ = 1100000;
    static constexpr int kNetThreadZ = 1600000;
    static constexpr int kResultZ = 1700;
    static constexpr int kReadyZ = 3000;
    static constexpr float kEndDelay = 0.8f;

    // The screen's resource lists (the edition's suffix is added to the
    // names that take one when they are loaded).
    static const char* const init_UI_PVP_Plist[9];
    static const char* const init_UI_PVP_XML[40];
    static const char* const init_UI_PVP_MUSIC_BG[2];
    static const char* const init_UI_PVP_MUSIC_EFF[23];

    // A new screen, handed over autoreleased (its instance from the start of
    // its set-up); null when it cannot be made.
    static UI_PVP* create();
    static UI_PVP* getInstance();
    // The two teams of the screen; valid while the screen lives.
    static Units* getMyNPC();
    static Units* getEnNPC();
    ~UI_PVP() override;
    const char* typeName() const override { return "UI_PVP"; }
    // "state=1 against=20001 units=3/2": the battle's state, the opponent's
    // uid, the heroes of both sides.
    std::string describe() const override;
    bool init() override;

    // ---- the gate beasts
    // The bonus fraction of a gate beast of that kind at that grade.
    static float getXCEff(int kind, int grade);
    // The animation of a beast kind ("XC_TianGou" for an unknown kind) and
    // the number of its body parts a grade re-skins (0 for an unknown kind).
    static std::string getXCName(int kind);
    static int getXCChangeBoneNum(int kind);
    // A new figure of the beast of that kind dressed for the grade, playing
    // "b" as its data says; null when its animation is not loaded.
    static engine::Armature* getXCArmature(int kind, int grade);
    // Dresses the first count body parts of the beast for the grade; a part
    // without its skin frame or its bone keeps its own look.
    static void changeXCBone(const std::string& name, engine::Armature* arm, int grade, int count);

    // ---- set-up and tear-down
    void initUILayer();
    void initFightLayer();
    void initOtherLayer();
    // The owned heroes with their attributes (the lobby's pick list).
    void initMyNPCList();
    static void initResCache();
    static void removeResCache();
    // Clears the field between fights and at the end.
    void removeGameData();
    // Drops the player's drag line and markers.
    void removeUserActionDH();
    // The network worker's events: 1 a purchase delivered, 2 a new day.
    void autoNetThreadCallBack(int event, void* data);

    // ---- the fight (the driver)
    // The banner's end starts the fight.
    void fight(engine::Armature* arm, engine::MovementEventType event, const std::string& movement);
    void mainThread(float dt);
    // The fight is over (once): the player won or lost.
    void fightOver(bool win) override;
    void fightOverDelay(float dt);
    // The fight's outcome accepted and applied: the result with what it gave.
    void toNetPVPResultCallBack(const MODE_OUTCOME_INFO& applied);
    // Mode 3 of the curtain: from the result (or a report that could not be
    // sent) back to a new lobby.
    void fightLoadingToAtkZR();
    // The walk-in: heroes to their sites, then the banner.
    void editInFightThreadBegin(float dt);
    void editInFightThread(float dt);

    // ---- touch and formation editing
    static engine::Rect getTouchRect(engine::Vec2 p);
    static FightNPC_PVP* checkTouchNPC(Units& list, const engine::Rect& r);
    FightSite_PVP* checkFightSite(engine::Vec2 p) const;
    // What lies under p: {2: a hero of the player} or {3: an empty site}.
    std::map<int, engine::Node*> checkTouch(engine::Vec2 p);
    void hiddenTouchTS(int kind);
    void checkTouchTS(engine::Vec2 p);
    bool onTouchBegan_EditSite(engine::Touch* touch, engine::Event* event);
    void onTouchMoved_EditSite(engine::Touch* touch, engine::Event* event);
    void onTouchEnded_EditSite(engine::Touch* touch, engine::Event* event);
    void onTouchCancelled_EditSite(engine::Touch* touch, engine::Event* event);
    void editSiteThread(float dt);
    bool onTouchBegan_Fight(engine::Touch* touch, engine::Event* event);
    void onTouchMoved_Fight(engine::Touch* touch, engine::Event* event);
    void onTouchEnded_Fight(engine::Touch* touch, engine::Event* event);

    // ---- the skill pause, time scale, tints and shake
    void touchJN(FightNPC_PVP* unit) override { skillPause.touchJN(unit); }
    void touchJNEnd(FightNPC_PVP* unit) override { skillPause.touchJNEnd(unit); }
    bool isInJNNPCMap(const FightNPC_PVP* unit) const override { return skillPause.isInJNNPCMap(unit); }
    engine::Armature* getJNFlashArm() const override { return skillPause.flash(); }
    void windowShock(int direction, bool mirror) override { skillPause.windowShock(direction, mirror); }
    void setGameToJSScale(int ms) override { skillPause.setGameToJSScale(ms); }
    void updateGameScaleTime(int type) { skillPause.updateGameScaleTime(type); }

    // ---- BattleField and PvpField
    Units& myUnits() override { return myNPCList; }
    Units& enemyUnits() override { return enNPCList; }
    Projectiles& getLongRangeList() override { return longRangeList; }
    engine::Layer* getMapLayer() const override { return mapLayer; }
    engine::Layer* getFightLayer() const override { return fightLayer; }
    engine::Layer* getOtherLayer() const override { return otherLayer; }
    engine::Layer* getUILayer() const override { return uiLayer; }
    const engine::Size& getWinSize() const override { return winSize; }
    const engine::Rect& getFightRect() const override { return fightRect; }
    engine::Rect getShotBounds() const override { return engine::Rect(0.0f, 0.0f, winSize.width, winSize.height); }
    FightSite_PVP* getFightSite(int siteIndex) const override;
    int getGameState() const override { return gameState; }
    engine::SpriteBatchNode* getNumBatch() const override { return numBatch; }
    int getMaxProLvl() const override { return 0; }
    FightDoor_PVP* getDoor(bool playerSide) const override { return playerSide ? myDoor : enDoor; }
    void updateHPSprite(int side, int value, int max) override;
    void updateHPMark(int side, int value, int max) override;

    // ---- LobbyScreen
    std::vector<FIGHT_NPC_INFO> lineupRecords() const override;
    std::vector<FIGHT_NPC_INFO>& ownedHeroes() override { return myNPCInfoList; }
    bool siteStandPoint(int site, engine::Vec2* point) const override;
    CurlHttp* requestNode() const override { return curlHttp; }
    // ---- TeamPickScreen
    std::map<std::string, int>& armatureNames() override { return armResMap; }
    std::map<std::string, int>& soundNames() override { return effResMap; }
    engine::Armature* heroInArmature() const override { return nInArm; }

    // ---- members other pieces of the mode read and write
    int proLvlCap = 0;
    PVP_USER_INFO opponentInfo;
    int opponentIdx = 0;
    bool isWin = false;
    bool dragging = false;
    engine::Vec2 dragPoint;
    int rankGain = 0;
    int gameState = BattleState::kBefore;
    CurlHttp* curlHttp = nullptr;            // child
    UI_Loading_PVP* loadingLayer = nullptr;  // child
    engine::Size winSize;
    engine::Rect fightRect;
    std::map<int, FightSite_PVP*> siteMap;  // children of mapLayer
    std::map<std::string, int> armResMap;
    std::map<std::string, int> effResMap;
    engine::RefPtr<engine::EventListenerTouchOneByOne> touchListener;
    std::vector<FIGHT_NPC_INFO> myNPCInfoList;
    Units enNPCList;
    Units myNPCList;
    Projectiles longRangeList;
    engine::Armature* kaiShiArm = nullptr;  // child of otherLayer
    engine::Armature* nInArm = nullptr;     // child of fightLayer
    FightDoor_PVP* myDoor = nullptr;        // children of mapLayer
    FightDoor_PVP* enDoor = nullptr;
    engine::SpriteBatchNode* numBatch = nullptr;
    engine::Sprite* mapFront = nullptr;
    FightLine_PVP* fightLine = nullptr;
    FightTouchTS_PVP* touchTS = nullptr;
    FightTS* tsNPC = nullptr;
    int selSite = -1;
    UI_PVP_Ready* pvpReady = nullptr;       // child while the lobby shows
    UI_PVP_Result* resultLayer = nullptr;   // child
    engine::Layer* fightLayer = nullptr;
    engine::Layer* otherLayer = nullptr;
    engine::Layer* uiLayer = nullptr;
    engine::Layer* mapLayer = nullptr;
    UI_PVP_TopLayer* topLayer = nullptr;
    UI_PVP_DownLayer* downLayer = nullptr;
    // The skill pause (its casters jnNPCMap, tints, time-scale flags, flash).
    SkillPause skillPause;
    // The report of the fight just ended while the field waits for its result.
    ModeOutcome::FieldReport report{MODE_OUTCOME_PVP};

private:
    friend class engine::FactoryAccess;
    UI_PVP();
    void initField();
    void runFrame(float dt, int ms);
    void commonTail(float dt, int ms);
    // ---- the fight's outcome (ModeOutcome)
    // Decides and keeps what the fight gives; false when it was not kept.
    bool keepOutcome(bool win);
    // The three rewards of a win against the opponent of that slot.
    std::vector<MODE_REWARD> drawRewards(int slot) const;
    // From the finished field back to the lobby, without a result.
    void leaveFinishedField();
    bool outcomeApplied(const MODE_OUTCOME_INFO& o);
    void outcomeNotSaved(const MODE_OUTCOME_INFO& o);
    void orderDrop(FightNPC_PVP* dragged, const std::pair<const int, engine::Node*>& under);
    void orderSelected(FightNPC_PVP* selected, FightSite_PVP* site);
};
