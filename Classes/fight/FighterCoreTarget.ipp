// Targets, reach and attack points of FighterCore: whom a fighter fights
// and where it stands while it does. A part of FighterCore.ipp.
#include <iterator>

#include "data/GameGlobal.h"
#include "fight/FightDoorRules.h"
#include "fight/FightTargetRules.h"
#include "fight/FighterCodes.h"
#include "fight/FighterCore.h"
#include "fight/FighterCoreDetail.h"
#include "fight/FighterRules.h"
#include "tool/Tool.h"


template <class Self>
bool FighterCore<Self>::checkMAtk(Self* unit) const {
    return unit && unit->npcType != npcType && getBodyRaidRect().intersectsRect(unit->getBodyRaidRect());
}

template <class Self>
FightUnitIndex<Self>* FighterCore<Self>::indexOf(const Units& list) const {
    if (!field_) return nullptr;
    FightUnitIndex<Self>& index = field_->unitIndexOf(list);
    return index.sync(list) ? &index : nullptr;
}

template <class Self>
template <class Visit>
void FighterCore<Self>::visitNear(const Units& list, const engine::Rect& area, Visit visit) const {
    if (FightUnitIndex<Self>* index = indexOf(list)) {
        index->near(area, visit);
        return;
    }
    for (size_t place = 0; place < list.size(); ++place) {
        Self* u = list[place].get();
        visit(u, place, u->getBodyRaidRect());
    }
}

// The first opponent of the list whose body this body touches, other
// fighters before captives; asked of the units near this body only.
template <class Self>
Self* FighterCore<Self>::getActRaidTarget() {
    if (!isInFight || !npcInfo.raid) return nullptr;
    const Units& opponents = getTargetArray(false);
    const engine::Rect body = getBodyRaidRect();
    Self* found = nullptr;
    size_t foundRank = 0;
    visitNear(opponents, body, [&](Self* v, size_t place, const engine::Rect& vBody) {
        // Captives rank after every other fighter: one placed after the one
        // found cannot come before it.
        if (found && place >= foundRank) return;
        if (!body.intersectsRect(vBody) || !fightercore::standsInField(v) || v->npcType == npcType) return;
        const size_t rank = (v->npcType == FighterKind::kCaptive ? opponents.size() : 0) + place;
        if (!found || rank < foundRank) {
            found = v;
            foundRank = rank;
        }
    });
    return found;
}

template <class Self>
Self* FighterCore<Self>::getFriendRaidTarget(engine::Vec2 p, const Units& units) {
    Self* best = nullptr;
    float bestDistance = 0.0f;
    for (const auto& u : units) {
        if (!fightercore::standsInField(u.get())) continue;
        const float d = Tool::getToPointDistance(p, u->getPosition());
        if (!best || d < bestDistance) {
            best = u.get();
            bestDistance = d;
        }
    }
    return best;
}

template <class Self>
typename FighterCore<Self>::Reach FighterCore<Self>::reachNow() const {
    Reach r;
    const FIGHT_RAID_INFO& raid = *npcInfo.raid;
    r.byRect = raid.raid_t == 2 || raid.raid_t == 3;
    if (r.byRect) {
        r.area = getRaidRect(raid.raid_t);
    } else {
        r.centre = engine::Vec2(getPositionX(), getPositionY() + raid.raid_posy);
        r.radius = raid.raid_w / 2;
    }
    return r;
}

template <class Self>
bool FighterCore<Self>::reaches(const Reach& r, Self* unit) {
    return r.byRect ? r.area.intersectsRect(unit->getBodyRaidRect())
                    : isArcRectCollides(r.centre, r.radius, unit->getBodyRaidRect());
}

template <class Self>
bool FighterCore<Self>::checkInRaid(Self* unit) const {
    if (!unit || !npcInfo.raid) return false;
    return reaches(reachNow(), unit);
}

