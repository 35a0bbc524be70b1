// The player's finger on the endless field: the handlers with their guards
// (the battle state, the fingers of the running fight, the skill pause)
// around the wave screens' touch orders (WaveTouchOrders: attack an enemy,
// change places, walk to a site, fetch a boon), and the taps on the hero
// buttons and the speed button. The caves take no orders here.
#include <algorithm>

#include "engine/Sprite.h"
#include "engine/Touch.h"

#include "endless/FightNPC_WJ.h"
#include "endless/FightPieces_WJ.h"
#include "endless/UI_WJ.h"
#include "endless/UI_WJ_DownLayer.h"
#include "endless/UI_WJ_TopLayer.h"
#include "fight/BattleButtons.h"
#include "fight/WaveTouchOrders.ipp"
#include "tool/Tool.h"

template class WaveTouchOrders<FightNPC_WJ, UI_WJ::TouchColumn>;

UI_WJ::TouchOrders::Screen UI_WJ::touchScreen() {
    return {this, &siteMap, &sxGoodsList, &fightLine, &touchTS, &tsEnemy, &tsNPC, &tsGoods};
}

// ---- the handlers

bool UI_WJ::onTouchBegan(engine::Touch* touch, engine::Event*) {
    if (gameState != BattleState::kFighting) return false;
    fightTouches_.push_back(touch->getID());
    touchOrders.dragging = false;
    if (!skillPause.jnNPCMap.empty()) return true;
    touchOrders.grab(touch->getLocation());
    return true;
}

void UI_WJ::onTouchMoved(engine::Touch* touch, engine::Event*) { touchOrders.drag(touch->getLocation()); }

void UI_WJ::onTouchEnded(engine::Touch* touch, engine::Event*) {
    // A finger put down before the end of its fight gives no order and
    // reaches no button when it lifts, in this state or a later fight.
    if (!takeFightTouch(touch->getID()) || gameState != BattleState::kFighting) {
        touchOrders.release();
        return;
    }
    const engine::Vec2 at = touch->getLocation();
    touchOrders.markUnder(at);
    const bool handled = !touchOrders.dragging && touchButtons(at);
    if (!handled && skillPause.jnNPCMap.empty()) touchOrders.giveOrder(at);
    touchOrders.release();
}

// A touch the system took back: the line and the markers of its press go.
void UI_WJ::onTouchCancelled(engine::Touch* touch, engine::Event*) {
    takeFightTouch(touch->getID());
    touchOrders.cancel();
}

bool UI_WJ::takeFightTouch(int id) {
    const auto it = std::find(fightTouches_.begin(), fightTouches_.end(), id);
    if (it == fightTouches_.end()) return false;
    fightTouches_.erase(it);
    return true;
}

bool UI_WJ::touchButtons(const engine::Vec2& at) {
    if (downLayer && BattleButtons::tapPortrait(downLayer, downLayer->bsList, at)) return true;
    return topLayer && BattleButtons::tapSpeed(topLayer, topLayer->speedBtn, topLayer->speedOnBtn, at, skillPause);
}
