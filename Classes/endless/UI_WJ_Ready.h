#pragma once
// The endless ready screen: the lobby frame's card and the team pick over the
// endless field, with the endless panel (rank, runs left with their purchase,
// today's best, the run's fight number) and its buttons to edit the team and
// start a new run, or to continue or abandon the run in progress. Starting
// and continuing close the screen's curtain, which runs loadingToFight
// behind closed doors. A fight still waiting for its result goes to the
// server before a run may go on. The pick panel's slot button sells the
// fifth hero slot. The class-level operations of the pick (the stored team,
// resources, bonds) are the endless screen's between the fights of a run.
#include <string>

#include "engine/ArmatureAnimation.h"

#include "endless/EndlessField.h"
#include "endless/EndlessLobby.h"
#include "endless/TeamPickPanel.h"

namespace engine {
class Armature;
class FactoryAccess;
class Label;
class MenuItemSprite;
class Ref;
class Sprite;
}

class UI_WJ_Ready : public TeamPickPanel<EndlessLobby> {
public:
    static constexpr int kInfoZ = 5;
    static constexpr int kMenuZ = 110;
    static constexpr int kBoxZ = 1000000;
    static constexpr int kUlFiveZ = 20;
    static constexpr float kFlashTime = 1.0f;

    // Null when it cannot be made; the endless screen adds it over its field.
    static UI_WJ_Ready* createWJReady();
    ~UI_WJ_Ready() override;
    const char* typeName() const override { return "UI_WJ_Ready"; }

    // Edit and start, or continue and restart, as the run stands (p_num).
    void checkZDMenu();
    void touchLKKS(engine::Ref* sender);
    void touchJXZD(engine::Ref* sender);
    void touchCXKS(engine::Ref* sender);
    bool submitCXKS(void* ignored);
    void displaySBG(engine::Node* flash);
    void toAddWJNum(engine::Ref* sender);
    // Behind the curtain's closed doors: 0 a new run (one run spent), 1 the
    // run in progress; the fight is prepared and the lobby goes.
    void loadingToFight(int mode);
    // Today's best and the runs left again (a new server day).
    void refreshDayFigures();

    // ---- the fifth hero slot
    // The offer, on the endless screen (sender may be null).
    void toUnloackInFightNum(engine::Ref* sender);
    // The purchase; false, with nothing changed, when the jade is short or
    // the purchase is not written.
    bool unlockInGameNum(void* ignored);
    void ulFiveCheck(engine::Armature* armature, engine::MovementEventType type, const std::string& name);

    engine::Label* pmLabel = nullptr;      // on infoLayer
    engine::Label* numLabel = nullptr;     // on infoLayer
    engine::Label* dmaxFenLabel = nullptr; // on infoLayer
    engine::Label* pNumLabel = nullptr;    // on infoLayer
    engine::Sprite* infoBg = nullptr;      // on infoLayer
    engine::Sprite* infoFlash = nullptr;   // on infoLayer
    engine::Sprite* addNumLock = nullptr;  // on infoLayer
    engine::Sprite* pNumPlate = nullptr;   // on infoLayer
    engine::Layer* infoLayer = nullptr;    // child
    engine::MenuItemSprite* worldMenu = nullptr;
    engine::MenuItemSprite* phbMenu = nullptr;
    engine::MenuItemSprite* addNumMenu = nullptr;
    engine::MenuItemSprite* bjrwMenu = nullptr;
    engine::MenuItemSprite* lkksMenu = nullptr;
    engine::MenuItemSprite* cxksMenu = nullptr;
    engine::MenuItemSprite* jxzdMenu = nullptr;
    engine::MenuItemSprite* inNumMenu = nullptr;  // in the pick panel's menu
    engine::Armature* ulFiveArm = nullptr;        // on choLayer while the slot is not bought

protected:
    engine::Node* modePanel() const override { return infoLayer; }
    engine::Node* initSlotPicture(const engine::Vec2& at) override;
    void teamFull() override;

private:
    friend class engine::FactoryAccess;
    UI_WJ_Ready() = default;

    bool initWJReady();
    void initWJInfoLayer();
    void initUlFive();
    void showFightsState();
    // A fight waiting for its result holds a new start, continue or restart:
    // true when one waits (the player is told and may send it again).
    bool waitsForLastFight();
};

extern template class TeamLobbyFrame<EndlessLobby>;
extern template class TeamPickPanel<EndlessLobby>;
