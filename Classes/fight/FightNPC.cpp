/*
 * Supplies the campaign's own steps for a fighter whose general behaviour comes from the two
 * templates instantiated here. The steps act on the battle screen through campaignField(), which
 * can be null. A unit ordered onto a cave runs actOnCave, which walks it up through
 * initAtkDoorPoint and requests an attack through action; strikeStructure then passes the damage
 * to the cave named by orderId. The members defPointFx, atkPointFx and isAtkPoint carry the
 * approach from one call to the next.
 */
#include "fight/FightNPC.h"

#include <vector>

#include "engine/Armature.h"
#include "engine/ArmatureAnimation.h"

#include "fight/AtkCloud.h"
#include "fight/Buff.h"
#include "fight/CampaignField.h"
#include "fight/FightDoor.h"
#include "fight/FightOnceDH.h"
#include "fight/FightSXGoods.h"
#include "fight/FightSite.h"
#include "fight/LongRange.h"

#include "fight/FighterCore.ipp"
#include "fight/WaveFighter.ipp"

#include "fight/FightDamageRules.h"
#include "fight/FightLifeRules.h"
#include "fight/FightRandom.h"

template class FighterCore<FightNPC>;
template class WaveFighter<FightNPC>;

FightNPC::~FightNPC() = default;

CampaignField* FightNPC::currentField() { return CampaignField::current(); }

void FightNPC::dropGoods() {
    CampaignField* field = campaignField();
    if (!field || npcType != FighterKind::kEnemy || dropMoney <= 0 || dropMoneyRan <= 0) return;
    if (dropMoneyRan < FightRandom::draw(100) + 1) return;
    Tool::playSoundEffect("f_DropGoods");
    // The full sum is credited here, apart from the pictures, so the rest below ten that they
    // leave out is not lost to the player.
    field->updateMoney(dropMoney);
    const FightLifeRules::CoinSplit coins = FightLifeRules::splitCoins(dropMoney, fightercore::gameDraw());
    const struct {
        int count;
        int kind;
    } pictures[] = {{coins.fifties, 1}, {coins.twenties, 2}, {coins.tens, 8}};
    for (const auto& p : pictures) {
        for (int i = 0; i < p.count; ++i) field->addDropGoods(getPosition(), p.kind);
    }
}

FIGHT_NPC_INFO FightNPC::bianShenRecord(NPC_INFO* form) const {
    FIGHT_NPC_INFO record;
    record.npc = form;
    Game_Unpack::initFightNPCInfoPro(record);
    CampaignField* field = campaignField();
    if (fightercore::isPlayersHero(npcType, npcInfo)) {
        record.hp_lvl = npcInfo.hp_lvl;
        record.atk_lvl = npcInfo.atk_lvl;
        record.def_lvl = npcInfo.def_lvl;
        record.tx_lvl = npcInfo.tx_lvl;
        fightercore::carryOwnItems(npcInfo, record);
        // The levels and worn items must be in the record before this call for its values to be
        // computed from them. The level cap is passed for kHero on a field; otherwise the argument
        // is 0.
        Game_Unpack::unpackFightNPCPro(record, npcType == FighterKind::kHero && field ? field->getMaxProLvl() : 0);
        record.id = npcInfo.id;
    } else {
        // Without a field the form falls back to level 1.
        const int level = field ? field->getEnemyLevel() : 1;
        record.hp_lvl = record.atk_lvl = record.def_lvl = record.tx_lvl = level;
        Game_Unpack::unpackFightNPCPro(record, 0);
    }
    return record;
}

bool FightNPC::strikeStructure() {
    // False tells the caller that the strike was not meant for a cave.
    if (npcState != FighterState::kOnStructure) return false;
    const int damage = FightDamageRules::caveDamage(
        getAP(), fightercore::hasPassive(npcInfo, PassiveTrigger::kOnHit, PassiveEffect::kComboDamage), getTX(),
        comboIdx);
    if (CampaignField* field = campaignField()) field->atkDoor(orderId, damage);
    return true;
}

