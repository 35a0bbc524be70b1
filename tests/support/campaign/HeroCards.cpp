/*
 * Matches the portrait frames of a list's cells against the given heroes' pictures and sorts the
 * matches by a strength product, so callers can tap cards from the strongest down.
 */
#include "HeroCards.h"

#include <algorithm>

#include "engine/Node.h"
#include "engine/SpriteBatchNode.h"

#include "TouchPlayer.h"
#include "tool/UI_TV.h"

namespace testsupport {

// Attack counts as at least 1, so a hero with none still ranks by hit points: ap 0, hp_max 500, hp
// 300 gives 500.
double strengthOf(const FIGHT_NPC_INFO& hero) {
    return static_cast<double>(std::max(hero.ap, 1)) * static_cast<double>(std::max(hero.hp_max, hero.hp));
}

std::vector<HeroCard> strongestCards(const UI_TV* list, const std::vector<FIGHT_NPC_INFO>& heroes) {
    std::vector<HeroCard> cards;
    if (!list || !list->getCellBatch()) return cards;
    for (engine::Node* cell : list->getCellBatch()->getChildren()) {
        const std::string frame = frameOf(cell->getChildByTag(UI_TV::CHILD_PORTRAIT));
        for (const FIGHT_NPC_INFO& hero : heroes) {
            // The first hero with the picture claims the cell.
            if (!hero.npc || hero.npc->pic + "_STH.png" != frame) continue;
            cards.push_back({cell, hero.id, strengthOf(hero)});
            break;
        }
    }
    std::stable_sort(cards.begin(), cards.end(),
                     [](const HeroCard& a, const HeroCard& b) { return a.strength > b.strength; });
    return cards;
}

} // namespace testsupport