template <class Self>
Self* FighterCore<Self>::getRaidTarget() {
    if (!isInFight || !npcInfo.raid || npcInfo.raid->raid_t == 0 || !npcInfo.npc) return nullptr;
    const Units& opponents = getTargetArray(false);
    const Units& allies = getTargetArray(true);
    // Where this fighter reaches, taken once for the whole search.
    const Reach reach = reachNow();
    auto inReach = [&reach](Self* u) { return fightercore::standsInField(u) && reaches(reach, u); };
    const int rtype = npcInfo.npc->rtype;
    if (rtype == 0 || rtype == 1) {
        // Of the opponents in reach: the nearest (the first of equals in the
        // list), or the first of the list; asked of the units near the reach.
        Self* best = nullptr;
        float bestDistance = 0.0f;
        size_t bestPlace = 0;
        visitNear(opponents, reach.bounds(), [&](Self* u, size_t place, const engine::Rect&) {
            if (!inReach(u)) return;
            const float d = rtype == 0 ? Tool::getToPointDistance(getPosition(), u->getPosition()) : 0.0f;
            if (!best || d < bestDistance || (d == bestDistance && place < bestPlace)) {
                best = u;
                bestDistance = d;
                bestPlace = place;
            }
        });
        return best;
    }
    if (rtype != 2 || !npcInfo.atk) return nullptr;

    const int atype = npcInfo.npc->atype;
    const int fzEff = npcInfo.atk->fz_eff;
    // Candidates in two passes (melee first unless told otherwise) or one.
    auto pick = [&](const Units& units, bool twoPasses, bool meleeFirst, auto keep) {
        Self* best = nullptr;
        float ratio = 0.0f;
        if (!twoPasses) return fightercore::lowestRatio(units, keep, best, ratio);
        for (bool melee : {meleeFirst, !meleeFirst}) {
            best = fightercore::lowestRatio(
                units, [&](Self* u) { return (fightercore::rtypeOf(u->npcInfo) == 0) == melee && keep(u); }, best,
                ratio);
        }
        return best;
    };
    auto alive = [&reach](Self* u) {
        return u->isInFight && u->dealState == FighterLife::kAlive && reaches(reach, u);
    };
    auto wounded = [&](Self* u) { return alive(u) && u->getHP() < u->getMaxHP(); };
    switch (atype) {
    case 0:
        if (fzEff == OneShotKind::kHeal) return pick(allies, true, true, wounded);
        if (fzEff == OneShotKind::kHealAll) return pick(allies, false, true, wounded);
        if (fzEff == OneShotKind::kRage) {
            Self* best = nullptr;
            int bestRage = -1;
            for (bool melee : {true, false}) {
                for (const auto& u : allies) {
                    if ((fightercore::rtypeOf(u->npcInfo) == 0) != melee) continue;
                    if (!alive(u.get()) || u->nq >= ATK_NPC_NQ_MAX_NUM) continue;
                    if (u->nq > bestRage) {
                        best = u.get();
                        bestRage = u->nq;
                    }
                }
            }
            return best;
        }
        return nullptr;
    case 1:
    case 2: {
        auto unbuffed = [&](Self* u) {
            if (!alive(u)) return false;
            for (const auto& b : u->buffList) {
                if (b->buffType == fzEff) return false;
            }
            return true;
        };
        return atype == 1 ? pick(allies, true, true, unbuffed) : pick(opponents, true, false, unbuffed);
    }
    case 3:
        return fzEff == OneShotKind::kDamage ? pick(opponents, false, true, alive) : nullptr;
    case 4: {
        Self* ally = fzEff == OneShotKind::kHeal ? pick(allies, true, true, wounded) : nullptr;
        if (ally && FightTargetRules::hpRatio(ally->getHP(), ally->getMaxHP()) <= 0.6f) return ally;
        const FIGHT_TX_INFO* tx = npcInfo.tx_info;
        if (!tx) return nullptr;
        if (tx->eff == PassiveEffect::kOneShotDamage) {
            if (Self* enemy = pick(opponents, false, true, alive)) return enemy;
            return ally;
        }
        return nullptr;
    }
    default: return nullptr;
    }
}

template <class Self>
void FighterCore<Self>::checkAtkWoundedToChange(bool due) {
    if (!due || !targetNPC || targetNPC->npcType != FighterKind::kCaptive) return;
    for (const auto& u : getTargetArray(false)) {
        if (u->npcType == FighterKind::kCaptive || u.get() == targetNPC.get()) continue;
        if (fightercore::standsInField(u.get()) && checkMAtk(u.get())) {
            targetNPC = u;
            return;
        }
    }
}

template <class Self>
bool FighterCore<Self>::checkLKAtk(Self* unit) {
    if (!unit || (unit->armatureID != FighterMove::kWalk && unit->armatureID != FighterMove::kDash)) return false;
    if (unit->targetNPC.get() == &self()) {
        isAtkPoint = true;
    } else {
        isAtkPoint = false;
        atkPointFx = defPointFx = -1;
    }
    return true;
}

template <class Self>
int FighterCore<Self>::getFzFx(int id) {
    return FightTargetRules::opposite(id);
}

template <class Self>
engine::Vec2 FighterCore<Self>::getDefPoint(const engine::Rect& attackerBody, int id) const {
    const FIGHT_RAID_INFO& raid = fightercore::raidOf(npcInfo);
    return FightTargetRules::attackPoint(getPosition(), raid.b_raid_w, raid.b_raid_h, attackerBody.size.width,
                                         attackerBody.size.height, id);
}

