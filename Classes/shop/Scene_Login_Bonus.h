#pragma once
// The daily login bonus (screen id 20): a cannon game. The begin button aims
// the cannon, a gauge swings, the stop button fires; where the gauge stood
// decides 1, 2 or 3 prizes, drawn by weight from the login-bonus table and
// credited at once in one grant (the paid shot's charge, every prize and the
// shot counter). Then one monkey per prize drops onto its slot, the monkeys
// cheer and leave, a flash plays and drops fly into the top bar's counters.
// Leaving the screen after firing loses only the animations. The screen
// also hosts the seven-day popup (tag 2350), opened on entry and after a
// server-time reply when a reward is due, and from its own button.
#include <string>
#include <vector>

#include "engine/Colors.h"
#include "engine/Layer.h"
#include "engine/Rect.h"
#include "engine/RefPtr.h"
#include "engine/Size.h"
#include "data/GameRecords.h"

class CurlHttp;
class LBMonkey;
class NetPayload;

namespace engine {
class Armature;
class Event;
class EventListenerTouchOneByOne;
class Label;
class Menu;
class MenuItemSprite;
class ProgressTimer;
class Ref;
class Scene;
class Sprite;
class SpriteBatchNode;
class Touch;
enum class MovementEventType;
}

class Scene_Login_Bonus : public engine::Layer {
public:
    static constexpr int kPopupZ = 1000000;
    static constexpr int kSevenDayTag = 2350;
    static constexpr int kSevenDayZ = 500;
    static constexpr int kTryIconTag = 1000;
    static constexpr int kMonkeyZ = 200;

    // Where a shot is; the buttons show it.
    enum class Phase { Idle, Aiming, Swinging, Firing, Landing, Monkeys, Result };

    // A new scene holding a new built screen, or null.
    static engine::Scene* scene();
    static Scene_Login_Bonus* create();
    // The live screen, or null.
    static Scene_Login_Bonus* getInstance();

    ~Scene_Login_Bonus() override;
    bool init() override;
    const char* typeName() const override { return "Scene_Login_Bonus"; }
    void onEnter() override;
    void onExit() override;
    virtual bool onTouchBegan(engine::Touch* touch, engine::Event* event);
    virtual void onTouchMoved(engine::Touch* touch, engine::Event* event);
    virtual void onTouchEnded(engine::Touch* touch, engine::Event* event);

    void initResCache();
    void removeResCache();
    // Builds the whole screen.
    void initLoginBonus();
    // Once, 0.01 s after building: music, the frame step, the seven-day
    // popup when a reward is due, the cannon's appearance.
    void beginLoginBonus(float dt);

    // ---- buttons and message-box answers
    void toScene(engine::Ref* sender);
    void touch7DayBonus(engine::Ref* sender);
    void touchGoItem(engine::Ref* sender);
    void touchStopItem(engine::Ref* sender);
    void touchHelp(engine::Ref* sender);
    // Begins a shot; false when it did not start (notice, shortage, no prize).
    bool goToStart(void* data);
    bool goToScenePay(void* data);

    // ---- movements, worker events and frames
    void paoArmCheck(engine::Armature* armature, engine::MovementEventType type, const std::string& movement);
    void mkGuangCheck(engine::Armature* armature, engine::MovementEventType type, const std::string& movement);
    void autoNetThreadCallBack(int event, const NetPayload& payload);
    void mainThread(float dt);
    void dropDataThread(float dt);
    void dataChangeDelayCallBack();

    // ---- what the monkeys, the drops and the seven-day popup call
    // Queues a text that floats up over the screen.
    void addDataChange(const std::string& text, const engine::Color3B& colour);
    void addMemMoney(int n);
    void addMemGold(int n);
    void addMemTLZ(int n);
    // A drop of that kind has reached its counter.
    void dropArrived(int kind);
    // The row of that id; the first row when none has it (an empty row for
    // an empty table).
    LOGIN_BONUS_INFO getLBInfo(int id) const;
    // The row step (-1 or +1) places after the row of that id, wrapping.
    LOGIN_BONUS_INFO getNextLBInfo(int id, int step) const;
    void checkMonkeyToData();
    void checkOnceShowData();
    void updateTSNumCont(int used, bool justUsed);

    // The gauge's reading (it may pass either end by one frame's step).
    void setGaugePercentage(float percentage);
    float getGaugePercentage() const { return gaugePercent; }

