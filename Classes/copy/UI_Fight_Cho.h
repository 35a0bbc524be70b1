#pragma once
// The pre-battle team pick: a layer over the battle field on which the
// player seats owned heroes (real fighters on the screen's sites), sees the
// stage's enemies, and starts the battle. The start button finds the active
// bonds and shows them, gives the stage its assist hero, builds the bottom
// bar, saves the formation when the team changed and hands over to
// UI_Copy::readyFight.
//
// While the pick hands over, the screen's state is BattleState::kStarting,
// so touches on the field stay refused until the fight.
#include <map>
#include <string>
#include <vector>

namespace engine {
class FactoryAccess;
}

#include "engine/ArmatureAnimation.h"
#include "engine/Layer.h"
#include "engine/Size.h"

#include "copy/LayerResources.h"
#include "data/GameRecords.h"
#include "tool/UI_HelpTarget.h"

namespace engine {
class Armature;
class Event;
class EventListenerTouchOneByOne;
class Label;
class Menu;
class MenuItemSprite;
class Node;
class Ref;
class Sprite;
class Touch;
}
class FightNPC;
class UI_Copy;
class UI_TV;

class UI_Fight_Cho : public engine::Layer, public UI_HelpTarget {
public:
    static constexpr int kListTag = 2000;
    static constexpr int kTabTag = 1000;
    static constexpr int kMsgBoxZ = 1000000;

    static UI_Fight_Cho* createCho();
    ~UI_Fight_Cho() override;
    const char* typeName() const override { return "UI_Fight_Cho"; }
    std::string describe() const override;

    void onEnter() override;
    void onExit() override;
    bool onTouchBegan(engine::Touch* touch, engine::Event* event);
    void onTouchMoved(engine::Touch* touch, engine::Event* event);
    void onTouchEnded(engine::Touch* touch, engine::Event* event);
    // A cancelled touch drops the pending tab.
    void onTouchCancelled(engine::Touch* touch, engine::Event* event);

    // The pick becomes usable: the enemy button works and the tutorial looks.
    void show();
    bool isShown() const { return shown_; }

    // The site rule of the picks (PickRules::siteForRole, freeSiteInColumn).
    static int getNPCSite(const std::vector<int>& occupied, int rtype);
    static int getSite(const std::vector<int>& occupied, int column);

    // ---- the hero list and its tabs
    void initChoNPCByIdx(int tab);
    void showTV(int rtype);
    void showTVIdx(int tab, int mode, bool visible);
    bool touchIdx(int index);

    // ---- seating
    void setLastJoinNPC();
    bool addNPCInfo(FIGHT_NPC_INFO& hero);
    void removeNPCInfo(FightNPC* unit, int npcId);
    void resertSite();
    void choThread(float dt);
    void checkShowBeginMenu();
    // Heroes (kind 1) on the field, and the cap of them.
    int heroCount() const;
    int heroCap() const;

    // ---- the fifth slot
    void initTSFinMsgBox();
    bool unlockInGameNum(void* data);
    void ulFiveCheck(engine::Armature* armature, engine::MovementEventType type, const std::string& movement);

    // ---- the start
    void touchBeginFight(engine::Ref* sender);
    void checkMoveEnd(float dt);
    void callFunRemove(float dt);

    // ---- bonds
    void npcFetters();
    void fettersBegin();
    void playFetters();
    void showFettersTB(NPC_FETTERS_INFO* bond);
    void showFettersTBOver(engine::Node* node, NPC_FETTERS_INFO* bond);
    void fettersNPCState(int npcId, int state, const engine::Color3B& colour);
    void showSkipMenuItem();
    void touchSkip(engine::Ref* sender);
    void addFettersPro();
    void addFettersPro(int npcId, NPC_FETTERS_INFO* bond);

    // ---- enemy preview
    void init_TS();
    void touchTS(engine::Ref* sender);
    void touchSH(engine::Ref* sender);

    // ---- tutorial
    void checkHelp();
    void updateHelpStateTouch(bool shown);
    std::vector<FIGHT_NPC_INFO>* helpPickList() override { return &showNPCList; }
    UI_TV* helpPickTV() override;
    engine::Node* helpStartButton() override;
    std::vector<Unit> helpOwnUnits() override;
    int helpOwnedHeroCount() override;
    UI_Help* helpLayer() override;

    // ---- resources
    void initResCache();
    void removeResCache();

    // ---- members (the names the campaign rules use)
    std::map<engine::Node*, bool> keepBrightMap;  // never filled
    bool isSiteMoving = false;
    bool isNPCChange = false;
    engine::EventListenerTouchOneByOne* touchListener = nullptr;
    int fettersIdx = 0;
    std::vector<int> fettersList;
    std::vector<FIGHT_NPC_INFO> showNPCList;
    engine::Size tvSize;
    engine::Size tvCellSize;
    engine::Layer* npcLayer = nullptr;
    engine::Layer* tsLayer = nullptr;
    engine::Sprite* tsBg = nullptr;
    engine::Sprite* fettersTitle = nullptr;
    engine::Sprite* fettersPic = nullptr;
    engine::Label* fettersLabel = nullptr;
    engine::Sprite* npcBg = nullptr;
    engine::Sprite* beginOffSprite = nullptr;
    engine::Armature* unlockArm = nullptr;
    engine::Menu* choMenu = nullptr;
    engine::MenuItemSprite* beginItem = nullptr;
    engine::MenuItemSprite* tsItem = nullptr;
    engine::MenuItemSprite* shItem = nullptr;
    engine::MenuItemSprite* skipItem = nullptr;
    engine::Sprite* ckTitle = nullptr;
    engine::Sprite* inNumSprite = nullptr;
    engine::Label* ckNameLabel = nullptr;
    engine::Label* inNumLabel = nullptr;
    engine::Label* maxNumLabel = nullptr;
    engine::Label* resertLabel = nullptr;
    bool isTouchEnable = true;
    int tvIdx = 1;
    int tvTouchIdx = -1;
    engine::Size winSize;

private:
    bool initCho();
    // The battle screen the pick stands on.
    UI_Copy* copy() const;
    FightNPC* seatHero(FIGHT_NPC_INFO& hero, int siteId);
    void buildLayout();
    engine::MenuItemSprite* makeButton(const std::string& picture, void (UI_Fight_Cho::*handler)(engine::Ref*));
    void dimMembers(NPC_FETTERS_INFO* bond, int state);
    void pauseUnits(bool pause);
    float panelLeft() const;
    float panelTop() const;

    bool shown_ = false;
    bool handedOver_ = false;
    LayerResources res_;

private:
    friend class engine::FactoryAccess;
    UI_Fight_Cho();
};
