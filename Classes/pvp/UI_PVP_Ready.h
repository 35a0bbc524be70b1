#pragma once
// The PVP lobby (least form): the player's attack formation placed on the
// battle screen's grid, the offered opponents' first challenge button and
// the refresh of the offer (act 1041), the fights left, the site editor's
// open and OK buttons, and the fight start the door curtain runs (mode 2):
// the opponent's team on sites 100-108, the gate beasts' bonuses, both
// gates' strength, the bars and the walk-in. The card, the rankings, the
// formation editors, the pick list, the gate-beast editor and the battle
// log come with the full lobby.
#include <string>
#include <utility>
#include <vector>

#include "engine/Layer.h"
#include "engine/RefPtr.h"
#include "engine/Size.h"

namespace engine {
class EventListenerTouchOneByOne;
class FactoryAccess;
class Label;
class Menu;
class Ref;
}
class FightNPC_PVP;
class NetCallBack;

class UI_PVP_Ready : public engine::Layer {
public:
    static UI_PVP_Ready* createPVPReady();
    ~UI_PVP_Ready() override;
    const char* typeName() const override { return "UI_PVP_Ready"; }

    // The stored attack formation on the grid (the campaign formation when
    // it places nobody, else the first owned heroes).
    void placeAttackFormation();
    // "%i,%i|..." read back: (hero id, site) pairs, at most six.
    static std::vector<std::pair<int, int>> readSiteList(const std::string& text);

    // Act 1041: new opponents; its reply shows them.
    void refDefUserList(engine::Ref* button);
    void toNetRefDefUserCallBack(void* data);
    // The offered opponents' names (the first one's label is "pvp_user_0").
    void showPVPDefUser();
    // The challenge of row `tag` of the offer.
    void toFight(engine::Ref* button);
    // Curtain mode 2: both teams on the grid, bonuses, gates, bars, walk-in.
    void atkZRLoadingToFight();
    // Adds a gate beast's bonus to every fighter of the team.
    static void initNPCXCEff(std::vector<FightNPC_PVP*> team, int beastType, float value);
    // The gate of a side from its team: a third of the HP, a quarter of the
    // defence, and its beast.
    void initDoorPro(int side, int beastType, int grade);
    // The site editor: the screen's drag handlers while it is open.
    void touchEditSite(engine::Ref* button);
    void editSiteOK(engine::Ref* button);
    // Every hero stands after the site editor's OK.
    void siteEditEnded();
    void updateFights();

    engine::Size winSize;
    bool siteEditDone = false;
    engine::Menu* menu = nullptr;           // child
    engine::Label* fightsLabel = nullptr;   // child
    std::vector<engine::Label*> userLabels;  // children
    NetCallBack* refUserNetListener = nullptr;
    engine::RefPtr<engine::EventListenerTouchOneByOne> blackTouchListener;

private:
    friend class engine::FactoryAccess;
    UI_PVP_Ready() = default;
    bool initReady();
    bool placeHeroes(const std::vector<std::pair<int, int>>& list);
    void placeOpponents();
};
