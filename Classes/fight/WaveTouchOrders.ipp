// Member definitions of WaveTouchOrders; included by the wave battle screen's
// .cpp that instantiates it.
#include "fight/FightTS.h"
#include "fight/FighterCodes.h"
#include "fight/UnitHitTest.h"
#include "fight/WaveTouchOrders.h"
#include "tool/Tool.h"

template <class Fighter, class Column>
WaveTouchOrders<Fighter, Column>::WaveTouchOrders(Screen screen) : screen_(screen) {}

template <class Fighter, class Column>
BattleField<Fighter>& WaveTouchOrders<Fighter, Column>::field() const {
    return *screen_.owner;
}

// ---- hit tests

template <class Fighter, class Column>
engine::Rect WaveTouchOrders<Fighter, Column>::getTouchRect(const engine::Vec2& point) {
    return UnitHitTest::touchRect(point);
}

template <class Fighter, class Column>
Fighter* WaveTouchOrders<Fighter, Column>::heroUnder(const engine::Rect& rect) const {
    return UnitHitTest::unitUnder<Fighter>(field().myUnits(), rect,
                                           [](const Fighter* u) { return Column::takesOrders(u->npcType); });
}

template <class Fighter, class Column>
typename WaveTouchOrders<Fighter, Column>::Site* WaveTouchOrders<Fighter, Column>::checkFightSite(
    const engine::Vec2& point) const {
    for (const auto& entry : *screen_.sites) {
        if (entry.second->siteRect.containsPoint(point)) return entry.second;
    }
    return nullptr;
}

template <class Fighter, class Column>
typename WaveTouchOrders<Fighter, Column>::Goods* WaveTouchOrders<Fighter, Column>::checkFightShenXianGoods(
    const engine::Rect& rect) const {
    for (const auto& goods : *screen_.goods) {
        if (goods->goodsState == 1 && goods->goodsRect.intersectsRect(rect)) return goods.get();
    }
    return nullptr;
}

template <class Fighter, class Column>
typename WaveTouchOrders<Fighter, Column>::TouchHit WaveTouchOrders<Fighter, Column>::checkTouch(
    const engine::Vec2& point) const {
    const engine::Rect r = getTouchRect(point);
    Fighter* enemy = UnitHitTest::unitUnder<Fighter>(field().enemyUnits(), r);
    Fighter* hero = heroUnder(r);
    Goods* goods = checkFightShenXianGoods(engine::Rect(point.x - 20, point.y - 20, 40, 40));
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
    if (Site* site = checkFightSite(point)) {
        for (const auto& unit : field().myUnits()) {
            if (Column::takesOrders(unit->npcType) && unit->siteId == site->siteIdx)
                return TouchHit{kTouchHero, unit.get()};
        }
        return TouchHit{kTouchSite, site};
    }
    if constexpr (Column::kCaves) {
        if (engine::Node* cave = Column::caveUnder(*screen_.owner, point)) return TouchHit{kTouchCave, cave};
    }
    return hit;
}

// ---- markers

template <class Fighter, class Column>
void WaveTouchOrders<Fighter, Column>::hiddenTouchTS(int keep) {
    FightTS* enemyMarker = marker(screen_.enemyMarker);
    FightTS* heroMarker = marker(screen_.heroMarker);
    FightTS* goodsMarker = marker(screen_.goodsMarker);
    if (keep != kTouchEnemy && enemyMarker) enemyMarker->hidden();
    if (keep != kTouchHero && heroMarker) heroMarker->hidden();
    if (keep != kTouchSite) {
        if (Site* site = field().getFightSite(selSite)) site->hidden();
        selSite = -1;
    }
    if constexpr (Column::kCaves) {
        if (keep != kTouchCave) Column::hideCaveMarker(*screen_.owner);
    }
    if (keep != kTouchGoods && goodsMarker) goodsMarker->hidden();
}

