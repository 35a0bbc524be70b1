// The PVP battle screen's touches: the formation editing on the player's
// half of the grid (drag a hero onto a site or another hero, or tap a hero
// and then a site) and the fight's taps (the skill buttons, the speed).
#include "pvp/UI_PVP.h"

#include "engine/Touch.h"

#include "fight/BattleButtons.h"
#include "fight/FightStageRules.h"
#include "fight/FightTS.h"
#include "fight/FighterCodes.h"
#include "pvp/FightNPC_PVP.h"
#include "pvp/FightPieces_PVP.h"
#include "pvp/UI_PVP_DownLayer.h"
#include "pvp/UI_PVP_Ready.h"
#include "pvp/UI_PVP_TopLayer.h"
#include "tool/Tool.h"

namespace {

// Keys of the one-entry map checkTouch returns. hiddenTouchTS takes them too, as the kind of
// marker to leave alone; 0 hides both kinds.
constexpr int kHero = 2;
constexpr int kSite = 3;

// Claims the site at once, before the hero gets there: from the next touch on, checkTouch treats
// it as taken.
void order(FightNPC_PVP* f, int site, int state) {
    f->siteId = f->homeSiteId = f->orderId = site;
    f->npcState = state;
    f->isAtkBreak = true;
}

// Sends a hero to a bare point instead of a site, for swaps in which one side holds no site
// (siteId -1).
void walkTo(FightNPC_PVP* f, engine::Vec2 point) {
    f->movePoint = point;
    f->npcState = FighterState::kWalkTo;
    f->isAtkBreak = true;
}

}  // namespace

// ---- what lies under the finger

engine::Rect UI_PVP::getTouchRect(engine::Vec2 p) { return engine::Rect(p.x - 30, p.y - 30, 60, 60); }

// Among living fighters in the fight whose body overlaps the touch square, picks the one nearest
// its centre. A finger at (100, 200) gives a square from (70, 170) to (130, 230). Returns null
// when none overlaps.
FightNPC_PVP* UI_PVP::checkTouchNPC(Units& list, const engine::Rect& r) {
    FightNPC_PVP* best = nullptr;
    float bestDistance = 0.0f;
    const engine::Vec2 centre(r.getMidX(), r.getMidY());
    for (const auto& f : list) {
        if (f->dealState != FighterLife::kAlive || !f->isInFight || !f->getTouchBodyRaidRect().intersectsRect(r))
            continue;
        // Lifts the measuring point from the fighter's position by half its body height: a
        // b_raid_h of 80 raises it by 40. Without raid data the position itself counts.
        const float raise = f->npcInfo.raid ? f->npcInfo.raid->b_raid_h / 2 : 0.0f;
        const float d = Tool::getToPointDistance(f->getPosition() + engine::Vec2(0, raise), centre);
        // Strictly nearer, so at equal distance the fighter earlier in the list stays chosen.
        if (!best || d < bestDistance) {
            best = f.get();
            bestDistance = d;
        }
    }
    return best;
}

FightSite_PVP* UI_PVP::checkFightSite(engine::Vec2 p) const {
    for (const auto& entry : siteMap) {
        // siteMap may hold keys above 99; those sites are never found by touch.
        if (entry.first <= 99 && entry.second->siteRect.containsPoint(p)) return entry.second;
    }
    return nullptr;
}

// Bodies take precedence over sites, so a hero standing in front of a site is the one picked. The
// map is empty when the finger is on neither.
std::map<int, engine::Node*> UI_PVP::checkTouch(engine::Vec2 p) {
    FightNPC_PVP* f = checkTouchNPC(myNPCList, getTouchRect(p));
    if (f && f->npcType == FighterKind::kHero) return {{kHero, f}};
    FightSite_PVP* s = checkFightSite(p);
    if (!s) return {};
    // A site owned by a hero yields that hero, even if he is still walking there. So kSite always
    // means a site no hero of the player has claimed.
    for (const auto& h : myNPCList) {
        if (h->npcType == FighterKind::kHero && h->siteId == s->siteIdx) return {{kHero, h.get()}};
    }
    return {{kSite, s}};
}

void UI_PVP::hiddenTouchTS(int kind) {
    if (kind != kHero && tsNPC) tsNPC->hidden();
    // With kSite the lit site and selSite stay as they are, because checkTouchTS goes on to
    // compare and switch them itself.
    if (kind == kSite) return;
    if (selSite >= 0) {
        if (FightSite_PVP* lit = getFightSite(selSite)) lit->hidden();
    }
    selSite = -1;
}

