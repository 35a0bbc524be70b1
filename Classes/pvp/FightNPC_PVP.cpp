/*
 * Decides what a PVP fighter does in one frame and supplies the steps in which it differs from the
 * shared core. decide branches by kind and then by npcState; its helpers fill in action for the
 * caller and change npcState and targetNPC on the way. A helper's true ends the decision at once,
 * while false lets decide go on to face the gate and clear isAtkBreak. A seeking fighter looks for
 * contact first and turns to the gate or the walk last.
 */
#include "pvp/FightNPC_PVP.h"

#include "data/Game_Unpack.h"
#include "fight/FightDamageRules.h"
#include "fight/FighterCodes.h"
#include "pvp/FightDoor_PVP.h"
#include "pvp/FightPieces_PVP.h"
#include "pvp/PvpField.h"

#include "fight/FighterCore.ipp"

// The header's extern template leaves the core's members to this line, which needs the bodies from
// the .ipp and the complete piece types included above.
template class FighterCore<FightNPC_PVP>;

FightNPC_PVP::~FightNPC_PVP() = default;

PvpField* FightNPC_PVP::currentField() { return PvpField::current(); }

// ---- the core's steps

bool FightNPC_PVP::decide(float dt, int ms, bool due, int& action) {
    bool done = false;
    switch (npcType) {
    case FighterKind::kEnemy: done = actSide(dt, ms, due, action, true); break;
    case FighterKind::kHero: done = actSide(dt, ms, due, action, false); break;
    case FighterKind::kPet: done = actReplacement(dt, due, action); break;
    default: break;
    }
    if (done) return true;
    if (action != 0 && npcState == FighterState::kOnStructure) {
        if (FightDoor_PVP* gate = getCanAtkDoor()) checkChangeDirection(gate->getPosition());
    }
    // A fresh order counts for one free frame only.
    isAtkBreak = false;
    return false;
}

// True means the strike belonged to the gate state, even when no gate was found; atkDoor's own
// result is not passed on.
bool FightNPC_PVP::strikeStructure() {
    if (npcState != FighterState::kOnStructure) return false;
    if (FightDoor_PVP* gate = getCanAtkDoor()) {
        const bool comboPassive = npcInfo.tx_info && npcInfo.tx_info->c_time == PassiveTrigger::kOnHit &&
                                  npcInfo.tx_info->eff == PassiveEffect::kComboDamage;
        gate->atkDoor(FightDamageRules::caveDamage(getAP(), comboPassive, getTX(), comboIdx));
    }
    return true;
}

// The levels are copied between the two calls, so the unpacking works with this fighter's levels
// and not with those initFightNPCInfoPro left.
FIGHT_NPC_INFO FightNPC_PVP::bianShenRecord(NPC_INFO* form) const {
    FIGHT_NPC_INFO record;
    record.npc = form;
    Game_Unpack::initFightNPCInfoPro(record);
    record.hp_lvl = npcInfo.hp_lvl;
    record.atk_lvl = npcInfo.atk_lvl;
    record.def_lvl = npcInfo.def_lvl;
    record.tx_lvl = npcInfo.tx_lvl;
    Game_Unpack::unpackFightNPCPro(record, 0);
    return record;
}

// ---- the decisions

