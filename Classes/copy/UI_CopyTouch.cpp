// The player's finger on the battle field: drags and taps that order heroes,
// the markers that show what lies under the finger, and the taps on the
// portrait buttons and the speed button.
#include "copy/UI_Copy.h"

#include "engine/Armature.h"
#include "engine/Sprite.h"
#include "engine/Touch.h"

#include "copy/UI_Copy_DownLayer.h"
#include "copy/UI_Copy_TopLayer.h"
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
#include "tool/Tool.h"
#include "tool/UI_Help.h"

namespace {

// Heroes and assist heroes take orders; every other player-side kind does not.
bool takesOrders(const FightNPC* unit) {
    return unit && (unit->npcType == FighterKind::kHero || unit->npcType == FighterKind::kAssist);
}

bool alive(const FightNPC* unit) { return unit && unit->dealState == FighterLife::kAlive; }

} // namespace

// ---- hit tests

engine::Rect UI_Copy::getTouchRect(const engine::Vec2& point) { return UnitHitTest::touchRect(point); }

FightNPC* UI_Copy::checkTouchNPC(const Units& list, const engine::Rect& rect, const std::function<bool(const FightNPC*)>& kinds) {
    return UnitHitTest::unitUnder(list, rect, kinds);
}

FightSite* UI_Copy::checkFightSite(const engine::Vec2& point) const {
    for (const auto& entry : siteMap) {
        if (entry.second->siteRect.containsPoint(point)) return entry.second;
    }
    return nullptr;
}

FightDoor* UI_Copy::checkFightDoor(const engine::Vec2& point) const {
    if (!isBonusTime) return nullptr;
    for (const auto& entry : doorMap) {
        if (entry.second->hp > 0 && entry.second->doorRect.containsPoint(point)) return entry.second;
    }
    return nullptr;
}

FightSXGoods* UI_Copy::checkFightShenXianGoods(const engine::Rect& rect) const {
    for (const auto& goods : sxGoodsList) {
        if (goods->goodsState == 1 && goods->goodsRect.intersectsRect(rect)) return goods.get();
    }
    return nullptr;
}

UI_Copy::TouchHit UI_Copy::checkTouch(const engine::Vec2& point) {
    const engine::Rect r = getTouchRect(point);
    FightNPC* enemy = checkTouchNPC(enNPCList, r);
    FightNPC* hero = checkTouchNPC(myNPCList, r, takesOrders);
    FightSXGoods* goods = checkFightShenXianGoods(engine::Rect(point.x - 20, point.y - 20, 40, 40));
    TouchHit hit;
    float nearest = 0.0f;
    // Keys in ascending order, so that on equal distance the smaller key stays.
    auto offer = [&](int kind, engine::Node* node, const engine::Vec2& at) {
        const float d = at.distance(point);
        if (hit.kind == 0 || d < nearest) {
            hit = TouchHit{kind, node};
            nearest = d;
        }
    };
    if (enemy) offer(kTouchEnemy, enemy, UnitHitTest::aimPoint(enemy));
    if (hero) offer(kTouchHero, hero, UnitHitTest::aimPoint(hero));
    if (goods) offer(kTouchGoods, goods, engine::Vec2(goods->getPositionX(), goods->goodsRect.getMidY()));
    if (hit.kind != 0) return hit;
    if (FightSite* site = checkFightSite(point)) {
        for (const auto& unit : myNPCList) {
            if (takesOrders(unit.get()) && unit->siteId == site->siteIdx) return TouchHit{kTouchHero, unit.get()};
        }
        return TouchHit{kTouchSite, site};
    }
    if (isBonusTime) {
        if (FightDoor* door = checkFightDoor(point)) return TouchHit{kTouchCave, door};
    }
    return hit;
}

// ---- marker feedback

void UI_Copy::hiddenTouchTS(int keep) {
    if (keep != 1 && enTS) enTS->hidden();
    if (keep != 2 && myTS) myTS->hidden();
    if (keep != 3) {
        if (FightSite* site = getFightSite(selSiteId)) site->hidden();
        selSiteId = -1;
    }
    if (keep != 4) {
        if (FightDoor* door = getFightDoor(selDoorId)) door->hiddenTS();
        selDoorId = -1;
    }
    if (keep != 5 && goodsTS) goodsTS->hidden();
}

