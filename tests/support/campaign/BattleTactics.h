#pragma once
// The test players' way to fight, the same on every battle screen (the
// campaign's, the endless and the PVP one), as a player reads the field:
// the enemy nearest the defeat line (the left edge) is the danger, the hero
// nearest to it goes for it unless a hero already does; a boss there takes
// every hero; a healer behind the lines takes a hero with nothing to fight;
// when no enemy has lost health for a while the nearest hero goes again.
// A full rage bar is fired, and a free hero fetches the immortal's goods.
// These only choose the touch; the player makes it.
#include <type_traits>

#include "engine/Vec2.h"

#include "TouchPlayer.h"

namespace testsupport {
namespace tactics {

// A drag from a hero to where it should go; given is false when none is due.
struct Order {
    bool given = false;
    engine::Vec2 from;
    engine::Vec2 to;
};

template <typename Unit>
bool alive(const Unit* unit) {
    return unit && unit->dealState == 0 && unit->isInFight;
}

template <typename Unit>
bool heroKind(const Unit* unit) {
    return unit->npcType == 1 || unit->npcType == 4;
}

// The health of every enemy on the field together.
template <typename Screen>
long enemyHealth(const Screen* battle) {
    long sum = 0;
    for (const auto& e : battle->enNPCList)
        if (alive(e.get())) sum += e->npcInfo.hp;
    return sum;
}

// Which hero goes for a target.
enum class Pick {
    IfNoneIsAfterIt,  // the nearest, unless a hero is after it already
    OneMore,          // the nearest of those not after it yet
    Idle,             // the nearest with nothing to fight, unless a hero is after it
    Nearest,          // the nearest, whatever it does
};

template <typename Screen, typename Unit>
Unit* heroFor(Screen* battle, const Unit* target, Pick pick) {
    Unit* nearest = nullptr;
    for (const auto& h : battle->myNPCList) {
        Unit* hero = h.get();
        if (!alive(hero) || !heroKind(hero)) continue;
        if (hero->targetNPC.get() == target && pick != Pick::Nearest) {
            if (pick == Pick::OneMore) continue;
            return nullptr;
        }
        if (pick == Pick::Idle && hero->targetNPC.get() && alive(hero->targetNPC.get())) continue;
        if (!nearest || hero->getPosition().distance(target->getPosition()) <
                            nearest->getPosition().distance(target->getPosition()))
            nearest = hero;
    }
    return nearest;
}

template <typename T>
T* raw(T* p) {
    return p;
}

template <typename P>
auto raw(const P& p) {
    return p.get();
}

// again: the nearest hero goes for the danger even when a hero is after it.
template <typename Screen>
Order order(Screen* battle, bool again) {
    using Unit = std::remove_pointer_t<decltype(battle->enNPCList.front().get())>;
    Unit* danger = nullptr;
    Unit* healer = nullptr;
    for (const auto& e : battle->enNPCList) {
        if (!alive(e.get()) || e->npcType == 3 || !TouchPlayer::onScreen(e->getPosition() + engine::Vec2(0, 20)))
            continue;
        if (!danger || e->getPositionX() < danger->getPositionX()) danger = e.get();
        const bool heals = e->npcInfo.npc && e->npcInfo.npc->rtype == 2;
        if (heals && (!healer || e->getPositionX() < healer->getPositionX())) healer = e.get();
    }
    if (!danger) return {};
    Unit* target = danger;
    const Pick pick = again ? Pick::Nearest : danger->npcInfo.isBoss != 0 ? Pick::OneMore : Pick::IfNoneIsAfterIt;
    Unit* hero = heroFor(battle, danger, pick);
    if (!hero && healer) {
        target = healer;
        hero = heroFor(battle, healer, Pick::Idle);
    }
    if (!hero) return {};
    const engine::Vec2 from = hero->getPosition() + engine::Vec2(0, 20);
    if (!TouchPlayer::onScreen(from)) return {};
    return {true, from, target->getPosition() + engine::Vec2(0, 20)};
}

// The point of a hero button whose rage bar is full, while no skill plays.
template <typename Screen>
bool readySkill(const Screen* battle, engine::Vec2& at) {
    if (!battle->downLayer || !battle->skillPause.jnNPCMap.empty()) return false;
    for (const auto& entry : battle->downLayer->bsList) {
        const auto* button = raw(entry);
        if (!button->isNQ || button->isDie || !shown(button)) continue;
        at = battle->downLayer->convertToWorldSpace(engine::Vec2(button->bsRect.getMidX(), button->bsRect.getMidY()));
        return true;
    }
    return false;
}

// A free hero sent to the immortal's goods that lie on the field.
template <typename Screen>
Order fetchGoods(const Screen* battle) {
    for (const auto& g : battle->sxGoodsList) {
        if (g->goodsState != 1) continue;
        for (const auto& h : battle->myNPCList) {
            if (!alive(h.get()) || !heroKind(h.get()) || h->sxGoods) continue;
            return {true, h->getPosition() + engine::Vec2(0, 20),
                    engine::Vec2(g->goodsRect.getMidX(), g->goodsRect.getMidY())};
        }
    }
    return {};
}

} // namespace tactics
} // namespace testsupport
