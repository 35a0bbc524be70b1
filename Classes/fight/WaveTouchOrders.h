#pragma once
// The player's finger on a wave battle's field (the campaign's, the endless
// one's), owned by the screen: what lies under the finger (an enemy, a hero
// that takes orders, a site, goods of the flying immortal, and where the
// screen's column has them, a cave), the markers that show it, the drag from
// a hero and the orders a drop or a tap gives (attack an enemy, change places
// with a hero, walk to a site, fetch goods), and the reset of a cancelled
// touch. The screen keeps its handlers' guards (the battle state, the skill
// pause, its buttons) and calls the steps here. Fighter is the battle's
// fighter, Column the screen's own part:
//   using Screen                      the battle screen (a BattleField of
//       Fighter), handed to the column's steps
//   using Line, TouchMarker           its drag line and its touch marker
//   static bool takesOrders(int kind) the player's units of that kind are
//       dragged and ordered
//   static constexpr bool kCaves      caves are targets; then:
//       static engine::Node* caveUnder(Screen&, point)   a cave that may be
//           hit under the point, or null
//       static void hideCaveMarker(Screen&), markCave(Screen&, cave)
//       static void orderToCave(Screen&, unit, cave, bool tap)
//   static constexpr bool kDropSteps  the drops a tutorial waits for end its
//       steps; then droppedOnEnemy(Screen&), droppedOnSite(Screen&)
// Definitions in WaveTouchOrders.ipp, included by the screen's .cpp.
#include <map>
#include <vector>

#include "engine/Rect.h"
#include "engine/RefPtr.h"
#include "engine/Vec2.h"

#include "fight/BattleField.h"

namespace engine {
class Node;
}
class FightTS;

template <class Fighter, class Column>
class WaveTouchOrders {
public:
    using Owner = typename Column::Screen;
    using Site = typename FighterTypes<Fighter>::Site;
    using Goods = typename FighterTypes<Fighter>::Goods;
    using Line = typename Column::Line;
    using TouchMarker = typename Column::TouchMarker;

    // What lies under the finger: 1 enemy, 2 hero, 3 site, 4 cave, 5 goods.
    static constexpr int kTouchEnemy = 1;
    static constexpr int kTouchHero = 2;
    static constexpr int kTouchSite = 3;
    static constexpr int kTouchCave = 4;
    static constexpr int kTouchGoods = 5;
    // At most one entry: kind 0 and no node when nothing is there.
    struct TouchHit {
        int kind = 0;
        engine::Node* node = nullptr;
    };

    // What the screen lends, in this order: itself, its sites and goods,
    // and the slots of the nodes it makes with its layers (read when used).
    struct Screen {
        Owner* owner = nullptr;
        const std::map<int, Site*>* sites = nullptr;
        const std::vector<engine::RefPtr<Goods>>* goods = nullptr;
        Line* const* line = nullptr;
        TouchMarker* const* touchMarker = nullptr;
        // The lock-on markers on an enemy, on a hero and on goods.
        FightTS* const* enemyMarker = nullptr;
        FightTS* const* heroMarker = nullptr;
        FightTS* const* goodsMarker = nullptr;
    };

    explicit WaveTouchOrders(Screen screen);
    WaveTouchOrders(const WaveTouchOrders&) = delete;
    WaveTouchOrders& operator=(const WaveTouchOrders&) = delete;

    // ---- hit tests
    static engine::Rect getTouchRect(const engine::Vec2& point);
    // The live unit that takes orders under rect, nearest to its centre.
    Fighter* heroUnder(const engine::Rect& rect) const;
    Site* checkFightSite(const engine::Vec2& point) const;
    // Goods lying on the field that meet rect.
    Goods* checkFightShenXianGoods(const engine::Rect& rect) const;
    // The nearest of an enemy, a hero and goods under the point (the first
    // of them on equal distance); else a site (the hero standing on it, if
    // any); else a cave where the column has them.
    TouchHit checkTouch(const engine::Vec2& point) const;

    // ---- markers
    // Hides the feedback of every kind but keep (0 hides all); the hidden
    // site is no longer the selected one.
    void hiddenTouchTS(int keep);
    // Shows the feedback of what lies under the point.
    void checkTouchTS(const engine::Vec2& point);

    // ---- the gesture's steps
    // A finger down on a hero that takes orders begins a drag: the line
    // starts at him and the touch marker takes him. False when none is there.
    bool grab(const engine::Vec2& at);
    void drag(const engine::Vec2& at) {
        if (dragging) dragPoint = at;
    }
    // Every frame: the line follows the finger and the markers what is under
    // it; a dragged hero no longer live lets the line go.
    void followDrag();
    // The finger lifted: the markers show what is under it while the dragged
    // hero lives.
    void markUnder(const engine::Vec2& at);
    // The dragged hero is ordered onto what lies under the finger, or the
    // selected one (a tap); the line closes.
    void giveOrder(const engine::Vec2& at);
    // The line closes and every marker hides.
    void dropFeedback();
    // The press is over: no drag, no selected site.
    void release();
    // A touch the system took back: its drag, line, markers and selection go.
    void cancel();

    // ---- orders (the dragged or selected unit, what lay under the finger)
    void tapOrder(Fighter* selected, const TouchHit& hit);
    void dropOrder(Fighter* dragged, const TouchHit& hit);
    void swapHeroes(Fighter* dragged, Fighter* other);
    void orderToGoods(Fighter* unit, Goods* goods);

    // ---- state
    // A hero is being dragged; the finger's point.
    bool dragging = false;
    engine::Vec2 dragPoint;
    // The site shown under the finger, -1 none.
    int selSite = -1;

private:
    BattleField<Fighter>& field() const;
    Line* line() const { return *screen_.line; }
    FightTS* marker(FightTS* const* slot) const { return *slot; }

    Screen screen_;
};
