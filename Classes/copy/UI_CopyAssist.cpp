// The assist hero: which hero a stage's assist rule brings in this battle.
#include "copy/UI_Copy.h"

#include <algorithm>

#include "copy/PickRules.h"
#include "data/Game_Unpack.h"
#include "fight/FightNPC.h"
#include "fight/FightRandom.h"
#include "tool/Tool.h"

namespace {

// Visits the type 3 rules in wave order, then rule order. The rule is passed by reference, so fn
// can change the stored wave data.
template <class Fn>
void eachAssistRule(std::vector<CK_P_INFO>& waves, Fn fn) {
    for (CK_P_INFO& wave : waves) {
        for (CK_P_NPC& rule : wave.rules) {
            if (rule.type == 3) fn(rule);
        }
    }
}

} // namespace

// Keeps the first assist rule and sets npcid to -1 on later ones, which assignAssist then skips.
// If the assist does not come or no hero can be drawn, the first is switched off too and
// zhuZhanNPCId keeps its value.
void UI_Copy::initShenXianNPC() {
    CK_P_NPC* first = nullptr;
    eachAssistRule(ckpList, [&](CK_P_NPC& rule) {
        if (!first) {
            first = &rule;
        } else {
            rule.npcid = -1;  // one assist a stage
        }
    });
    if (!first) return;
    int hero = first->npcid;
    const USER_CK_INFO* record = Game_Unpack::getUserCKInfo(ckInfo->id);
    hero = PickRules::assistComes(first->em_interval, record, ckInfo->max_star, isHard) ? drawAssistHero(hero) : -1;
    if (hero < 1) {
        eachAssistRule(ckpList, [](CK_P_NPC& rule) { rule.npcid = -1; });
        return;
    }
    assignAssist(hero, false, 1);
    zhuZhanNPCId = hero;
}

// Appends a fresh assist rule to the first wave, picks a hero for the unset rules and hands the
// appended rule to setEnemyNPC at once.
void UI_Copy::addShenXianZhuZhan() {
    if (ckpList.empty()) return;
    CK_P_NPC rule = Game_Unpack::unpackZhuZhanNPC(getEnemyLevel());
    rule.zz_npcid = 0;
    rule.state = 0;
    rule.out_num = 0;
    rule.d_time = 0;
    // Must be 0: the search below and assignAssist with onlyUnset both pass over rules already
    // set.
    rule.zz_set = 0;
    // The first wave's rules may move: the bonus rule is kept by its place.
    std::vector<CK_P_NPC>& firstRules = ckpList.front().rules;
    // The place must be worked out before push_back, which can reallocate and leave bonusRule
    // dangling. With bonusRule at index 2, bonusAt is 2 and the pointer is taken again from there.
    // A bonus rule in another wave is unaffected.
    const bool bonusInFirst = bonusRule && bonusRule >= firstRules.data() && bonusRule < firstRules.data() + firstRules.size();
    const size_t bonusAt = bonusInFirst ? static_cast<size_t>(bonusRule - firstRules.data()) : 0;
    firstRules.push_back(rule);
    if (bonusInFirst) bonusRule = &firstRules[bonusAt];
    int hero = 0;
    bool found = false;
    for (CK_P_INFO& wave : ckpList) {
        for (CK_P_NPC& r : wave.rules) {
            if (found || r.type != 3 || r.zz_set != 0 || r.npcid == -1) continue;
            hero = r.npcid;
            found = true;
        }
    }
    if (!found) return;
    hero = drawAssistHero(hero);
    if (hero < 1) {
        eachAssistRule(ckpList, [](CK_P_NPC& r) { r.npcid = -1; });
        return;
    }
    assignAssist(hero, true, 2);
    setEnemyNPC(ckpList.front().rules.back());
}

// A positive id not on the field is returned as it is. A fielded hero, or 0, leads to a draw:
// first among heroes not owned, then among owned heroes not fielded. Returns 0 when both lists are
// empty; negative ids pass through, so callers test for less than 1.
int UI_Copy::drawAssistHero(int hero) const {
    auto fielded = [this](int id) {
        return std::any_of(myNPCList.begin(), myNPCList.end(),
                           [id](const engine::RefPtr<FightNPC>& u) { return u->npcInfo.id == id; });
    };
    if (hero > 0 && fielded(hero)) hero = 0;
    if (hero != 0) return hero;
    std::vector<int> unowned;
    for (const FIGHT_NPC_INFO& c : Game_Unpack::unpackFightNPCInfoList(1, maxProLvl)) {
        if (c.owned == 0) unowned.push_back(c.id);
    }
    if (!unowned.empty()) return unowned[FightRandom::draw(static_cast<int>(unowned.size()))];
    std::vector<int> resting;
    for (const FIGHT_NPC_INFO& own : myNPCInfoList) {
        if (!fielded(own.id)) resting.push_back(own.id);
    }
    if (!resting.empty()) return resting[FightRandom::draw(static_cast<int>(resting.size()))];
    return 0;
}

void UI_Copy::assignAssist(int hero, bool onlyUnset, int preloadValue) {
    std::vector<FIGHT_NPC_INFO> candidates = Game_Unpack::unpackFightNPCInfoList(1, maxProLvl);
    auto candidate = std::find_if(candidates.begin(), candidates.end(),
                                  [hero](const FIGHT_NPC_INFO& c) { return c.id == hero; });
    for (CK_P_INFO& wave : ckpList) {
        for (CK_P_NPC& rule : wave.rules) {
            // With onlyUnset, rules that already have their hero keep it.
            if (rule.type != 3 || rule.npcid == -1 || (onlyUnset && rule.zz_set != 0)) continue;
            rule.npcid = hero;
            rule.zz_npcid = hero;
            rule.zz_set = 1;
            if (candidate != candidates.end()) {
                // The call gets a copy, so effResMap itself stays unchanged.
                std::map<std::string, int> sounds = effResMap;
                Tool::initFightNPCResCache(&*candidate, armResMap, sounds, true, preloadValue, true, -1);
                addSysResCacheMark(Tool::getResNameWithLanguage("F_ZhuZhan_1"));
                rule.info = *candidate;
                // A hero not owned fights 15 levels above the enemy: enemy level 20 gives 35 in
                // all four levels. They are set before unpackFightNPCPro receives the info.
                if (rule.info.owned == 0) {
                    const int level = getEnemyLevel() + 15;
                    rule.info.hp_lvl = rule.info.atk_lvl = rule.info.def_lvl = rule.info.tx_lvl = level;
                }
                Game_Unpack::unpackFightNPCPro(rule.info, 0);
            }
            break;  // one rule a wave
        }
    }
}