template <class Fighter, class Column>
void WaveTouchOrders<Fighter, Column>::checkTouchTS(const engine::Vec2& point) {
    const TouchHit hit = checkTouch(point);
    Line* l = line();
    Fighter* dragged = l ? l->lineNPC.get() : nullptr;
    switch (hit.kind) {
    case kTouchEnemy:
    case kTouchHero: {
        if (hit.node == dragged) {
            hiddenTouchTS(0);
            return;
        }
        hiddenTouchTS(hit.kind);
        FightTS* m = marker(hit.kind == kTouchEnemy ? screen_.enemyMarker : screen_.heroMarker);
        if (m) m->show(hit.node->getPosition(), hit.node);
        return;
    }
    case kTouchSite: {
        hiddenTouchTS(kTouchSite);
        auto* site = static_cast<Site*>(hit.node);
        if (site->siteIdx == selSite) return;
        for (const auto& entry : *screen_.sites) {
            if (entry.second != site && !entry.second->walkNPC) entry.second->hidden();
        }
        site->show();
        selSite = site->siteIdx;
        return;
    }
    case kTouchCave:
        hiddenTouchTS(kTouchCave);
        if constexpr (Column::kCaves) Column::markCave(*screen_.owner, hit.node);
        return;
    case kTouchGoods: {
        FightTS* goodsMarker = marker(screen_.goodsMarker);
        if (goodsMarker && goodsMarker->tsNode.get() == hit.node) {
            hiddenTouchTS(0);
            return;
        }
        hiddenTouchTS(kTouchGoods);
        if (goodsMarker) goodsMarker->show(hit.node->getPosition(), hit.node);
        return;
    }
    default: hiddenTouchTS(0); return;
    }
}

// ---- the gesture's steps

template <class Fighter, class Column>
bool WaveTouchOrders<Fighter, Column>::grab(const engine::Vec2& at) {
    Fighter* hero = heroUnder(getTouchRect(at));
    if (!hero) return false;
    dragging = true;
    dragPoint = at;
    if (Line* l = line()) l->initLine(hero, at);
    if (TouchMarker* t = *screen_.touchMarker) t->pushNode(hero);
    Tool::playSoundEffect("f_LockNPC");
    return true;
}

template <class Fighter, class Column>
void WaveTouchOrders<Fighter, Column>::followDrag() {
    Line* l = line();
    Fighter* unit = l ? l->lineNPC.get() : nullptr;
    if (!unit) return;
    if (!Fighter::checkLive(unit)) {
        l->closeLine();
        hiddenTouchTS(0);
        return;
    }
    l->updatePoint(dragPoint);
    checkTouchTS(dragPoint);
}

template <class Fighter, class Column>
void WaveTouchOrders<Fighter, Column>::markUnder(const engine::Vec2& at) {
    Line* l = line();
    if (Fighter::checkLive(l ? l->lineNPC.get() : nullptr)) checkTouchTS(at);
}

template <class Fighter, class Column>
void WaveTouchOrders<Fighter, Column>::giveOrder(const engine::Vec2& at) {
    TouchMarker* t = *screen_.touchMarker;
    Fighter* selected = t ? t->touchNPC.get() : nullptr;
    const bool selectedLives = selected && selected->dealState == FighterLife::kAlive;
    if (!dragging && !selectedLives) return;
    const TouchHit hit = checkTouch(at);
    Line* l = line();
    if (dragging) {
        Fighter* dragged = l ? l->lineNPC.get() : nullptr;
        if (Fighter::checkLive(dragged)) dropOrder(dragged, hit);
    } else {
        tapOrder(selected, hit);
    }
    if (l) l->closeLine();
}

template <class Fighter, class Column>
void WaveTouchOrders<Fighter, Column>::dropFeedback() {
    if (Line* l = line()) l->closeLine();
    hiddenTouchTS(0);
}

template <class Fighter, class Column>
void WaveTouchOrders<Fighter, Column>::release() {
    dragging = false;
    selSite = -1;
}