void UI_PVP::checkTouchTS(engine::Vec2 p) {
    const std::map<int, engine::Node*> under = checkTouch(p);
    if (under.empty()) {
        hiddenTouchTS(0);
        return;
    }
    const auto& entry = *under.begin();
    if (entry.first == kHero) {
        auto* hero = static_cast<FightNPC_PVP*>(entry.second);
        // The finger is still on the hero being dragged, so there is no target to mark.
        if (fightLine && hero == fightLine->lineNPC.get()) {
            hiddenTouchTS(0);
            return;
        }
        hiddenTouchTS(kHero);
        if (tsNPC) tsNPC->show(hero->getPosition(), hero);
        return;
    }
    auto* site = static_cast<FightSite_PVP*>(entry.second);
    hiddenTouchTS(kSite);
    // editSiteThread calls this every frame of a drag; leaving here keeps the lit site from being
    // shown afresh each time.
    if (selSite == site->siteIdx) return;
    for (const auto& other : siteMap) {
        // Sites that are pulsing keep their effect; the rest go dark so that one target is lit.
        if (other.second != site && !other.second->isPulse) other.second->hidden();
    }
    site->show();
    selSite = site->siteIdx;
}

// ---- formation editing

bool UI_PVP::onTouchBegan_EditSite(engine::Touch* touch, engine::Event*) {
    dragging = false;
    // During a skill pause the touch is still accepted but picks up no hero, and
    // onTouchEnded_EditSite gives no order either.
    if (!skillPause.jnNPCMap.empty()) return true;
    const engine::Vec2 p = touch->getLocation();
    FightNPC_PVP* f = checkTouchNPC(myNPCList, getTouchRect(p));
    if (f && f->npcType == FighterKind::kHero) {
        dragging = true;
        // Set now because editSiteThread may draw the line before the finger has moved at all.
        dragPoint = p;
        if (fightLine) fightLine->initLine(f, p);
        // The pressed hero also becomes the selected one, which lets a later tap on a site send
        // him there through orderSelected.
        if (touchTS) touchTS->pushNode(f);
        Tool::playSoundEffect("f_LockNPC");
    }
    // Accepted even with no hero under the finger, since the second tap of a selection lands on an
    // empty site and is handled when it ends.
    return true;
}

void UI_PVP::onTouchMoved_EditSite(engine::Touch* touch, engine::Event*) {
    // Only notes the point; the line and the markers follow it once a frame in editSiteThread.
    if (dragging) dragPoint = touch->getLocation();
}

void UI_PVP::onTouchCancelled_EditSite(engine::Touch*, engine::Event*) {
    if (fightLine) fightLine->closeLine();
    hiddenTouchTS(0);
    dragging = false;
    selSite = -1;
}

// The editing phase's frame step: walks the heroes, lets the drag line and markers follow the
// finger, and closes the phase once the lobby has asked for it and every hero stands.
void UI_PVP::editSiteThread(float dt) {
    size_t standing = 0;
    const Units heroes = myNPCList;
    for (const auto& f : heroes) {
        f->doEditSite(dt);
        if (f->npcState == FighterState::kSeek) ++standing;
    }
    if (fightLine && fightLine->lineNPC) {
        // The dragged hero can die while held; the line is dropped then, and onTouchEnded_EditSite
        // checks him again before giving an order.
        if (!FightNPC_PVP::checkLive(fightLine->lineNPC.get())) {
            fightLine->closeLine();
            hiddenTouchTS(0);
        } else {
            fightLine->updatePoint(dragPoint);
            checkTouchTS(dragPoint);
        }
    }
    if (tsNPC && tsNPC->isFollow) tsNPC->checkFollow(dt);
    if (touchTS && touchTS->isFollow) touchTS->checkFollow(dt);
    for (auto& entry : siteMap) entry.second->checkTS();
    if (pvpReady && pvpReady->siteEditDone && standing >= myNPCList.size()) {
        // Both the schedule and the flag are cleared before the call, so siteEditEnded runs once
        // and may set up its own steps without their being undone here.
        unschedule("editSiteThread");
        pvpReady->siteEditDone = false;
        pvpReady->siteEditEnded();
    }
}