void UI_Copy::checkTouchTS(const engine::Vec2& point) {
    const TouchHit hit = checkTouch(point);
    FightNPC* dragged = fightLine ? fightLine->lineNPC.get() : nullptr;
    switch (hit.kind) {
    case kTouchEnemy:
    case kTouchHero: {
        if (hit.node == dragged) {
            hiddenTouchTS(0);
            return;
        }
        hiddenTouchTS(hit.kind == kTouchEnemy ? 1 : 2);
        FightTS* marker = hit.kind == kTouchEnemy ? enTS : myTS;
        if (marker) marker->show(hit.node->getPosition(), hit.node);
        return;
    }
    case kTouchSite: {
        hiddenTouchTS(3);
        auto* site = static_cast<FightSite*>(hit.node);
        if (site->siteIdx == selSiteId) return;
        for (auto& entry : siteMap) {
            if (entry.second != site && !entry.second->walkNPC) entry.second->hidden();
        }
        site->show();
        selSiteId = site->siteIdx;
        return;
    }
    case kTouchCave: {
        hiddenTouchTS(4);
        auto* door = static_cast<FightDoor*>(hit.node);
        if (door->doorIdx == selDoorId) return;
        if (FightDoor* old = getFightDoor(selDoorId)) old->hiddenTS();
        door->showTS();
        selDoorId = door->doorIdx;
        return;
    }
    case kTouchGoods:
        if (goodsTS && goodsTS->tsNode.get() == hit.node) {
            hiddenTouchTS(0);
            return;
        }
        hiddenTouchTS(5);
        if (goodsTS) goodsTS->show(hit.node->getPosition(), hit.node);
        return;
    default: hiddenTouchTS(0); return;
    }
}

// ---- the three handlers

bool UI_Copy::onTouchBegan(engine::Touch* touch, engine::Event*) {
    if (gameState != BattleState::kFighting) return false;
    isTouchNPC = false;
    // A touch that begins while a special skill plays is taken and does
    // nothing, also when it ends.
    touchInSkill_ = !skillPause.jnNPCMap.empty();
    if (touchInSkill_) return true;
    const engine::Vec2 at = touch->getLocation();
    FightNPC* hero = checkTouchNPC(myNPCList, getTouchRect(at), takesOrders);
    if (hero) {
        isTouchNPC = true;
        touchPoint = at;
        if (fightLine) fightLine->initLine(hero, at);
        if (touchTS) touchTS->pushNode(hero);
        Tool::playSoundEffect("f_LockNPC");
    }
    return true;
}

void UI_Copy::onTouchMoved(engine::Touch* touch, engine::Event*) {
    if (isTouchNPC) touchPoint = touch->getLocation();
}

void UI_Copy::onTouchEnded(engine::Touch* touch, engine::Event*) {
    // A finger put down during the battle and lifted after its end gives no
    // order and reaches no button.
    if (gameState != BattleState::kFighting) {
        endTouch(false);
        return;
    }
    const engine::Vec2 at = touch->getLocation();
    // During a skill (or for a touch that began in one) nothing is ordered and
    // no button fires: one skill at a time.
    if (touchInSkill_ || !skillPause.jnNPCMap.empty()) {
        endTouch(true);
        return;
    }
    FightNPC* dragged = fightLine ? fightLine->lineNPC.get() : nullptr;
    if (alive(dragged)) checkTouchTS(at);
    if (!isTouchNPC && touchButtons(at)) {
        endTouch(false);
        return;
    }
    FightNPC* selected = touchTS ? touchTS->touchNPC.get() : nullptr;
    if (isTouchNPC || alive(selected)) {
        const TouchHit hit = checkTouch(at);
        if (isTouchNPC) {
            if (alive(dragged)) dropOrder(dragged, hit);
        } else {
            tapOrder(selected, hit);
        }
        if (fightLine) fightLine->closeLine();
    }
    endTouch(false);
}

void UI_Copy::onTouchCancelled(engine::Touch*, engine::Event*) {
    // What the press set goes: the line, the markers, the selection.
    if (isTouchNPC && touchTS) touchTS->removeNode(true);
    endTouch(true);
}

void UI_Copy::endTouch(bool dropFeedback) {
    if (dropFeedback) {
        if (fightLine) fightLine->closeLine();
        hiddenTouchTS(0);
    }
    isTouchNPC = false;
    touchInSkill_ = false;
    selSiteId = -1;
    selDoorId = -1;
}

bool UI_Copy::touchButtons(const engine::Vec2& at) {
    if (downLayer) {
        const engine::Vec2 local = downLayer->convertToNodeSpace(at);
        const std::vector<FightBS*> buttons = downLayer->bsList;
        for (FightBS* button : buttons) {
            if (!button->bsRect.containsPoint(local)) continue;
            button->touchBS();
            return true;
        }
    }
    if (!topLayer || !topLayer->kjSprite) return false;
    engine::Sprite* normal = topLayer->kjSprite;
    const engine::Vec2 local = topLayer->convertToNodeSpace(at);
    const engine::Size s = normal->getContentSize();
    const engine::Vec2 c = normal->getPosition();
    if (!engine::Rect(c.x - s.width / 2, c.y - s.height / 2, s.width, s.height).containsPoint(local)) return false;
    Tool::playSoundEffect("a_TouchButton");
    engine::Sprite* fast = topLayer->kjTSprite;
    if (normal->isVisible()) {
        normal->setVisible(false);
        if (fast) fast->setVisible(true);
        skillPause.updateGameScaleTime(FightStageRules::kFastOn);
    } else {
        normal->setVisible(true);
        if (fast) fast->setVisible(false);
        skillPause.updateGameScaleTime(FightStageRules::kFastOff);
    }
    return true;
}

