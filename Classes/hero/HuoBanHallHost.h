#pragma once
// What the partner hall's pages use of the hall: the hero list they point
// into, the current hero, the hero figures on the strip, the summon dialog,
// the tutorial overlay and the request layer. The hall implements it and
// hands itself to every page it builds (tests hand a fake); a page keeps the
// pointer for its own life, which the hall, its parent, outlives.
#include <string>
#include <vector>

struct FIGHT_NPC_INFO;
struct USER_GOODS_INFO;
class CurlHttp;
class UI_Help;
class UI_Unlock_NPC;

class HuoBanHallHost {
public:
    virtual ~HuoBanHallHost() = default;

    // Every hero of the game, owned or not; overwritten in place, never
    // reallocated while the hall lives.
    virtual std::vector<FIGHT_NPC_INFO>& getHeroList() = 0;
    // The number of opened chapters when the hall was built.
    virtual int getLevelCap() const = 0;
    // The hero last tapped or shown on the property page; -1 none.
    virtual void setCurrentHero(int heroId) = 0;
    // How many heroes of the list have that owned state.
    virtual int getUserStateNPCInfoNum(int owned) = 0;
    // The next (or previous) hero of the same owned state; the hero itself
    // when there is no other.
    virtual FIGHT_NPC_INFO* getNextNPCInfo(FIGHT_NPC_INFO* hero, bool forward) = 0;
    // Hero figure files ("%s_HB"): whether the hall loaded one, and loading
    // it once for the hall's life.
    virtual bool hasNPCResCache(const std::string& name) const = 0;
    virtual void addNPCResCache(const std::string& name) = 0;
    // The summon dialog in random mode.
    virtual void toRandomUnlock() = 0;
    // The current hero's figure on the strip redrawn (rebuilt with recreate).
    virtual void updateNPC(bool recreate) = 0;
    // The same for the hero of that id, current or not.
    virtual void updateNPCById(int heroId, bool recreate) = 0;
    // The hall's own tutorial step, and the callback of every page's steps.
    virtual void checkHelp() = 0;
    virtual void updateHelpStateTouch(bool shown) = 0;
    // The tutorial overlay the hall keeps, made on the hall at first use.
    virtual UI_Help* getHelpOverlay() = 0;
    virtual CurlHttp* getRequestLayer() = 0;
    virtual UI_Unlock_NPC* getSummonDialog() = 0;
    // The property page opens on a hero; with an item, on that item's slot.
    virtual void showHeroPage(FIGHT_NPC_INFO* hero, USER_GOODS_INFO* item) = 0;
};