template <class Fighter, class Column>
void WaveTouchOrders<Fighter, Column>::cancel() {
    TouchMarker* t = *screen_.touchMarker;
    if (dragging && t) t->removeNode(true);
    dropFeedback();
    release();
}

// ---- orders

template <class Fighter, class Column>
void WaveTouchOrders<Fighter, Column>::tapOrder(Fighter* s, const TouchHit& hit) {
    if (!s || s->dealState != FighterLife::kAlive) return;
    switch (hit.kind) {
    case kTouchEnemy: {
        auto* e = static_cast<Fighter*>(hit.node);
        if (e == s) return;
        if (s->targetNPC.get() != e) s->releaseAtkPoint();
        if (FightTS* m = marker(screen_.enemyMarker)) m->pushNode(e);
        s->targetNPC.reset(e);
        s->npcState = FighterState::kOrdered;
        s->isAtkBreak = true;
        return;
    }
    case kTouchSite: {
        auto* p = static_cast<Site*>(hit.node);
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
    case kTouchCave:
        if constexpr (Column::kCaves) Column::orderToCave(*screen_.owner, s, hit.node, true);
        return;
    case kTouchGoods: orderToGoods(s, static_cast<Goods*>(hit.node)); return;
    default: return;  // a hero or nothing: no order
    }
}

template <class Fighter, class Column>
void WaveTouchOrders<Fighter, Column>::dropOrder(Fighter* d, const TouchHit& hit) {
    switch (hit.kind) {
    case kTouchEnemy: {
        auto* e = static_cast<Fighter*>(hit.node);
        if (e == d) return;
        if (FightTS* m = marker(screen_.enemyMarker)) m->pushNode(e);
        if (d->targetNPC.get() != e && !(d->isAtkPoint && d->checkContinueAtkNPC(e))) d->releaseAtkPoint();
        d->targetNPC.reset(e);
        d->npcState = FighterState::kOrdered;
        d->isAtkBreak = true;
        if constexpr (Column::kDropSteps) Column::droppedOnEnemy(*screen_.owner);
        return;
    }
    case kTouchHero: swapHeroes(d, static_cast<Fighter*>(hit.node)); return;
    case kTouchSite: {
        auto* p = static_cast<Site*>(hit.node);
        if (d->siteId < 0) {
            p->pushNPC(d);
        } else {
            p->hidden();
        }
        d->releaseAtkPoint();
        d->orderId = p->siteIdx;
        d->npcState = FighterState::kToOrderedSite;
        d->isAtkBreak = true;
        if constexpr (Column::kDropSteps) Column::droppedOnSite(*screen_.owner);
        return;
    }
    case kTouchCave:
        if constexpr (Column::kCaves) Column::orderToCave(*screen_.owner, d, hit.node, false);
        return;
    case kTouchGoods: orderToGoods(d, static_cast<Goods*>(hit.node)); return;
    default: return;
    }
}

template <class Fighter, class Column>
void WaveTouchOrders<Fighter, Column>::swapHeroes(Fighter* d, Fighter* h) {
    if (d == h) return;
    if (FightTS* m = marker(screen_.heroMarker)) m->pushNode(h);
    d->releaseAtkPoint();
    h->releaseAtkPoint();
    const engine::Vec2 pd = d->getPosition();
    const engine::Vec2 ph = h->getPosition();
    auto walkTo = [](Fighter* unit, const engine::Vec2& to) {
        unit->npcState = FighterState::kWalkTo;
        unit->movePoint = to;
    };
    auto sendTo = [](Fighter* unit, int site) {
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

template <class Fighter, class Column>
void WaveTouchOrders<Fighter, Column>::orderToGoods(Fighter* unit, Goods* goods) {
    if (FightTS* m = marker(screen_.goodsMarker)) m->pushNode(goods);
    unit->releaseAtkPoint();
    unit->sxGoods.reset(goods);
    unit->npcState = FighterState::kToGoods;
    unit->isAtkBreak = true;
}
