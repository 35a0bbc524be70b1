#pragma once
// The PVP lobby, laid over the PVP battle screen while no fight runs, on
// the lobby frame and pick panel both modes share (TeamPickPanel<PvpLobby>):
// the player card (rank, fights left, buy fights, help, ranking), up to
// three offered opponents with their challenge buttons and the refresh of
// the offer (act 1041), the player's gate beast on the own gate, the two
// formation editors on the screen's own grid (the attack formation stays on
// the device, the defence formation goes to the server, act 1039), the site
// editor, the gate-beast editor (the attack beast on the device, the
// defence beast by act 1032), the battle log (act 1040, defence mode only)
// and the fight start the door curtain runs (mode 2): the opponent's team
// on sites 100-108, the gate beasts' and the bonds' bonuses, both gates'
// strength, the bars and the walk-in.
//
// An opponent with no hero gets no challenge button, and an empty defence
// lineup is not saved: neither can make a fight without an opponent.
#include <vector>

#include "engine/Layer.h"
#include "engine/RefPtr.h"
#include "engine/Size.h"

#include "data/GameRecords.h"
#include "endless/TeamPickPanel.h"
#include "net/NetPayload.h"
#include "pvp/PvpLobby.h"
#include "tool/TouchListeners.h"

namespace engine {
class Armature;
class FactoryAccess;
class Label;
class Layer;
class MenuItemSprite;
class Ref;
class Sprite;
}
class FightNPC_PVP;
class NetCallBack;

class UI_PVP_Ready : public TeamPickPanel<PvpLobby> {
public:
    static constexpr int kInfoZ = 5;
    static constexpr int kMenuLayerZ = 10;
    static constexpr int kEditBarZ = 5;
    static constexpr int kSiteLayerZ = 10;
    static constexpr int kLogButtonZ = 100;
    static constexpr int kOpponentPanelTag = 1345;
    static constexpr int kOpponentRows = 3;
    static constexpr float kRowStep = 102.0f;
    static constexpr int kBeastEditorZ = 502;
    static constexpr int kBeastEditorTag = 1206;
    static constexpr int kLogZ = 503;
    static constexpr int kLogTag = 1212;
    static constexpr int kHeroInZ = 2000;
    // Battle-log rows shown; the server's further rows are left out.
    static constexpr size_t kMaxLogRows = 100;

    static UI_PVP_Ready* createPVPReady();
    ~UI_PVP_Ready() override;
    const char* typeName() const override { return "UI_PVP_Ready"; }

    // ---- set-up, card and opponents
    bool initPVPReady();
    void initDownLayer();
    void initPVPInfoLayer();
    // The mode's gate beast on the player's gate; with `show` the entry
    // flash plays where it stands.
    void updateMyDoorXC(bool show);
    void showPVPDefUser(bool animate);
    void refDefUserList(engine::Ref* button);
    void toNetRefDefUserCallBack(void* data);
    // The challenge of the opponent row named by the button's tag.
    void toFight(engine::Ref* button);
    void toAddPVPNum(engine::Ref* button);
    void touchPause(engine::Ref* button);
    // The fights left after a new server day (the worker's event 2).
    void updateFights();

    // ---- battle log
    void toShowLog(engine::Ref* button);
    void toNetShowLogCallBack(const NetPayload& reply);
    void closeLog(engine::Ref* button);

    // ---- gate-beast editor
    void toEditXC(engine::Ref* button);
    bool toEditXCSubmit(int index);
    void toShowXCHelp(engine::Ref* button);
    void closeEditXC(engine::Ref* button);
    void toNetUpdateXCCallBack(void* data);

    // ---- formation editors and the fight start
    void initEditZR();
    void touchEditAtkZR(engine::Ref* button);
    void touchEditDefZR(engine::Ref* button);
    void atkZRLoadingToDefZR();
    void defZRLoadingToAtkZR();
    void atkZRLoadingToFight();
    void touchEditSite(engine::Ref* button);
    void initEditSiteLayer();
    void editSiteOK(engine::Ref* button);
    // The battle screen's site editing is over: every hero stands.
    void siteEditEnded();
    void touchEidtOK(engine::Ref* button);
    void toNetTBDefZRCallBack(void* data);
    // Adds a gate beast's bonus (by its type) to every fighter of the team.
    static void initNPCXCEff(const std::vector<engine::RefPtr<FightNPC_PVP>>& fighters, int beastType, float value);
    // A gate's hit points (a third of its team's maximum HP) and defence (a
    // quarter of the team's), summed in 64 bits and clamped, and its beast.
    void initDoorPro(int side, int beastType, int grade);

    // The grade of the owned beast of that type (the last one listed), 0
    // when the player owns none.
    static int ownedBeastGrade(int beastType);
    // An opponent that can be fought: one of its heroes stands on the grid.
    static bool hasPlaceableHero(const PVP_USER_INFO& opponent);
    // The player's rank minus the opponent's, clamped to the int range.
    static int rankGainOf(long long playerRank, long long opponentRank);

    NetCallBack* refUserNetListener = nullptr;
    NetCallBack* logNetListener = nullptr;
    NetCallBack* defTeamNetListener = nullptr;
    NetCallBack* xcNetListener = nullptr;
    engine::Label* rankLabel = nullptr;         // on infoLayer
    engine::Label* fightsLabel = nullptr;       // on infoLayer
    engine::Sprite* infoBg = nullptr;           // on infoLayer
    engine::Sprite* addFightsLock = nullptr;    // on infoLayer
    engine::Layer* menuLayer = nullptr;         // child, z 10
    engine::Layer* infoLayer = nullptr;         // child, z 5
    engine::Layer* editBar = nullptr;           // child, z 5
    engine::Layer* siteLayer = nullptr;         // child, z 10
    engine::Armature* sideArrow = nullptr;      // child; null when "P_F_JT" is not loaded
    engine::MenuItemSprite* closeButton = nullptr;
    engine::MenuItemSprite* rankingButton = nullptr;
    engine::MenuItemSprite* addFightsButton = nullptr;
    engine::MenuItemSprite* logButton = nullptr;
    bool attackMode = true;
    bool siteEditDone = false;
    // The site editor's drag listener on the battle screen (apart from the
    // dim layer's, which a popup opened meanwhile takes).
    TouchListeners::Ref siteTouchListener;

protected:
    bool showsDefenceTeam() const override { return !attackMode; }
    engine::Node* modePanel() const override { return editBar; }
    void pickOpening() override;
    void pickClosed() override;

private:
    friend class engine::FactoryAccess;
    UI_PVP_Ready();

    // The opponent row i of the panel at height y.
    void addOpponentRow(engine::Layer* panel, engine::Menu* menu, size_t i, float y);
    // Both formation modes' common step behind the curtain.
    void placeModeFormation();
    void showSideArrow();
    void hideSideArrow();
    void moveTo(engine::Node* node, float seconds, float x, float y);
    void placeOpponentTeam();
    void sendDefenceTeam();
    void showEmptyDefence();
};