// ---- orders

void UI_Copy::tapOrder(FightNPC* s, const TouchHit& hit) {
    if (!alive(s)) return;
    switch (hit.kind) {
    case kTouchEnemy: {
        auto* e = static_cast<FightNPC*>(hit.node);
        if (e == s) return;
        if (s->targetNPC.get() != e) s->releaseAtkPoint();
        if (enTS) enTS->pushNode(e);
        s->targetNPC.reset(e);
        s->npcState = FighterState::kOrdered;
        s->isAtkBreak = true;
        return;
    }
    case kTouchSite: {
        auto* p = static_cast<FightSite*>(hit.node);
        if (s->siteId == p->siteIdx) return;
        if (s->siteId < 0) {
            p->pushNPC(s);
        } else {
            p->showOnce();
        }
        s->releaseAtkPoint();
        s->orderId = p->siteIdx;
        s->npcState = FighterState::kToOrderedSite;
        s->isAtkBreak = true;
        return;
    }
    case kTouchCave: orderToCave(s, static_cast<FightDoor*>(hit.node), true); return;
    case kTouchGoods: orderToGoods(s, static_cast<FightSXGoods*>(hit.node)); return;
    default: return;  // a hero or nothing: no order
    }
}

void UI_Copy::dropOrder(FightNPC* d, const TouchHit& hit) {
    switch (hit.kind) {
    case kTouchEnemy: {
        auto* e = static_cast<FightNPC*>(hit.node);
        if (e == d) return;
        if (enTS) enTS->pushNode(e);
        if (d->targetNPC.get() != e && !(d->isAtkPoint && d->checkContinueAtkNPC(e))) d->releaseAtkPoint();
        d->targetNPC.reset(e);
        d->npcState = FighterState::kOrdered;
        d->isAtkBreak = true;
        endHelpStep(12);
        return;
    }
    case kTouchHero: swapHeroes(d, static_cast<FightNPC*>(hit.node)); return;
    case kTouchSite: {
        auto* p = static_cast<FightSite*>(hit.node);
        if (d->siteId < 0) {
            p->pushNPC(d);
        } else {
            p->hidden();
        }
        d->releaseAtkPoint();
        d->orderId = p->siteIdx;
        d->npcState = FighterState::kToOrderedSite;
        d->isAtkBreak = true;
        endHelpStep(15);
        return;
    }
    case kTouchCave: orderToCave(d, static_cast<FightDoor*>(hit.node), false); return;
    case kTouchGoods: orderToGoods(d, static_cast<FightSXGoods*>(hit.node)); return;
    default: return;
    }
}

void UI_Copy::swapHeroes(FightNPC* d, FightNPC* h) {
    if (d == h) return;
    if (myTS) myTS->pushNode(h);
    d->releaseAtkPoint();
    h->releaseAtkPoint();
    const engine::Vec2 pd = d->getPosition();
    const engine::Vec2 ph = h->getPosition();
    auto walkTo = [](FightNPC* unit, const engine::Vec2& to) {
        unit->npcState = FighterState::kWalkTo;
        unit->movePoint = to;
    };
    auto sendTo = [](FightNPC* unit, int site) {
        unit->orderId = site;
        unit->npcState = FighterState::kToOrderedSite;
    };
    const bool dSite = d->siteId >= 0;
    const bool hSite = h->siteId >= 0;
    if (!dSite && !hSite) {
        walkTo(d, ph);
        walkTo(h, pd);
    } else if (dSite && !hSite) {
        sendTo(h, d->siteId);
        walkTo(d, ph);
    } else if (!dSite && hSite) {
        sendTo(d, h->siteId);
        walkTo(h, pd);
    } else {
        const int ds = d->siteId;
        const int hs = h->siteId;
        d->siteId = d->homeSiteId = hs;
        h->siteId = h->homeSiteId = ds;
        d->npcState = FighterState::kGoHome;
        h->npcState = FighterState::kGoHome;
    }
    d->isAtkBreak = true;
    h->isAtkBreak = true;
}

void UI_Copy::orderToCave(FightNPC* unit, FightDoor* door, bool tap) {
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

void UI_Copy::orderToGoods(FightNPC* unit, FightSXGoods* goods) {
    if (goodsTS) goodsTS->pushNode(goods);
    unit->releaseAtkPoint();
    unit->sxGoods.reset(goods);
    unit->npcState = FighterState::kToGoods;
    unit->isAtkBreak = true;
}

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
    isTouchNPC = false;
}
