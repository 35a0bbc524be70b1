// The player's finger on the endless field: drags and taps that order the
// heroes (attack an enemy, change places, walk to a site, fetch a boon), the
// markers that show what lies under the finger, and the taps on the hero
// buttons and the speed button. The caves take no orders here.
#include <algorithm>

#include "engine/Sprite.h"
#include "engine/Touch.h"

#include "endless/FightNPC_WJ.h"
#include "endless/FightPieces_WJ.h"
#include "endless/UI_WJ.h"
#include "endless/UI_WJ_DownLayer.h"
#include "endless/UI_WJ_TopLayer.h"
#include "fight/FightStageRules.h"
#include "fight/UnitHitTest.h"
#include "tool/Tool.h"

namespace {

bool isHero(const FightNPC_WJ* unit) { return unit && unit->npcType == FighterKind::kHero; }

bool alive(const FightNPC_WJ* unit) { return unit && unit->dealState == FighterLife::kAlive; }

} // namespace

// ---- hit tests

engine::Rect UI_WJ::getTouchRect(const engine::Vec2& point) { return UnitHitTest::touchRect(point); }

FightNPC_WJ* UI_WJ::checkTouchNPC(const Units& units, const engine::Rect& rect) {
    return UnitHitTest::unitUnder<FightNPC_WJ>(units, rect);
}

FightSXGoods_WJ* UI_WJ::checkFightShenXianGoods(const engine::Rect& rect) const {
    for (const auto& goods : sxGoodsList) {
        if (goods->goodsState == 1 && goods->goodsRect.intersectsRect(rect)) return goods.get();
    }
    return nullptr;
}

FightSite_WJ* UI_WJ::checkFightSite(const engine::Vec2& point) const {
    for (const auto& entry : siteMap) {
        if (entry.second->siteRect.containsPoint(point)) return entry.second;
    }
    return nullptr;
}

// Heroes are chosen among heroes only: a captive under the finger never
// hides the hero beside it.
UI_WJ::TouchHit UI_WJ::checkTouch(const engine::Vec2& point) {
    const engine::Rect r = getTouchRect(point);
    FightNPC_WJ* enemy = checkTouchNPC(enNPCList, r);
    FightNPC_WJ* hero = UnitHitTest::unitUnder<FightNPC_WJ>(myNPCList, r, isHero);
    FightSXGoods_WJ* goods = checkFightShenXianGoods(engine::Rect(point.x - 20, point.y - 20, 40, 40));
    TouchHit hit;
    float nearest = 0.0f;
    // Offered in the order enemy, hero, goods: on equal distance the first stays.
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
    FightSite_WJ* site = checkFightSite(point);
    if (!site) return hit;
    for (const auto& unit : myNPCList) {
        if (isHero(unit.get()) && unit->siteId == site->siteIdx) return TouchHit{kTouchHero, unit.get()};
    }
    return TouchHit{kTouchSite, site};
}

// ---- markers

void UI_WJ::hiddenTouchTS(int keep) {
    if (keep != kTouchEnemy && tsEnemy) tsEnemy->hidden();
    if (keep != kTouchHero && tsNPC) tsNPC->hidden();
    if (keep != kTouchSite) {
        if (FightSite_WJ* site = getFightSite(selSite)) site->hidden();
        selSite = -1;
    }
    if (keep != kTouchGoods && tsGoods) tsGoods->hidden();
}

