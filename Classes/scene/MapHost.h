#pragma once
// What the chapter map asks of the world hub that holds it: the touch
// blocker, the hints, offers and prompts, the red dots, the chapter count
// and the newly opened modes, the release marks of what it loads, the
// tutorial overlay, the owned heroes and the way into a battle. The world
// hub implements it and hands itself to UI_Map::createMap.
#include <string>
#include <vector>

#include "data/GameRecords.h"

class UI_Help;

namespace engine {
class Ref;
}

class MapHost {
public:
    virtual ~MapHost() = default;

    // ---- the touch blocker over the hub (idempotent both ways)
    virtual void updateNoTouchLayer(bool on) = 0;
    virtual bool isNoTouchLayerOn() const = 0;

    // ---- floating hints: group 0 a locked feature, 1 a feature just opened
    virtual void addWorldMenuTS(int group, int feature) = 0;
    virtual void addWorldNextGNTS(int feature) = 0;

    // ---- offers and prompts (a null item: the map offers it by itself)
    virtual void checkFDMenuPos(bool create) = 0;
    virtual void menuPaySLB(engine::Ref* item) = 0;
    virtual void menuPayBLB(engine::Ref* item) = 0;
    virtual void showTLZNoFull() = 0;
    virtual void tsTZCkNedLvlUp(int level) = 0;

    // ---- red dots of the drawer
    virtual void updateTCMenuRedTS() = 0;

    // ---- progress the map raises
    virtual int getMaxProLvl() const = 0;
    virtual void setMaxProLvl(int chapters) = 0;
    virtual void setPVPUnlocked(bool unlocked) = 0;
    virtual void setWJUnlocked(bool unlocked) = 0;

    // ---- what the map loads, released with the hub
    virtual void addSysResCacheMark(std::string name) = 0;
    virtual void addSysPlistResCacheMark(std::string name) = 0;
    virtual void addSysPicResCacheMark(std::string name) = 0;

    // ---- the tutorial: the hub's check, and its overlay (null before one is made)
    virtual void checkHelp() = 0;
    virtual UI_Help* getHelpLayer() const = 0;

    // ---- every hero type with the player's ownership and levels
    virtual std::vector<FIGHT_NPC_INFO>& getNPCList() = 0;

    // ---- a tap on the stage passed every check: its battle starts
    virtual void enterStage(CK_INFO* stage) = 0;
};
