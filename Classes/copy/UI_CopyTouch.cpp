// The player's finger on the campaign field: the handlers with their guards
// (the battle state, a touch begun while a special skill plays) around the
// wave screens' touch orders (WaveTouchOrders), the campaign's column of
// them (the caves in bonus time, the tutorial's drop steps) and the taps on
// the portrait buttons and the speed button.
#include "copy/UI_Copy.h"

#include "engine/Armature.h"
#include "engine/Sprite.h"
#include "engine/Touch.h"

#include "copy/UI_Copy_DownLayer.h"
#include "copy/UI_Copy_TopLayer.h"
#include "fight/BattleButtons.h"
#include "fight/FightBS.h"
#include "fight/FightDoor.h"
#include "fight/FightLine.h"
#include "fight/FightNPC.h"
#include "fight/FightSXGoods.h"
#include "fight/FightSite.h"
#include "fight/FightStageRules.h"
#include "fight/FightTS.h"
#include "fight/FightTouchTS.h"
#include "fight/UnitHitTest.h"
#include "fight/WaveTouchOrders.ipp"
#include "tool/Tool.h"
#include "tool/UI_Help.h"

template class WaveTouchOrders<FightNPC, UI_Copy::TouchColumn>;

// ---- hit tests

engine::Rect UI_Copy::getTouchRect(const engine::Vec2& point) { return UnitHitTest::touchRect(point); }

FightNPC* UI_Copy::checkTouchNPC(const Units& list, const engine::Rect& rect,
                                 const std::function<bool(const FightNPC*)>& kinds) {
    return UnitHitTest::unitUnder(list, rect, kinds);
}

FightDoor* UI_Copy::checkFightDoor(const engine::Vec2& point) const {
    if (!isBonusTime) return nullptr;
    for (const auto& entry : doorMap) {
        if (entry.second->hp > 0 && entry.second->doorRect.containsPoint(point)) return entry.second;
    }
    return nullptr;
}

// ---- the touch orders' cave

engine::Node* UI_Copy::TouchColumn::caveUnder(UI_Copy& s, const engine::Vec2& point) {
    return s.checkFightDoor(point);
}

void UI_Copy::TouchColumn::hideCaveMarker(UI_Copy& s) {
    if (FightDoor* door = s.getFightDoor(s.selDoorId)) door->hiddenTS();
    s.selDoorId = -1;
}

void UI_Copy::TouchColumn::markCave(UI_Copy& s, engine::Node* cave) {
    auto* door = static_cast<FightDoor*>(cave);
    if (door->doorIdx == s.selDoorId) return;
    if (FightDoor* old = s.getFightDoor(s.selDoorId)) old->hiddenTS();
    door->showTS();
    s.selDoorId = door->doorIdx;
}

void UI_Copy::TouchColumn::orderToCave(UI_Copy&, FightNPC* unit, engine::Node* cave, bool tap) {
    auto* door = static_cast<FightDoor*>(cave);
    if (tap) {
        door->showOnceTS();
    } else {
        door->hiddenTS();
    }
    if (!(unit->orderId == door->doorIdx && unit->npcState == FighterState::kOnStructure)) {
        unit->releaseAtkPoint();
        unit->isAtkBreak = true;
    }
    unit->targetNPC.reset();
    unit->orderId = door->doorIdx;
    unit->npcState = FighterState::kOnStructure;
}

UI_Copy::TouchOrders::Screen UI_Copy::touchScreen() {
    return {this, &siteMap, &sxGoodsList, &fightLine, &touchTS, &enTS, &myTS, &goodsTS};
}

// ---- the three handlers

bool UI_Copy::onTouchBegan(engine::Touch* touch, engine::Event*) {
    if (gameState != BattleState::kFighting) return false;
    touchOrders.dragging = false;
    // A touch that begins while a special skill plays is taken and does
    // nothing, also when it ends.
    touchInSkill_ = !skillPause.jnNPCMap.empty();
    if (touchInSkill_) return true;
    touchOrders.grab(touch->getLocation());
    return true;
}

void UI_Copy::onTouchMoved(engine::Touch* touch, engine::Event*) { touchOrders.drag(touch->getLocation()); }

void UI_Copy::onTouchEnded(engine::Touch* touch, engine::Event*) {
    // A finger put down during the battle and lifted after its end gives no
    // order and reaches no button.
    if (gameState != BattleState::kFighting) {
        endTouch();
        return;
    }
    const engine::Vec2 at = touch->getLocation();
    // During a skill (or for a touch that began in one) nothing is ordered and
    // no button fires: one skill at a time.
    if (touchInSkill_ || !skillPause.jnNPCMap.empty()) {
        touchOrders.dropFeedback();
        endTouch();
        return;
    }
    touchOrders.markUnder(at);
    if (!touchOrders.dragging && touchButtons(at)) {
        endTouch();
        return;
    }
    touchOrders.giveOrder(at);
    endTouch();
}

void UI_Copy::onTouchCancelled(engine::Touch*, engine::Event*) {
    // What the press set goes: the line, the markers, the selection.
    touchOrders.cancel();
    endTouch();
}

void UI_Copy::endTouch() {
    touchOrders.release();
    touchInSkill_ = false;
    selDoorId = -1;
}

bool UI_Copy::touchButtons(const engine::Vec2& at) {
    if (downLayer && BattleButtons::tapPortrait(downLayer, downLayer->bsList, at)) return true;
    return topLayer && BattleButtons::tapSpeed(topLayer, topLayer->kjSprite, topLayer->kjTSprite, at, skillPause);
}

// ---- the tutorial's drop steps

void UI_Copy::endHelpStep(int stepType) {
    if (!help || !help->getIsShowing()) return;
    USER_HELP_INFO* shown = help->getShowInfo();
    if (!shown || !shown->help || shown->help->type != stepType) return;
    help->hiddenHelp();
    UI_Help::helpToNext(shown);
}

// ---- cancelling the player's action

void UI_Copy::removeUserActionDH() {
    if (fightLine) fightLine->closeLine();
    for (FightTS* marker : {myTS, enTS, goodsTS}) {
        if (!marker) continue;
        marker->hidden();
        marker->removeNode();
        marker->lastNode.reset();
    }
    for (auto& entry : siteMap) entry.second->releaseWalker();
    touchOrders.dragging = false;
}