void UI_WJ::checkTouchTS(const engine::Vec2& point) {
    const TouchHit hit = checkTouch(point);
    FightNPC_WJ* dragged = fightLine ? fightLine->lineNPC.get() : nullptr;
    switch (hit.kind) {
    case kTouchEnemy:
    case kTouchHero: {
        if (hit.node == dragged) {
            hiddenTouchTS(0);
            return;
        }
        hiddenTouchTS(hit.kind);
        FightTS_WJ* marker = hit.kind == kTouchEnemy ? tsEnemy : tsNPC;
        if (marker) marker->show(hit.node->getPosition(), hit.node);
        return;
    }
    case kTouchSite: {
        hiddenTouchTS(kTouchSite);
        auto* site = static_cast<FightSite_WJ*>(hit.node);
        if (site->siteIdx == selSite) return;
        for (auto& entry : siteMap) {
            if (entry.second != site && !entry.second->walkNPC) entry.second->hidden();
        }
        site->show();
        selSite = site->siteIdx;
        return;
    }
    case kTouchGoods:
        if (tsGoods && tsGoods->tsNode.get() == hit.node) {
            hiddenTouchTS(0);
            return;
        }
        hiddenTouchTS(kTouchGoods);
        if (tsGoods) tsGoods->show(hit.node->getPosition(), hit.node);
        return;
    default: hiddenTouchTS(0); return;
    }
}

// ---- the handlers

bool UI_WJ::onTouchBegan(engine::Touch* touch, engine::Event*) {
    if (gameState != BattleState::kFighting) return false;
    fightTouches_.push_back(touch->getID());
    dragging = false;
    if (!skillPause.jnNPCMap.empty()) return true;
    const engine::Vec2 at = touch->getLocation();
    if (FightNPC_WJ* hero = UnitHitTest::unitUnder<FightNPC_WJ>(myNPCList, getTouchRect(at), isHero)) {
        dragging = true;
        dragPoint = at;
        if (fightLine) fightLine->initLine(hero, at);
        if (touchTS) touchTS->pushNode(hero);
        Tool::playSoundEffect("f_LockNPC");
    }
    return true;
}

void UI_WJ::onTouchMoved(engine::Touch* touch, engine::Event*) {
    if (dragging) dragPoint = touch->getLocation();
}

void UI_WJ::onTouchEnded(engine::Touch* touch, engine::Event*) {
    // A finger put down before the end of its fight gives no order and
    // reaches no button when it lifts, in this state or a later fight.
    if (!takeFightTouch(touch->getID()) || gameState != BattleState::kFighting) {
        dragging = false;
        selSite = -1;
        return;
    }
    const engine::Vec2 at = touch->getLocation();
    FightNPC_WJ* dragged = fightLine ? fightLine->lineNPC.get() : nullptr;
    if (FightNPC_WJ::checkLive(dragged)) checkTouchTS(at);
    const bool handled = !dragging && touchButtons(at);
    FightNPC_WJ* selected = touchTS ? touchTS->touchNPC.get() : nullptr;
    if (!handled && skillPause.jnNPCMap.empty() && (dragging || alive(selected))) {
        const TouchHit hit = checkTouch(at);
        if (dragging) {
            if (FightNPC_WJ::checkLive(dragged)) dropOrder(dragged, hit);
        } else {
            tapOrder(selected, hit);
        }
        if (fightLine) fightLine->closeLine();
    }
    dragging = false;
    selSite = -1;
}

// A touch the system took back: the line and the markers of its press go.
void UI_WJ::onTouchCancelled(engine::Touch* touch, engine::Event*) {
    takeFightTouch(touch->getID());
    if (dragging && touchTS) touchTS->removeNode(true);
    if (fightLine) fightLine->closeLine();
    hiddenTouchTS(0);
    dragging = false;
    selSite = -1;
}

bool UI_WJ::takeFightTouch(int id) {
    const auto it = std::find(fightTouches_.begin(), fightTouches_.end(), id);
    if (it == fightTouches_.end()) return false;
    fightTouches_.erase(it);
    return true;
}

