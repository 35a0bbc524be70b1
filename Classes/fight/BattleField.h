#pragma once
// What every battle screen offers the battle engine: its unit lists and
// flying projectiles, its layers, sizes and rectangles, its sites, the
// battle's state, the batch of floating numbers, the skill flash and the
// start and end of a special skill, the screen shake, slow motion and the
// level cap of the player's heroes. Fighter is the battle's concrete
// fighter; a battle screen implements BattleField<Fighter> (with its
// battle's extras, such as CampaignField's, beside it) and the fighter's
// FighterTypes names that interface as its Field. The engine's cores use
// nothing else of a screen.
#include <vector>

#include "engine/Rect.h"
#include "engine/RefPtr.h"
#include "engine/Size.h"
#include "engine/StaticInstance.h"

#include "fight/FightUnitIndex.h"
#include "fight/FighterCodes.h"
#include "fight/FighterTypes.h"

namespace engine {
class Armature;
class Layer;
class SpriteBatchNode;
}

template <class Fighter>
class BattleField {
public:
    using Types = FighterTypes<Fighter>;
    using Field = typename Types::Field;
    using Units = std::vector<engine::RefPtr<Fighter>>;
    using Projectiles = std::vector<engine::RefPtr<typename Types::LongRange>>;
    using Site = typename Types::Site;

    // The field the battle's fighters and furniture are made on: the one
    // its screen made current last, until that screen goes; null without one.
    static Field* current() { return static_cast<Field*>(current_.get()); }
    // Back to none (the process's reset of its globals).
    static void resetCurrent() { current_.set(nullptr); }

    virtual ~BattleField() { current_.clearIf(this); }

    // The player's side and the other side, in the order they came.
    virtual Units& myUnits() = 0;
    virtual Units& enemyUnits() = 0;
    // Projectiles in flight; the screen moves them every frame.
    virtual Projectiles& getLongRangeList() = 0;

    virtual engine::Layer* getMapLayer() const = 0;
    // The fighters' layer; the effect layer above it; the UI layer.
    virtual engine::Layer* getFightLayer() const = 0;
    virtual engine::Layer* getOtherLayer() const = 0;
    virtual engine::Layer* getUILayer() const = 0;

    virtual const engine::Size& getWinSize() const = 0;
    // The site area: walking is clamped into it.
    virtual const engine::Rect& getFightRect() const = 0;
    // Where projectiles fly: one that leaves it is gone.
    virtual engine::Rect getShotBounds() const = 0;
    // Null for an index without a site.
    virtual Site* getFightSite(int siteIndex) const = 0;

    // A BattleState: before the fight, fighting, over (nothing deals damage
    // then).
    virtual int getGameState() const = 0;
    // The batch the floating fight numbers go into; null without one.
    virtual engine::SpriteBatchNode* getNumBatch() const = 0;
    // The level cap the player's units (and summons) are computed under.
    virtual int getMaxProLvl() const = 0;

    // ---- special skills
    // Starts the unit's skill: its rage goes, the rest of the field darkens
    // and stops, and the unit plays its wind-up.
    virtual void touchJN(Fighter* unit) = 0;
    // The unit's skill pause is over (nothing when it has none).
    virtual void touchJNEnd(Fighter* unit) = 0;
    // The unit's skill is playing under the skill pause.
    virtual bool isInJNNPCMap(const Fighter* unit) const = 0;
    // The flash put on a caster when its wind-up ends; the screen owns it.
    virtual engine::Armature* getJNFlashArm() const = 0;

    // Shakes the map layer by direction 0..5, mirrored in x.
    virtual void windowShock(int direction, bool mirror) = 0;
    // Slow motion for ms milliseconds (a boss that dies).
    virtual void setGameToJSScale(int ms) = 0;

    // The searches' index of one of the two lists above (FightUnitIndex.h).
    FightUnitIndex<Fighter>& unitIndexOf(const Units& list) {
        return &list == &myUnits() ? myIndex_ : enemyIndex_;
    }

protected:
    BattleField() = default;
    // The screen makes itself the current field when it is built, and lets
    // go of it when it goes (only while it still is the current one; the
    // field's own destruction does too).
    static void setCurrent(Field* field) { current_.set(field); }
    static void clearCurrentIf(const Field* field) { current_.clearIf(field); }

private:
    static engine::StaticInstance<BattleField> current_;
    FightUnitIndex<Fighter> myIndex_;
    FightUnitIndex<Fighter> enemyIndex_;
};

template <class Fighter>
engine::StaticInstance<BattleField<Fighter>> BattleField<Fighter>::current_;
