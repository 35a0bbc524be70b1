#pragma once
// The team pick of the endless and PVP lobbies, written once over the mode's
// traits (Mode: EndlessLobby, PvpLobby) on the lobby frame: a panel slides
// in from the right with the owned heroes in a grid under four role tabs,
// and each tap on a hero puts it on, or takes it off, a site of the mode
// screen's field, where it stands as a real fighter of the mode's class
// (Mode::Fighter). The same operations put the stored team back on the field
// (also between two endless fights, with no lobby), release the unit
// animations the lineup no longer needs and add the bonds' bonuses.
//
// The lineup is the field's player-side list (Fighter::currentField()), in
// the order the heroes were placed; the mode screen is that field and also a
// TeamPickScreen (its owned heroes, sites, name maps and hero-in animation).
//
// A lobby derives from it instead of TeamLobbyFrame; its initialiser calls
// pushResCache() (before or after the card) and initChoNPCLayer(); its edit
// button calls touchEditChoRole. What differs by lobby beyond the traits are
// these hooks: modePanel() (the panel that slides aside while the pick is
// open), initSlotPicture (the slot picture: a plain one unless overridden),
// pickOpening() and pickClosed() (the lobby's own steps), teamFull() (a hero
// refused on a full team). The panel loads the sheet it draws from.
//
// Mode provides, beyond the frame's (see EndlessLobby): Fighter, kFieldKind
// and fillPickList, teamLimit(), storedTeam(defence), storeTeam(text),
// kStoresTeamOnClose, playRestoredIdle(fighter) and modePanelAside(win).
#include <map>
#include <string>
#include <vector>

#include "engine/RefPtr.h"
#include "engine/Vec2.h"

#include "data/GameRecords.h"
#include "endless/TeamLobbyFrame.h"
#include "fight/BattleField.h"
#include "tool/ResourceLists.h"

namespace engine {
class Event;
class Label;
class Menu;
class Node;
class Ref;
class Touch;
}
class TeamPickScreen;
class UI_TV;

template <class Mode>
class TeamPickPanel : public TeamLobbyFrame<Mode> {
public:
    using Fighter = typename Mode::Fighter;
    using Units = std::vector<engine::RefPtr<Fighter>>;

    static constexpr int kMenuTag = 1500;
    static constexpr int kOkOffTag = 1501;
    static constexpr int kOkTag = 1502;
    static constexpr int kCountTag = 1503;
    static constexpr int kListTag = 1504;
    static constexpr int kBackgroundTag = 1505;
    static constexpr int kTabTag = 1520;  // + tab 1..4
    static constexpr int kPanelZ = 10;
    static constexpr int kHeroInZ = 2000;
    static constexpr float kSlide = 0.2f;

    ~TeamPickPanel() override;

    // ---- the stored team, resources and bonds (need no lobby)
    // Puts the stored team (the defence formation when asked, PVP) on the
    // field as new fighters; see TeamList::readStored for the entries
    // skipped (one short log line). When nobody was placed, the campaign formation
    // ("3,5" when it is shorter than two characters, saved) becomes the
    // stored team and is tried once more. The labels are the caller's.
    static void setLastJoinNPC(bool defenceTeam = false);
    // Releases the unit animations of mark 0 the lineup does not need.
    static void resertResCache();
    // The bonuses of the bonds whose members all stand in the list (one bond
    // of each tid, in table order), added on top of what the units carry.
    static void initNPCFetters(Units& list);
    static void addFettersPro(Units& list, int npcId, const NPC_FETTERS_INFO& bond);
    static int teamLimit() { return Mode::teamLimit(); }

    // ---- the lobby's lineup
    // Clears both sides of the field and puts the stored team back.
    void pushResCache();
    void initChoNPCLayer();
    void touchEditChoRole(engine::Ref* button);
    void addChoOK(engine::Ref* button);
    // rtype -1 lists every owned hero.
    void showChoNPCTV(int rtype);
    // Tab 1 all, 2 melee, 3 support, 4 ranged; any other does nothing.
    void initChoNPCByIdx(int tab);
    // others true: every highlight but the tab's set to visible; false:
    // only the tab's.
    void showChoNPCTVIdx(int tab, bool others, bool visible);
    bool onTouchBegan_ChoNPC(engine::Touch* touch, engine::Event* event);
    void onTouchMoved_ChoNPC(engine::Touch* touch, engine::Event* event);
    void onTouchEnded_ChoNPC(engine::Touch* touch, engine::Event* event);
    // A cancelled touch drops the tab it pressed.
    void onTouchCancelled_ChoNPC(engine::Touch* touch, engine::Event* event);
    // Toggles the hero of the list's cell; true when it was put on the field.
    bool touchChoNPCIdx(int index);
    bool addNPCInfo(FIGHT_NPC_INFO& hero);
    int addChoNPCGetNPCSite(const std::map<int, bool>& taken, int rtype);
    int addChoNPCGetSite(const std::map<int, bool>& taken, int column);
    void removeNPCInfo(Fighter* fighter, int npcId);
    // The hero count and the OK button (hidden while the lineup is empty).
    void checkShowBeginMenu();

    // The chooser (tag 1504 on choLayer), or null.
    UI_TV* pickList() const;
    engine::Menu* pickMenu() const;
    // The slot count beside the slot picture, on choLayer.
    engine::Label* inNumLabel = nullptr;

    // The mode screen's field and its pick part; null while none exists.
    static BattleField<Fighter>* pickField();
    static TeamPickScreen* pickScreen();

protected:
    TeamPickPanel();

    virtual engine::Node* modePanel() const { return nullptr; }
    // The slot picture "c_cho_in_num.png" at `at` (a plain picture on
    // choLayer at z 1 unless a lobby makes it a button).
    virtual engine::Node* initSlotPicture(const engine::Vec2& at);
    virtual void pickOpening() {}
    virtual void pickClosed() {}
    virtual void teamFull() {}

private:
    // A new fighter of the hero on that site, its resources loaded, its HP
    // bar hidden, in the lineup and on the fight layer; null when it
    // cannot be made.
    static Fighter* placeHero(const FIGHT_NPC_INFO& hero, int site);
    // Places the entries of the text; how many were placed.
    static int restoreTeam(const std::string& team);
    static std::vector<int> takenSites();
    static std::string lineupText();
    void playHeroIn(const engine::Vec2& at, int clip);
    void pulseCount();
    int tabUnder(const engine::Vec2& location) const;

    // The chooser's sheet ("choPlist"), loaded while the panel lives, so a
    // lobby draws it whatever screen came before.
    ResourceLists resources_;
};