// Handles two gestures. A touch that began on a hero is a drop onto whatever lies below; otherwise
// a hero selected earlier is sent to the tapped site. Pressing and releasing on the same hero
// orders nothing and leaves him selected.
void UI_PVP::onTouchEnded_EditSite(engine::Touch* touch, engine::Event*) {
    const engine::Vec2 p = touch->getLocation();
    FightNPC_PVP* dragged = fightLine ? fightLine->lineNPC.get() : nullptr;
    if (FightNPC_PVP::checkLive(dragged)) checkTouchTS(p);
    FightNPC_PVP* selected = touchTS ? touchTS->touchNPC.get() : nullptr;
    const bool selectedLive = touchTS && touchTS->isFollow && FightNPC_PVP::checkLive(selected);
    if (skillPause.jnNPCMap.empty() && (dragging || selectedLive)) {
        const std::map<int, engine::Node*> under = checkTouch(p);
        if (!under.empty()) {
            if (dragging) {
                if (FightNPC_PVP::checkLive(dragged)) orderDrop(dragged, *under.begin());
            } else if (under.begin()->first == kSite) {
                orderSelected(selected, static_cast<FightSite_PVP*>(under.begin()->second));
            }
        }
        // Closed only after the orders, because the dragged hero was read from the line.
        if (fightLine) fightLine->closeLine();
    }
    dragging = false;
    selSite = -1;
}

void UI_PVP::orderDrop(FightNPC_PVP* d, const std::pair<const int, engine::Node*>& under) {
    if (under.first == kSite) {
        auto* s = static_cast<FightSite_PVP*>(under.second);
        // A hero without a site gets the site's pushNPC effect; for one moving from another site
        // the highlight is simply put out.
        if (d->siteId == -1) s->pushNPC(d);
        else s->hidden();
        d->releaseAtkPoint();
        order(d, s->siteIdx, FighterState::kToOrderedSite);
        return;
    }
    auto* h = static_cast<FightNPC_PVP*>(under.second);
    if (h == d) return;
    if (tsNPC) tsNPC->pushNode(h);
    d->releaseAtkPoint();
    h->releaseAtkPoint();
    // Sites and positions are copied before any order, as order overwrites siteId. With d on 4 and
    // h on 7, d goes to 7 and h to 4; without the copies h would be sent to 7 as well.
    const int ds = d->siteId, hs = h->siteId;
    const engine::Vec2 dAt = d->getPosition(), hAt = h->getPosition();
    // Neither holds a site, so they trade the points where they stand.
    if (hs == -1 && ds == -1) {
        walkTo(d, hAt);
        walkTo(h, dAt);
    } else if (hs == -1) {
        order(h, ds, FighterState::kToOrderedSite);
        walkTo(d, hAt);
    } else if (ds == -1) {
        order(d, hs, FighterState::kToOrderedSite);
        walkTo(h, dAt);
    } else {
        // Both hold sites: order makes the other's site each hero's new home, and kGoHome then
        // takes them there.
        order(d, hs, FighterState::kGoHome);
        order(h, ds, FighterState::kGoHome);
    }
}

// No other hero has to make way here, since checkTouch reports a site only when it is unclaimed.
void UI_PVP::orderSelected(FightNPC_PVP* q, FightSite_PVP* s) {
    if (q->siteId == s->siteIdx) return;
    if (q->siteId == -1) s->pushNPC(q);
    else s->showOnce();
    q->releaseAtkPoint();
    order(q, s->siteIdx, FighterState::kToOrderedSite);
}

// ---- the fight

bool UI_PVP::onTouchBegan_Fight(engine::Touch*, engine::Event*) { return true; }

void UI_PVP::onTouchMoved_Fight(engine::Touch*, engine::Event*) {}

void UI_PVP::onTouchEnded_Fight(engine::Touch* touch, engine::Event*) {
    // Taps after the end are dropped, so neither a skill nor the speed can be changed while the
    // result is awaited.
    if (gameState == BattleState::kOver) return;
    // The portraits are tried first, and a tap they take never reaches the speed button.
    if (downLayer && BattleButtons::tapPortrait(downLayer, downLayer->bsList, touch->getLocation())) return;
    if (!topLayer) return;
    // speedRect is compared in the top layer's own coordinates, which stay right when that layer
    // is moved.
    const engine::Vec2 p = topLayer->convertToNodeSpace(touch->getLocation());
    if (!topLayer->speedRect().containsPoint(p)) return;
    Tool::playSoundEffect("a_TouchButton");
    // True when the tap switches to fast: the normal-speed picture being visible means the fight
    // now runs at normal speed. That picture is then hidden, the fast one shown and kFastOn
    // applied; the next tap reverses all three.
    const bool fast = topLayer->speedNormal && topLayer->speedNormal->isVisible();
    if (topLayer->speedNormal) topLayer->speedNormal->setVisible(!fast);
    if (topLayer->speedFast) topLayer->speedFast->setVisible(fast);
    updateGameScaleTime(fast ? FightStageRules::kFastOn : FightStageRules::kFastOff);
}