void FightNPC::bossDefeated() {
    CampaignField* field = campaignField();
    engine::Armature* bossArm = field ? field->getBossInArm() : nullptr;
    if (!bossArm) return;
    Tool::playSoundEffect("f_BossLose");
    bossArm->setVisible(true);
    bossArm->getAnimation()->playWithIndex(1);
}

bool FightNPC::cavesOpen() const {
    CampaignField* field = campaignField();
    return field && field->isBonusTimeOn();
}

bool FightNPC::actOnCave(float dt, int& action) {
    // This also returns when there is no field, which is why the field is used unchecked from here
    // on.
    if (!cavesOpen()) return true;
    CampaignField* field = campaignField();
    FightDoor* door = field->getFightDoor(orderId);
    if (door && door->hp >= 1) {
        const int r = initAtkDoorPoint(orderId, dt);
        if (r == 1) {
            // Standing on the attack point is not enough: the body must also overlap the cave, or
            // the unit leaves the state. With the overlap, action 1 is set and the false below
            // keeps the unit in the state.
            if (door->doorRect.intersectsRect(getBodyRaidRect())) action = 1;
            else return true;
        }
        // Result 2 stays in the state to walk on next time; 3 leaves it, as there is nothing to
        // reach.
        return r == 3;
    }
    // That cave is gone: the first standing one, or among several the last
    // one next to it.
    std::vector<int> standing;
    for (int lane = 0; lane < 3; ++lane) {
        FightDoor* d = field->getFightDoor(lane);
        if (d && d->hp > 0) standing.push_back(lane);
    }
    if (standing.empty()) return true;
    int pick = standing.front();
    if (standing.size() > 1) {
        for (int lane : standing) {
            // The loop does not stop at a match, so the higher lane wins: with cave 1 gone and 0
            // and 2 standing, the pick is 2.
            if (lane == orderId - 1 || lane == orderId + 1) pick = lane;
        }
    }
    orderId = pick;
    // The attack point held belongs to the old cave; without releasing it the unit would count as
    // already in place at the new one.
    releaseAtkPoint();
    return false;
}

int FightNPC::initAtkDoorPoint(int lane, float& dt) {
    CampaignField* field = campaignField();
    FightDoor* door = field ? field->getFightDoor(lane) : nullptr;
    if (!door) return 3;
    if (isAtkPoint) return 1;
    // defPointFx is the point being walked to, -1 when none is chosen yet.
    if (defPointFx == -1) {
        defPointFx = door->getDefPointIdx(this, -1);
        if (defPointFx == -1) return 3;
    }
    if (checkCanMove()) {
        const engine::Vec2 point = door->getDefPoint(getBodyRaidRect(), defPointFx);
        choAction(point, FighterMove::kWalk, FighterMove::kDash);
        // The facing target is at the window's right edge, level with the cave's middle, so the
        // unit looks toward the cave.
        const engine::Vec2 face(field->getWinSize().width, door->doorRect.getMidY());
        if (moveToTarget(point, face, dt)) {
            // The choice is made again on arrival, since it may have changed during the walk. The
            // same answer turns the target into the held attack point; another one becomes the new
            // target, and the walk goes on at the next call.
            const int again = door->getDefPointIdx(this, defPointFx);
            if (again == defPointFx) {
                isAtkPoint = true;
                atkPointFx = defPointFx;
                defPointFx = -1;
                setNPCArmatureID(FighterMove::kIdle, 0);
            } else {
                defPointFx = again;
            }
        }
    }
    return 2;
}

// A kind not listed here changes nothing.
void FightNPC::applyBoon(int kind) {
    if (kind == 1) {
        restoreFullHP();
    } else if (kind == 2) {
        nq = ATK_NPC_NQ_MAX_NUM;
    } else if (kind == 4) {
        if (CampaignField* field = campaignField()) field->updateGold(5);
    }
}

void FightNPC::assistArrived() {
    if (CampaignField* field = campaignField()) field->initPlayer(this);
}