bool FightNPC_PVP::actSide(float dt, int ms, bool due, int& action, bool opponent) {
    // Only the opponent's side casts here. The rage is emptied before the skill starts, and action
    // stays untouched for the frame.
    if (opponent && checkFightNPCCanBS()) {
        nq = 0;
        fireSkill();
        return false;
    }
    const int rtype = npcInfo.npc ? npcInfo.npc->rtype : 0;
    bool lost = false;
    switch (npcState) {
    case FighterState::kSeek: return seek(dt, action, true);
    case FighterState::kEngage:
        if (!checkLive(targetNPC.get())) {
            lost = true;
        } else if (rtype == 0) {
            // A type with rtype 0, or a missing type record, fights hand to hand. Only Failed
            // gives the target up; any other result but Act keeps it for the next frame.
            const Approach a = meleeApproach(dt);
            if (a == Approach::Act) action = 1;
            lost = a == Approach::Failed;
        } else if (engageFromAfar(due, action, opponent, lost)) {
            return true;
        }
        break;
    case FighterState::kWait:
        // Only the opponent's units wait. Time adds up until 500 ms and then the target is
        // dropped: from 0, frames of 16 ms reach 496 after 31 and drop it on the 32nd at 512.
        if (!opponent) return false;
        if (FightNPC_PVP* contact = getActRaidTarget()) {
            idleTime = 0;
            return switchToContact(contact);
        }
        setNPCArmatureID(FighterMove::kIdle, 0);
        idleTime += ms;
        if (idleTime >= 500) {
            idleTime = 0;
            dropTarget();
        }
        return false;
    case FighterState::kOnStructure: return hitGate(action);
    case FighterState::kContact: {
        FightNPC_PVP* t = targetNPC.get();
        // An opponent's unit also gives up a living target that fails checkMAtk; a player's unit
        // keeps it and tries to approach.
        if (!checkLive(t) || (opponent && !checkMAtk(t))) {
            lost = true;
            break;
        }
        if (opponent) checkAtkWoundedToChange(due);
        const Approach a = meleeApproach(dt);
        if (a == Approach::Act) action = 1;
        lost = a == Approach::Failed;
        break;
    }
    default: return false;
    }
    if (!lost) return false;
    loseTarget();
    // The player's units end the frame on a lost target.
    return !opponent;
}

bool FightNPC_PVP::actReplacement(float dt, bool, int& action) {
    switch (npcState) {
    case FighterState::kSeek:
        // The result is stored even when it is null, so an old target does not survive a search
        // that finds nothing.
        targetNPC = getActRaidTarget();
        if (targetNPC) {
            npcState = FighterState::kEngage;
            return true;
        }
        advance(dt, true);
        return false;
    case FighterState::kEngage: {
        FightNPC_PVP* t = targetNPC.get();
        bool lost = !checkLive(t);
        if (!lost) {
            if (checkMAtk(t) && checkLKAtk(t)) {
                action = 1;
            } else {
                float step = dt;
                // Result 1 strikes if checkMAtk agrees; 1 without it, or 3, loses the target.
                // Other results keep it and leave action alone.
                const int r = initAtkPoint(t, step);
                if (r == 1 && checkMAtk(t)) action = 1;
                else lost = r == 1 || r == 3;
            }
        }
        if (!lost) return false;
        loseTarget();
        return true;
    }
    case FighterState::kOnStructure: return hitGate(action);
    default: return false;
    }
}

bool FightNPC_PVP::seek(float dt, int& action, bool mayWalk) {
    if (FightNPC_PVP* contact = getActRaidTarget()) return switchToContact(contact);
    // A charge unit never reaches the walk below: it asks for action 2 until its cloud shows, then
    // waits for its body to touch the gate.
    if (isChargeUnit()) {
        if (!isCloudShow) action = 2;
        else if (checkCanAtkDoor()) npcState = FighterState::kOnStructure;
        return false;
    }
    if (FightNPC_PVP* t = getRaidTarget()) {
        releaseAtkPoint();
        targetNPC = t;
        npcState = FighterState::kEngage;
        return true;
    }
    advance(dt, mayWalk);
    return false;
}

bool FightNPC_PVP::engageFromAfar(bool due, int& action, bool opponent, bool& lost) {
    if (FightNPC_PVP* contact = getActRaidTarget()) {
        targetNPC = contact;
        releaseAtkPoint();
        npcState = FighterState::kContact;
        return true;
    }
    // When due is set, even a target still in reach is chosen anew by getRaidTarget below.
    if (checkInRaid(targetNPC.get()) && !due) {
        action = 2;
        return false;
    }
    if (FightNPC_PVP* t = getRaidTarget()) {
        targetNPC = t;
        action = 2;
        return false;
    }
    // With nobody in reach the player's unit reports a loss, but the opponent's keeps its target
    // and goes into the 500 ms wait.
    if (!opponent) {
        lost = true;
        return false;
    }
    npcState = FighterState::kWait;
    return true;
}

