/*
 * Instantiates the shared fighter code for the endless battle and defines the steps where this
 * unit differs. The shared code calls these steps for kills, changes of form, boons and arriving
 * allies, and they reach the screen through fightField(), which may be null. doEditSite is a small
 * state machine, advanced one frame per call, that brings heroes to their sites.
 */
#include "endless/FightNPC_WJ.h"

#include "engine/Armature.h"
#include "engine/ArmatureAnimation.h"

#include "endless/EndlessField.h"
#include "endless/FightPieces_WJ.h"
#include "endless/UI_WJ_TopLayer.h"

#include "fight/FighterCore.ipp"
#include "fight/WaveFighter.ipp"

template class FighterCore<FightNPC_WJ>;
template class WaveFighter<FightNPC_WJ>;

FightNPC_WJ::~FightNPC_WJ() = default;

EndlessField* FightNPC_WJ::currentField() { return EndlessField::current(); }

void FightNPC_WJ::dropGoods() {
    // Only enemy-side deaths score; a fallen hero leaves the top bar alone.
    if (!FighterRules::onEnemySide(npcType)) return;
    EndlessField* field = fightField();
    UI_WJ_TopLayer* top = field ? field->getTopLayer() : nullptr;
    if (!top) return;
    top->updateFen(EndlessFighterRules::killScore(npcInfo.isBoss != 0, npcInfo.isElite != 0, dropMoney, dropMoneyRan));
}

FIGHT_NPC_INFO FightNPC_WJ::bianShenRecord(NPC_INFO* form) const {
    FIGHT_NPC_INFO record;
    record.npc = form;
    Game_Unpack::initFightNPCInfoPro(record);
    // A player's hero keeps its worn items and its id (its button follows
    // the form), as in the campaign.
    const bool hero = fightercore::isPlayersHero(npcType, npcInfo);
    if (hero) fightercore::carryOwnItems(npcInfo, record);
    // Items and levels go in before the unpack below, which works on the record as filled so far.
    // The id is set after it, so the hero's own id is the final one.
    record.hp_lvl = record.atk_lvl = record.def_lvl = record.tx_lvl = npcInfo.tx_lvl;
    Game_Unpack::unpackFightNPCPro(record, 0);
    if (hero) record.id = npcInfo.id;
    return record;
}

void FightNPC_WJ::applyBoon(int kind) {
    if (kind == 1) restoreFullHP();
    else nq = ATK_NPC_NQ_MAX_NUM;
}

void FightNPC_WJ::assistArrived() {
    if (EndlessField* field = fightField()) field->initPlayer();
}

bool FightNPC_WJ::dashTo(engine::Vec2 point, float dt) {
    // The same dash move is passed for both actions, so the hero dashes whichever one is chosen.
    choAction(point, FighterMove::kDash, FighterMove::kDash);
    return moveToTarget(point, point, dt);
}

int FightNPC_WJ::doEditSite(float dt) {
    if (npcType != FighterKind::kHero) return 1;
    switch (npcState) {
    case FighterState::kSeek: setNPCArmatureID(FighterMove::kIdle, 0); break;
    case FighterState::kGoHome:
    case FighterState::kToOrderedSite: {
        EndlessField* field = fightField();
        FightSite_WJ* site = field ? field->getFightSite(orderId) : nullptr;
        // Without a field or site the state stays as it is, so the next frame tries again.
        if (!site) break;
        if (dashTo(site->standPoint, dt)) {
            backHome(orderId);
            // Held by another: on to a free one.
            if (npcState == FighterState::kGoHome) orderId = homeSiteId;
        }
        break;
    }
    case FighterState::kWalkTo:
        if (dashTo(movePoint, dt)) {
            idleTime = 0;
            // From the walk-to point the hero goes on to the site in orderId, starting with the
            // next frame.
            npcState = FighterState::kGoHome;
        }
        break;
    default: break;
    }
    // The result is 1 on every path, so it does not tell whether the hero has arrived.
    return 1;
}