template <class Self>
std::vector<int> FighterCore<Self>::getShortestFX(Self* asking, const std::vector<int>& ids) const {
    const engine::Rect body = asking->getBodyRaidRect();
    std::vector<float> distances;
    distances.reserve(ids.size());
    for (int id : ids) distances.push_back(Tool::getToPointDistance(asking->getPosition(), getDefPoint(body, id)));
    return FightDoorRules::byDistance(ids, distances);
}

template <class Self>
int FighterCore<Self>::getDefPointIdx(Self* asking, int current) {
    // A defender that hits a structure from its point offers only the
    // points on its front.
    const bool caveHit = npcState == FighterState::kOnStructure && isAtkPoint;
    const std::vector<int> offered =
        caveHit ? std::vector<int>(std::begin(Rules::kFrontAttackPoints), std::end(Rules::kFrontAttackPoints))
                : std::vector<int>(std::begin(Rules::kAttackPoints), std::end(Rules::kAttackPoints));
    const std::vector<int> near = getShortestFX(asking, offered);
    if (current == -1) return near.front();
    int held = 0;
    for (const auto& u : getTargetArray(false)) {
        if (u.get() == asking || u->targetNPC.get() != &self() || u->dealState != FighterLife::kAlive) continue;
        const int point = u->isAtkPoint ? u->atkPointFx : u->defPointFx;
        held |= FightTargetRules::pointBit(point);
    }
    // The side where this fighter's own opponent stands stays free for it.
    int own = -1;
    if (checkLive(targetNPC.get())) {
        own = getFzFx(atkPointFx);
        if (own != -1 && !(held & FightTargetRules::pointBit(own)) && targetNPC.get() != asking &&
            targetNPC->npcType != FighterKind::kCaptive)
            held |= FightTargetRules::pointBit(own);
    }
    std::vector<int> prefs;
    if (!caveHit && targetNPC.get() == asking && own != -1) prefs.push_back(own);
    prefs.push_back(current);
    prefs.insert(prefs.end(), near.begin(), near.end());
    return FightTargetRules::freePoint(prefs, held, asking->getPositionX() <= getPositionX() || caveHit);
}

template <class Self>
int FighterCore<Self>::initAtkPoint(Self* target, float& dt) {
    if (isAtkPoint) return 1;
    if (!target) return 3;
    if (defPointFx == -1) {
        defPointFx = target->getDefPointIdx(&self(), -1);
        if (defPointFx == -1) return 3;
    }
    if (checkCanMove()) {
        if (Rules::kApproachDashesWhenFar) choAction(target->getPosition(), FighterMove::kWalk, FighterMove::kDash);
        else setNPCArmatureID(FighterMove::kWalk, 0);
        const engine::Vec2 point = target->getDefPoint(getBodyRaidRect(), defPointFx);
        if (moveToTarget(point, target->getPosition(), dt)) {
            const int again = target->getDefPointIdx(&self(), defPointFx);
            if (again == defPointFx) {
                isAtkPoint = true;
                atkPointFx = defPointFx;
                defPointFx = -1;
                setNPCArmatureID(FighterMove::kIdle, 0);
                // The pair faces each other from opposite points.
                if (checkLive(target) && target->targetNPC.get() == &self() && target->isAtkPoint)
                    target->atkPointFx = getFzFx(atkPointFx);
            } else {
                setNPCArmatureID(FighterMove::kWalk, 0);
                defPointFx = again;
            }
        }
    }
    return 2;
}

template <class Self>
bool FighterCore<Self>::checkContinueAtkNPC(Self* unit) {
    if (!unit || unit->targetNPC.get() != &self() || unit->npcType == FighterKind::kCaptive) return false;
    if (!fightercore::standsInField(unit) || !checkMAtk(unit)) return false;
    const int point = unit->isAtkPoint ? unit->atkPointFx : unit->defPointFx;
    const int facing = getFzFx(point);
    if (facing == -1) return false;
    targetNPC = unit;
    atkPointFx = facing;
    return true;
}

template <class Self>
bool FighterCore<Self>::continueAtkNPC() {
    if (!isAtkPoint) return false;
    const Units opponents = getTargetArray(false);
    for (bool onPoint : {true, false}) {
        for (const auto& u : opponents) {
            if (u->isAtkPoint != onPoint) continue;
            if (checkContinueAtkNPC(u.get())) return true;
        }
    }
    return false;
}

template <class Self>
void FighterCore<Self>::releaseAtkPoint() {
    isAtkPoint = false;
    atkPointFx = defPointFx = -1;
    for (const auto& u : getTargetArray(false)) {
        if (u->targetNPC.get() != &self()) continue;
        u->isAtkPoint = false;
        u->atkPointFx = u->defPointFx = -1;
    }
}