bool UI_WJ::touchButtons(const engine::Vec2& at) {
    if (downLayer) {
        const engine::Vec2 local = downLayer->convertToNodeSpace(at);
        const std::vector<engine::RefPtr<FightBS_WJ>> buttons = downLayer->bsList;
        for (const auto& button : buttons) {
            if (!button->bsRect.containsPoint(local)) continue;
            button->touchBS();
            return true;
        }
    }
    engine::Sprite* normal = topLayer ? topLayer->speedBtn : nullptr;
    if (!normal) return false;
    const engine::Vec2 local = topLayer->convertToNodeSpace(at);
    const engine::Size s = normal->getContentSize();
    const engine::Vec2 c = normal->getPosition();
    if (!engine::Rect(c.x - s.width / 2, c.y - s.height / 2, s.width, s.height).containsPoint(local)) return false;
    Tool::playSoundEffect("a_TouchButton");
    engine::Sprite* fast = topLayer->speedOnBtn;
    const bool toFast = normal->isVisible();
    normal->setVisible(!toFast);
    if (fast) fast->setVisible(toFast);
    skillPause.updateGameScaleTime(toFast ? FightStageRules::kFastOn : FightStageRules::kFastOff);
    return true;
}

// ---- orders

void UI_WJ::dropOrder(FightNPC_WJ* d, const TouchHit& hit) {
    switch (hit.kind) {
    case kTouchEnemy: {
        auto* e = static_cast<FightNPC_WJ*>(hit.node);
        if (tsEnemy) tsEnemy->pushNode(e);
        if (d->targetNPC.get() != e && !(d->isAtkPoint && d->checkContinueAtkNPC(e))) d->releaseAtkPoint();
        d->targetNPC.reset(e);
        d->npcState = FighterState::kOrdered;
        d->isAtkBreak = true;
        return;
    }
    case kTouchHero: swapHeroes(d, static_cast<FightNPC_WJ*>(hit.node)); return;
    case kTouchSite: {
        auto* site = static_cast<FightSite_WJ*>(hit.node);
        if (d->siteId < 0) site->pushNPC(d);
        else site->hidden();
        d->releaseAtkPoint();
        d->orderId = site->siteIdx;
        d->npcState = FighterState::kToOrderedSite;
        d->isAtkBreak = true;
        return;
    }
    case kTouchGoods: orderToGoods(d, static_cast<FightSXGoods_WJ*>(hit.node)); return;
    default: return;
    }
}

void UI_WJ::tapOrder(FightNPC_WJ* s, const TouchHit& hit) {
    if (!alive(s)) return;
    switch (hit.kind) {
    case kTouchEnemy: {
        auto* e = static_cast<FightNPC_WJ*>(hit.node);
        if (s->targetNPC.get() != e) s->releaseAtkPoint();
        if (tsEnemy) tsEnemy->pushNode(e);
        s->targetNPC.reset(e);
        s->npcState = FighterState::kOrdered;
        s->isAtkBreak = true;
        return;
    }
    case kTouchSite: {
        auto* site = static_cast<FightSite_WJ*>(hit.node);
        if (s->siteId == site->siteIdx) return;
        if (s->siteId < 0) site->pushNPC(s);
        else site->showOnce();
        s->releaseAtkPoint();
        s->orderId = site->siteIdx;
        s->npcState = FighterState::kToOrderedSite;
        s->isAtkBreak = true;
        return;
    }
    case kTouchGoods: orderToGoods(s, static_cast<FightSXGoods_WJ*>(hit.node)); return;
    default: return;  // a hero or nothing: no order
    }
}

void UI_WJ::swapHeroes(FightNPC_WJ* d, FightNPC_WJ* h) {
    if (d == h) return;
    if (tsNPC) tsNPC->pushNode(h);
    d->releaseAtkPoint();
    h->releaseAtkPoint();
    const engine::Vec2 pd = d->getPosition();
    const engine::Vec2 ph = h->getPosition();
    auto walkTo = [](FightNPC_WJ* unit, const engine::Vec2& to) {
        unit->npcState = FighterState::kWalkTo;
        unit->movePoint = to;
    };
    auto sendTo = [](FightNPC_WJ* unit, int site) {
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

void UI_WJ::orderToGoods(FightNPC_WJ* unit, FightSXGoods_WJ* goods) {
    if (tsGoods) tsGoods->pushNode(goods);
    unit->releaseAtkPoint();
    unit->sxGoods.reset(goods);
    unit->npcState = FighterState::kToGoods;
    unit->isAtkBreak = true;
}
