#include "fight/FightNPC.h"

#include "fight/AtkCloud.h"
#include "fight/Buff.h"
#include "fight/CampaignField.h"
#include "fight/FightOnceDH.h"
#include "fight/LongRange.h"

#include "fight/FighterCoreCreate.ipp"
#include "fight/FighterCoreMotion.ipp"
#include "fight/FighterCoreMove.ipp"
#include "fight/FighterCoreSites.ipp"
#include "fight/FighterCoreStats.ipp"
#include "fight/FighterCoreTarget.ipp"
#include "fight/FighterCoreAttack.ipp"
#include "fight/FighterCoreDamage.ipp"
#include "fight/FighterCoreDeath.ipp"
#include "fight/FighterCoreSkill.ipp"
#include "fight/FighterCoreAct.ipp"

#include "fight/FightLifeRules.h"
#include "fight/FightRandom.h"

template class FighterCore<FightNPC>;

FightNPC::~FightNPC() = default;

CampaignField* FightNPC::currentField() { return CampaignField::current(); }

void FightNPC::dropGoods() {
    CampaignField* field = fightField();
    if (!field || npcType != 0 || dropMoney <= 0 || dropMoneyRan <= 0) return;
    if (dropMoneyRan < FightRandom::draw(100) + 1) return;
    Tool::playSoundEffect("f_DropGoods");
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
    CampaignField* field = fightField();
    const bool hero = !FighterRules::onEnemySide(npcType) && npcInfo.npc && npcInfo.npc->camp == 1;
    if (hero) {
        record.hp_lvl = npcInfo.hp_lvl;
        record.atk_lvl = npcInfo.atk_lvl;
        record.def_lvl = npcInfo.def_lvl;
        record.tx_lvl = npcInfo.tx_lvl;
        record.atk_arm = npcInfo.atk_arm;
        record.def_arm = npcInfo.def_arm;
        record.jz_arm = npcInfo.jz_arm;
        record.xf_arm = npcInfo.xf_arm;
        record.hs_arm = npcInfo.hs_arm;
        record.owned = npcInfo.owned;
        Game_Unpack::unpackFightNPCPro(record, npcType == 1 && field ? field->getMaxProLvl() : 0);
        record.id = npcInfo.id;
    } else {
        const int level = field ? field->getEnemyLevel() : 1;
        record.hp_lvl = record.atk_lvl = record.def_lvl = record.tx_lvl = level;
        Game_Unpack::unpackFightNPCPro(record, 0);
    }
    return record;
}
