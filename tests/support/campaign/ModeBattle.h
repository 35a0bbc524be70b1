#pragma once
// A fight of the endless or the PVP battle screen played by touch with the
// campaign's tactics (BattleTactics.h): from the moment the screen fights
// (state 1) to its outcome (state 3), the speed button tapped once, full
// rage bars fired, goods fetched where the mode drops them, an order every
// half second and the nearest hero sent again when no enemy has lost health
// for ten seconds. It reads the field (units, their health and targets, the
// hero buttons' rage) and the screen's state and outcome.
#include <functional>
#include <string>
#include <type_traits>
#include <utility>

#include <gtest/gtest.h>

#include "BattleTactics.h"
#include "fight/FighterCodes.h"
#include "TouchPlayer.h"

namespace testsupport {

struct ModeBattleEnd {
    bool won = false;
    bool frozen = false;
    long frames = 0;  // from the fight's start (state 1) to its end
};

namespace modebattle {

constexpr long kLookEvery = 6;
constexpr long kOrderEvery = 30;
constexpr long kDragFrames = 6;
constexpr long kStuckFrames = 600;

template <typename S, typename = void>
struct DropsGoods : std::false_type {};
template <typename S>
struct DropsGoods<S, std::void_t<decltype(std::declval<S&>().sxGoodsList)>> : std::true_type {};

} // namespace modebattle

// screen() is the battle screen or null; startLimit frames for the fight to
// begin, fightLimit frames for it to end (past that it is frozen). Without
// orders (the PVP field takes none while it fights) only the buttons are
// touched.
template <typename Screen>
::testing::AssertionResult fightModeBattle(TouchPlayer& hand, const std::function<Screen*()>& screen, long startLimit,
                                           long fightLimit, bool orders, ModeBattleEnd& end) {
    using namespace modebattle;
    end = ModeBattleEnd();
    ::testing::AssertionResult r =
        hand.waitUntil([&screen] { return screen() && screen()->gameState == BattleState::kFighting; }, startLimit,
                       "the fight to start");
    if (!r) return r;
    const long started = hand.framesRun();
    long lastOrder = -1000;
    long lastHealth = -1;
    long lastProgress = started;
    long lastSpeedTap = -1000;
    bool speeded = false;
    for (;;) {
        Screen* battle = screen();
        if (!battle) return ::testing::AssertionFailure() << "the battle screen went without an outcome";
        const long now = hand.framesRun();
        if (battle->gameState == BattleState::kOver) break;
        if (now - started > fightLimit) {
            hand.note("the fight ran " + std::to_string(now - started) + " frames without an outcome");
            end.frozen = true;
            end.frames = now - started;
            return ::testing::AssertionSuccess();
        }
        if (battle->gameState != BattleState::kFighting) {
            r = hand.step(1);
            if (!r) return r;
            continue;
        }
        // The speed button as it shows: normal speed until tapped.
        const engine::Node* normal = hand.finger().find("name=menu_kj");
        if (!speeded && shown(normal) && now - lastSpeedTap >= 60) {
            hand.note("speeds the battle up");
            lastSpeedTap = now;
            r = hand.tap(normal);
            speeded = true;
        }
        engine::Vec2 at;
        const bool fired = r && tactics::readySkill(battle, at);
        if (fired) {
            hand.note("fires a special skill");
            r = hand.tap(at);
        }
        if constexpr (DropsGoods<Screen>::value) {
            const tactics::Order goods = r && !fired ? tactics::fetchGoods(battle) : tactics::Order();
            if (goods.given) {
                hand.note("sends a hero for the immortal's goods");
                r = hand.drag(goods.from, goods.to, kDragFrames);
            }
        }
        const long health = tactics::enemyHealth(battle);
        if (health != lastHealth) {
            lastHealth = health;
            lastProgress = now;
        }
        const bool stuck = now - lastProgress >= kStuckFrames;
        if (r && orders && !fired && now - lastOrder >= kOrderEvery) {
            lastOrder = now;
            if (stuck) {
                hand.note("sends a hero again: no enemy was hurt for " + std::to_string(now - lastProgress) +
                          " frames");
                lastProgress = now;
            }
            const tactics::Order o = tactics::order(battle, stuck);
            if (o.given) r = hand.drag(o.from, o.to, kDragFrames);
        }
        if (r) r = hand.step(kLookEvery);
        if (!r) return r;
    }
    Screen* battle = screen();
    end.won = battle->isWin;
    end.frames = hand.framesRun() - started;
    const std::string state = battle->describe();
    hand.note(std::string("the fight ends: ") + (end.won ? "won" : "lost") + " after " + std::to_string(end.frames) +
              " frames" + (state.empty() ? "" : " (" + state + ")"));
    return ::testing::AssertionSuccess();
}

// Through a result that has asked for its tap, to where it leads: an offer
// over it is closed (offer(): its close button or null), else the result is
// tapped while it takes taps (on button() when it gives one, else in the
// middle), each followed by up to `look` frames for arrived() or an offer;
// six tries at most.
inline ::testing::AssertionResult tapThroughResult(TouchPlayer& hand, const std::function<bool()>& arrived,
                                                   const std::function<engine::Node*()>& offer,
                                                   const std::function<bool()>& takesTaps,
                                                   const std::function<const engine::Node*()>& button, long look) {
    ::testing::AssertionResult r = ::testing::AssertionSuccess();
    for (int taps = 0; r && !arrived() && taps < 6; ++taps) {
        if (engine::Node* close = offer()) {
            hand.note("closes an offer");
            r = hand.tap(close);
            if (r) r = hand.waitUntil([&offer, close] { return offer() != close; }, 120, "the offer to close");
            continue;
        }
        if (takesTaps()) {
            const engine::Node* on = button();
            hand.note(on ? "continues from the result" : "taps on from the result");
            r = hand.tap(on ? TouchPlayer::centreOf(on) : windowMiddle());
        }
        if (r) r = hand.waitUntil([&arrived, &offer] { return arrived() || offer() != nullptr; }, look, "");
        if (!r) r = ::testing::AssertionSuccess();  // not taken yet: the next look tries again
    }
    return r;
}

} // namespace testsupport