    // ---- state, for tests
    Phase getPhase() const { return phase; }
    int getFreeShots() const { return freeShots; }
    bool isGaugeRunning() const { return gaugeRunning; }
    bool isPaidNoticeShown() const { return paidNoticeShown; }
    const std::vector<LOGIN_BONUS_INFO>& getPrizeTable() const { return prizeTable; }
    const std::vector<LOGIN_BONUS_INFO>& getDrawnPrizes() const { return drawnPrizes; }
    std::vector<LBMonkey*> getMonkeys() const;
    int getShownMoney() const { return shownMoney; }
    int getShownGold() const { return shownGold; }
    int getShownTLZ() const { return shownTLZ; }
    int getMoneyTarget() const { return moneyTarget; }
    int getGoldTarget() const { return goldTarget; }
    int getTLZTarget() const { return tlzTarget; }
    int getPendingDrops() const { return pendingMoney + pendingGold + pendingTLZ; }
    int getFlyingDrops() const { return flyingMoney + flyingGold + flyingTLZ; }
    const engine::Rect& getTriesRect() const { return triesRect; }
    engine::Armature* getCannon() const { return cannon; }
    engine::Armature* getFlash() const { return flash; }
    engine::Armature* getButtonGlow() const { return buttonGlow; }
    engine::Armature* getTryIcon(int index) const;
    engine::ProgressTimer* getGauge() const { return gauge; }
    engine::Sprite* getGaugeBackground() const { return gaugeBg; }
    engine::SpriteBatchNode* getDropBatch() const { return dropBatch; }
    engine::Label* getTriesLabel() const { return triesLabel; }
    engine::Label* getCoinLabel() const { return moneyLabel; }
    engine::Label* getPremiumLabel() const { return goldLabel; }
    engine::Label* getStaminaLabel() const { return tlzLabel; }
    engine::MenuItemSprite* getCloseButton() const { return closeItem; }
    engine::MenuItemSprite* getSevenDayButton() const { return sevenDayItem; }
    engine::MenuItemSprite* getBeginButton() const { return beginItem; }
    engine::MenuItemSprite* getStopButton() const { return stopItem; }
    engine::MenuItemSprite* getHelpButton() const { return helpItem; }
    engine::Sprite* getCounterIcon(int kind) const;
    const std::vector<engine::Sprite*>& getPrizePictures() const { return prizePictures; }
    CurlHttp* getRequestLayer() const { return curlHttp; }

private:
    friend class engine::FactoryAccess;
    Scene_Login_Bonus();

    void buildTopBar();
    void buildButtons();
    void buildTries();
    void buildPrizes();
    void buildCannonAndGauge();
    void showBeginButton(bool shown);
    void showStopButton(bool shown);
    // The try icons after the free shots or the day changed.
    void updateTryIcons();
    void startSwing();
    void onFired(int prizes);
    void releaseMonkeys();
    void afterFlash();
    void backToIdle();
    void playIdle();
    // A shot that cannot go on: the gauge stops, a box tells why, idle again.
    void refuseShot(const char* textKey);
    void showMessage(const std::string& text);
    void runGauge(float dt);
    void rollCounters();
    void scaleHoppingMonkeys();
    void startFloatingText();
    void spawnDrop(int kind, int& pending, int& flying);
    // Once no drop is pending or flying, the counters head for the balances.
    void settleTargets();
    int liveMonkeys(int state) const;

    engine::Size winSize;
    Phase phase = Phase::Idle;
    int moneyStep = 10;
    int goldStep = 1;
    bool gaugeUp = true;
    bool gaugeRunning = false;
    float gaugePercent = 0.0f;
    int shownMoney = 0;
    int shownGold = 0;
    int shownTLZ = 0;
    int moneyTarget = 0;
    int goldTarget = 0;
    int tlzTarget = 0;
    int freeShots = 1;
    int floatCounter = 0;
    int pendingMoney = 0;
    int pendingGold = 0;
    int pendingTLZ = 0;
    int flyingMoney = 0;
    int flyingGold = 0;
    int flyingTLZ = 0;
    bool paidNoticeShown = false;
    int refillMs = 0;
    std::vector<engine::RefPtr<engine::Label>> floatQueue;
    bool floatRunning = false;
    bool resultShown = false;
    engine::Rect triesRect;

    engine::Sprite* tlzIcon = nullptr;
    engine::Sprite* goldIcon = nullptr;
    engine::Sprite* moneyIcon = nullptr;
    engine::Label* tlzLabel = nullptr;
    engine::Label* goldLabel = nullptr;
    engine::Label* moneyLabel = nullptr;
    engine::Sprite* gaugeBg = nullptr;
    engine::ProgressTimer* gauge = nullptr;
    engine::Label* triesLabel = nullptr;
    engine::Sprite* triesPlate = nullptr;
    engine::SpriteBatchNode* dropBatch = nullptr;
    engine::MenuItemSprite* closeItem = nullptr;
    engine::MenuItemSprite* sevenDayItem = nullptr;
    engine::MenuItemSprite* beginItem = nullptr;
    engine::MenuItemSprite* stopItem = nullptr;
    engine::MenuItemSprite* helpItem = nullptr;
    engine::Armature* cannon = nullptr;
    engine::Armature* flash = nullptr;
    engine::Armature* buttonGlow = nullptr;
    std::vector<engine::Sprite*> prizePictures;  // children, in table order
    std::vector<engine::RefPtr<LBMonkey>> monkeys;
    std::vector<LOGIN_BONUS_INFO> prizeTable;
    std::vector<LOGIN_BONUS_INFO> drawnPrizes;
    CurlHttp* curlHttp = nullptr;
    engine::RefPtr<engine::EventListenerTouchOneByOne> touchListener;
    std::vector<std::string> plistNames;
    std::vector<std::string> anXmlNames;
    std::vector<std::string> xmlNames;
    std::vector<std::string> musicBGNames;
    std::vector<std::string> musicEffNames;
};