bool FightNPC_PVP::hitGate(int& action) {
    if (FightNPC_PVP* contact = getActRaidTarget()) return switchToContact(contact);
    if (FightNPC_PVP* t = getRaidTarget()) {
        releaseAtkPoint();
        targetNPC = t;
        npcState = FighterState::kEngage;
        return true;
    }
    // Nobody is left to fight, so the strike is ordered; strikeStructure sends it to the gate
    // because the state is unchanged.
    action = 1;
    return false;
}

void FightNPC_PVP::advance(float dt, bool mayWalk) {
    // The gate is tested before the walk, so a fighter that touches it stops there.
    if (checkCanAtkDoor()) npcState = FighterState::kOnStructure;
    else if (mayWalk && checkNPCNedMove()) walkForward(dt);
    else setNPCArmatureID(FighterMove::kIdle, 0);
}

void FightNPC_PVP::walkForward(float dt) {
    if (!checkCanMove()) return;
    setNPCArmatureID(FighterMove::kWalk, 0);
    // The goal is just one frame's step ahead and is worked out anew each time. With speed 60 and
    // dt 0.05 the step is 3, so kind 0 goes from x 400 to 397 and other kinds to 403.
    const float step = getSP() * dt;
    const engine::Vec2 to = getPosition() + engine::Vec2(npcType == FighterKind::kEnemy ? -step : step, 0.0f);
    moveToTarget(to, to, dt);
}

void FightNPC_PVP::loseTarget() {
    if (!continueAtkNPC()) dropTarget();
}

// ---- the PVP battle's own steps

bool FightNPC_PVP::doEditSite(float dt) {
    if (npcType != FighterKind::kHero) return true;
    switch (npcState) {
    case FighterState::kSeek: setNPCArmatureID(FighterMove::kIdle, 0); break;
    case FighterState::kGoHome:
    case FighterState::kToOrderedSite: {
        // The home site is looked up on every frame, so a changed homeSiteId redirects the walk
        // midway. Without a field or site the hero stays put.
        PvpField* field = fightField();
        FightSite_PVP* home = field ? field->getFightSite(homeSiteId) : nullptr;
        if (!home) break;
        choAction(home->standPoint, FighterMove::kDash, FighterMove::kDash);
        if (moveToTarget(home->standPoint, home->standPoint, dt)) backHome(homeSiteId);
        break;
    }
    case FighterState::kWalkTo:
        choAction(movePoint, FighterMove::kDash, FighterMove::kDash);
        if (moveToTarget(movePoint, movePoint, dt)) {
            // The ordered point is only a stopover: on arrival the hero turns back to its home
            // site on the next call.
            idleTime = 0;
            npcState = FighterState::kGoHome;
        }
        break;
    default: break;
    }
    return true;
}

bool FightNPC_PVP::checkNPCNedMove() const {
    const NPC_INFO* type = npcInfo.npc;
    if (!type || type->rtype != 2 || (type->atype != 0 && type->atype != 1)) return true;
    for (const auto& u : getTargetArray(true)) {
        // The fighter skips itself, since it could otherwise count as a friend in reach and never
        // walk again.
        if (u.get() == this || !u->isInFight || u->dealState != FighterLife::kAlive) continue;
        if (checkInRaid(u.get())) return false;
    }
    return true;
}

FightDoor_PVP* FightNPC_PVP::getCanAtkDoor() const {
    PvpField* field = fightField();
    // Kind 0 passes true, side 1, for the player's gate; the other kinds pass false, side 0. The
    // result is null without a field.
    return field ? field->getDoor(npcType == FighterKind::kEnemy) : nullptr;
}

bool FightNPC_PVP::checkCanAtkDoor() const {
    const FightDoor_PVP* gate = getCanAtkDoor();
    return gate && getBodyRaidRect().intersectsRect(gate->hitRect);
}

void FightNPC_PVP::setNPCArmSpeedScale(float pct) {
    // The attack speed builds on the already truncated armSpeed, so the order matters: 150.7 gives
    // 150, and at a rate of 1.25 the product 187.5 becomes 187.
    armSpeed = static_cast<int>(pct);
    atkArmSpeed = static_cast<int>(static_cast<float>(armSpeed) * npcInfo.arm_speed_rate);
}
