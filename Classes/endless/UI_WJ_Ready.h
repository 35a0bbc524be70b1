#pragma once
// The endless ready screen (least form): the lobby frame's card over the
// endless field with the endless panel (rank, runs left with their
// purchase, today's best, the run's fight number) and its buttons to start a
// new run, continue the run in progress or abandon it. Starting and
// continuing close the screen's curtain, which runs loadingToFight behind
// closed doors. A fight still waiting for its result goes to the server
// before a run may go on. The class-level operations put the stored team on
// the field, release what it no longer needs and add the bonds' bonuses;
// the endless screen also runs them between the fights of a run. The pick
// panel and the fifth hero slot come with the rest of the lobby.
#include "endless/EndlessField.h"
#include "endless/EndlessLobby.h"
#include "endless/TeamLobbyFrame.h"

namespace engine {
class FactoryAccess;
class Label;
class MenuItemSprite;
class Ref;
class Sprite;
}
struct NPC_FETTERS_INFO;

class UI_WJ_Ready : public TeamLobbyFrame<EndlessLobby> {
public:
    static constexpr int kInfoZ = 5;
    static constexpr int kMenuZ = 110;
    static constexpr int kBoxZ = 1000000;

    // Null when it cannot be made; the endless screen adds it over its field.
    static UI_WJ_Ready* createWJReady();
    ~UI_WJ_Ready() override;
    const char* typeName() const override { return "UI_WJ_Ready"; }

    // Start, continue or restart as the run stands (p_num).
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

    // ---- the lineup, also between the fights of a run
    // The screen's fighters go and the stored team stands on the field.
    void pushResCache();
    // The stored team (userWuJinInfo f_n_list) on the field: at most six
    // entries, each hero once and each site once, up to the team limit;
    // when nobody could be placed, the campaign formation ("3,5" when it is
    // empty) is stored and tried once more.
    static void setLastJoinNPC();
    // Releases the fighter resources the screen loaded that the lineup does
    // not use.
    static void resertResCache();
    // The bonds whose members are all in the list add their bonuses.
    static void initNPCFetters(EndlessField::Units& units);
    static void addFettersPro(EndlessField::Units& units, int npcId, const NPC_FETTERS_INFO* bond);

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
    engine::MenuItemSprite* lkksMenu = nullptr;
    engine::MenuItemSprite* cxksMenu = nullptr;
    engine::MenuItemSprite* jxzdMenu = nullptr;

private:
    friend class engine::FactoryAccess;
    UI_WJ_Ready() = default;

    bool initWJReady();
    void initWJInfoLayer();
    void showFightsState();
    // A fight waiting for its result is sent first; true when one was.
    bool sendsPendingFight();
};

extern template class TeamLobbyFrame<EndlessLobby>;
