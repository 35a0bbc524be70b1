#pragma once
// The campaign battle screen as the battle engine sees it: its unit lists,
// layers, field rectangle, sites, caves and projectiles, and the few things
// the furniture reports back (coins a cave pays and drops). The screen
// implements it and is the current field from its construction until its
// destructor (cleared only while it still is the current one).
#include <map>
#include <vector>

#include "Rect.h"
#include "RefPtr.h"
#include "Size.h"
#include "Vec2.h"

namespace engine {
class Armature;
class Layer;
class SpriteBatchNode;
}
class FightNPC;
class FightSite;
class FightDoor;
class LongRange;
class FightSXGoods;

class CampaignField {
public:
    using Units = std::vector<engine::RefPtr<FightNPC>>;
    using SXGoodsList = std::vector<engine::RefPtr<FightSXGoods>>;

    // The field of the battle screen built last, or null.
    static CampaignField* current();

    virtual ~CampaignField();

    // Player-side units (heroes, pets, captives, assist and demonstration
    // heroes) and enemy-side units (kinds 0, 5, 7), in the order they came.
    virtual Units& myUnits() = 0;
    virtual Units& enemyUnits() = 0;
    virtual std::vector<engine::RefPtr<LongRange>>& getLongRangeList() = 0;

    virtual engine::Layer* getMapLayer() const = 0;
    virtual engine::Layer* getFightLayer() const = 0;
    virtual engine::Layer* getOtherLayer() const = 0;
    virtual engine::Layer* getUILayer() const = 0;

    virtual const engine::Size& getWinSize() const = 0;
    virtual const engine::Rect& getFightRect() const = 0;
    // Null for an index without a site.
    virtual FightSite* getFightSite(int siteIndex) const = 0;
    // The caves by lane 0..2; null for a lane without one.
    virtual FightDoor* getFightDoor(int lane) const = 0;

    // 0 before the fight, 1 fighting, 3 over.
    virtual int getGameState() const = 0;
    virtual bool isBonusTimeOn() const = 0;

    // Money a cave paid, added to the battle's total now.
    virtual void updateMoney(int coins) = 0;
    // One dropped coin (of 10) at a point; it flies to the top bar.
    virtual void dropCoin(const engine::Vec2& at) = 0;

    // ---- what the fighters report and ask for
    // Coin pictures an enemy drops: kind 1 fifty, 2 twenty, 8 ten.
    virtual void addDropGoods(const engine::Vec2& at, int kind) = 0;
    // Shakes the map layer by direction 0..5, mirrored in x.
    virtual void windowShock(int direction, bool mirror) = 0;
    // A melee hit on the cave of a lane.
    virtual void atkDoor(int lane, int damage) = 0;
    // Slow motion for ms milliseconds (a boss that dies).
    virtual void setGameToJSScale(int ms) = 0;
    // The batch the floating fight numbers go into; null without one.
    virtual engine::SpriteBatchNode* getNumBatch() const = 0;
    // The animation a defeated boss plays; null on a stage without a boss.
    virtual engine::Armature* getBossInArm() const = 0;
    // The level cap of the player's heroes, and the stage's enemy level in
    // the mode played.
    virtual int getMaxProLvl() const = 0;
    virtual int getEnemyLevel() const = 0;
    // The bottom bar builds its portrait buttons again from the player's
    // side (an assist hero has rushed in).
    virtual void initPlayer(FightNPC* unit) = 0;

    // ---- special skills
    // Starts the unit's skill: its rage goes, the rest of the field darkens
    // and stops, and the unit plays its wind-up.
    virtual void touchJN(FightNPC* unit) = 0;
    // The unit's skill pause is over (nothing when it has none).
    virtual void touchJNEnd(FightNPC* unit) = 0;
    // The unit's skill is playing under the skill pause.
    virtual bool isInJNNPCMap(const FightNPC* unit) const = 0;
    // The flash put on a caster when its wind-up ends.
    virtual engine::Armature* getJNFlashArm() const = 0;
    // A tutorial hook of the battle (8: a hero's skill is ready).
    virtual void checkHelp(int hook) = 0;

    // ---- the flying immortal
    // Goods items the immortal dropped that are on the field.
    virtual SXGoodsList& getSXGoodsList() = 0;
    // Premium currency earned in the battle (a goods item of kind 4).
    virtual void updateGold(int amount) = 0;

protected:
    CampaignField() = default;
    // The screen's construction and destruction.
    static void setCurrent(CampaignField* field);
    static void clearCurrentIf(const CampaignField* field);
};
