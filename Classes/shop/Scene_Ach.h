#pragma once
// The achievements screen (screen id 14): the in-progress page, one cell per
// chain with its current step, its progress and its reward, and the badge
// page, one badge per achievement; a top bar of stars, stamina, premium
// currency and coins. Tapping a claimable cell runs the claim sequence: the
// reward flies in, its box opens, closing the box grants the reward and the
// chain's next step falls into the cell. Touch is off while it runs and
// every way out of it gives touch back.
#include <string>
#include <vector>

#include "engine/Layer.h"
#include "engine/RefPtr.h"
#include "engine/Size.h"
#include "engine/Vec2.h"
#include "data/GameRecords.h"
#include "tool/UI_HelpTarget.h"

class NetPayload;
class UI_Help;
class UI_TV;

namespace engine {
class Armature;
class Event;
class EventListenerTouchOneByOne;
class Label;
class MenuItemSprite;
class Ref;
class Scene;
class Sprite;
class Touch;
enum class MovementEventType;
}

class Scene_Ach : public engine::Layer, public UI_HelpTarget {
public:
    static constexpr int kRewardBoxTag = 12888;
    static constexpr int kPopupZ = 1000000;
    static constexpr int kRefillMs = 15000;

    // A new scene holding a new screen, or null.
    static engine::Scene* scene();
    static Scene_Ach* create();

    ~Scene_Ach() override;
    bool init() override;
    const char* typeName() const override { return "Scene_Ach"; }
    void onEnter() override;
    void onExit() override;
    virtual bool onTouchBegan(engine::Touch* touch, engine::Event* event);
    virtual void onTouchMoved(engine::Touch* touch, engine::Event* event);
    virtual void onTouchEnded(engine::Touch* touch, engine::Event* event);

    bool initAch();
    // The in-progress list's cell callback: starts a claim.
    bool touchIdx(int index);
    // ---- the claim sequence, in order
    void checkZD(engine::Node* cell);
    void movePointCallBack();
    void getJBArmCheck(engine::Armature* armature, engine::MovementEventType type, const std::string& movement);
    void playJBE();
    void twArmCheck(engine::Armature* armature, engine::MovementEventType type, const std::string& movement);
    void showMsgBox();
    bool updateCJ(void* unused);
    void fzArmCheck(engine::Armature* armature, engine::MovementEventType type, const std::string& movement);
    void playShowNext();
    void refCJArmCheck(engine::Armature* armature, engine::MovementEventType type, const std::string& movement);

    void setTouchState(int on);
    void showUI(int page);
    void autoMoveCanGetAch();
    void autoMovePointCallBack();
    void mainThread(float dt);
    void chFadeIn(float dt);
    // The network worker's events: 1 purchases delivered.
    void autoNetThreadCallBack(int event, const NetPayload& payload);
    void checkHelp();
    void updateHelpStateTouch(bool shown);
    void toWorld(engine::Ref* sender);

    // ---- what the tutorial points at
    std::vector<USER_ACH_INFO*>* helpAchEntries() override { return &doingList; }
    UI_TV* helpAchList() override { return doingTV; }
    engine::Node* helpCloseButton() override;

    // ---- state, for the screens and tests
    int getPage() const { return page; }
    bool isTouchEnabled() const { return touchEnabled; }
    bool isAutoScrolling() const { return autoMoving; }
    int getSelectedIndex() const { return selIdx; }
    const std::vector<USER_ACH_INFO*>& getDoingList() const { return doingList; }
    UI_TV* getDoingTV() const { return doingTV; }
    UI_TV* getBadgeList() const { return badgeTV; }
    engine::Sprite* getDoingTab() const { return jxTab; }
    engine::Sprite* getBadgeTab() const { return jbTab; }
    engine::Sprite* getBanner() const { return banner; }
    engine::MenuItemSprite* getCloseButton() const { return closeItem; }
    engine::Armature* getFlyingAnimation() const { return flyArm; }
    engine::Armature* getFallingAnimation() const { return fallArm; }
    engine::Label* getCoinLabel() const { return moneyLabel; }
    engine::Label* getPremiumLabel() const { return goldLabel; }
    engine::Label* getStaminaLabel() const { return tlzLabel; }
    engine::Label* getStarLabel() const { return starLabel; }
    UI_Help* getHelpLayer() const { return helpLayer; }
    int getRefillTimer() const { return refillMs; }

private:
    friend class engine::FactoryAccess;
    Scene_Ach();

    void initResCache();
    void removeResCache();
    void buildTopBar();
    void buildFrame();
    UI_TV* buildDoingList();
    void buildBadgeList();
    void buildAnimations();
    engine::Armature* addAnimation(const char* name, engine::Vec2 at, int z, bool shown,
                                   void (Scene_Ach::*check)(engine::Armature*, engine::MovementEventType,
                                                            const std::string&));
    // Plays movement `index` of the animation and gives the name whose end
    // the sequence waits for; empty (logged, the animation stopped) when the
    // animation or the movement is missing or the movement loops.
    std::string playAwaited(engine::Armature* armature, int index, const char* what);
    // The selected cell, or null.
    engine::Node* selectedCell() const;
    // The claim of the selected step: one grant of its state and reward.
    bool grantSelected(USER_ACH_INFO* step);
    void showFailure();
    void landNextStep();
    // Ends the sequence where it is: touch back, nothing selected.
    void endSequence();
    // The sequence's last step: touch back, cells refreshed, tutorial, scroll.
    void finishClaim();
    void refreshOpenCells();
    void rebuildDoingList();
    int badgeIndexOf(const USER_ACH_INFO* step) const;

    engine::Size winSize;
    engine::Sprite* banner = nullptr;
    engine::Sprite* title = nullptr;
    int page = 0;
    int shownMoney = 0;
    int shownGold = 0;
    int shownTlz = 0;
    int moneyStep = 10;
    int goldStep = 1;
    engine::Label* moneyLabel = nullptr;
    engine::Label* goldLabel = nullptr;
    engine::Label* starLabel = nullptr;
    engine::Label* tlzLabel = nullptr;
    std::vector<USER_ACH_INFO*> doingList;  // into userAchInfoList, fixed while the screen is open
    engine::Size listViewSize;
    engine::Size badgeCellSize;
    engine::Size stepCellSize;
    UI_TV* doingTV = nullptr;  // child
    UI_TV* badgeTV = nullptr;  // child
    engine::Sprite* jxTab = nullptr;
    engine::Sprite* jbTab = nullptr;
    engine::Armature* fzArm = nullptr;   // child
    engine::Armature* twArm = nullptr;   // child
    engine::Armature* flyArm = nullptr;  // child
    engine::Armature* fallArm = nullptr; // child
    bool touchEnabled = true;
    USER_ACH_INFO* nextStep = nullptr;
    engine::Vec2 anchor;
    int selIdx = -1;
    engine::Vec2 listPos;
    engine::MenuItemSprite* closeItem = nullptr;
    engine::RefPtr<engine::EventListenerTouchOneByOne> touchListener;
    UI_Help* helpLayer = nullptr;  // child once made
    bool autoMoving = false;
    int refillMs = 0;
    // The movement ends the sequence waits for (empty: none awaited).
    std::string flyAwait;
    std::string twAwait;
    std::string fzAwait;
    std::string fallAwait;
    std::vector<std::string> plistNames;
    std::vector<std::string> xmlNames;
};
