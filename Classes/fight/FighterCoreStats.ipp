// Effective stats and the critical base of FighterCore. A part of FighterCore.ipp.
#include "fight/FighterCodes.h"
#include "fight/FighterCore.h"
#include "fight/FighterCoreDetail.h"
#include "fight/FighterRules.h"

template <class Self>
int FighterCore<Self>::getHP() const { return npcInfo.hp; }

template <class Self>
int FighterCore<Self>::getMaxHP() const { return Rules::maxHP(npcInfo.hp_max, fightercore::ratesOf(*this)); }

template <class Self>
int FighterCore<Self>::getAP() const { return FighterRules::attack(npcInfo.ap, fightercore::ratesOf(*this)); }

template <class Self>
int FighterCore<Self>::getDef() const { return FighterRules::defence(npcInfo.def, fightercore::ratesOf(*this)); }

template <class Self>
int FighterCore<Self>::getGS() const {
    return FighterRules::attackInterval(npcInfo.gs, fightercore::ratesOf(*this));
}

template <class Self>
float FighterCore<Self>::getTX() const {
    return FighterRules::effectStrength(npcInfo.tx, fightercore::ratesOf(*this));
}

template <class Self>
float FighterCore<Self>::getSP() const { return FighterRules::speed(npcInfo.sp, fightercore::ratesOf(*this)); }

template <class Self>
float FighterCore<Self>::getIgnoreDef() const { return ignoreDef; }

template <class Self>
int FighterCore<Self>::getWindowShock(int kind) const {
    if (kind == FighterSource::kAttack && npcInfo.atk) return npcInfo.atk->st;
    if (kind == FighterSource::kSkill && npcInfo.bs) return npcInfo.bs->st;
    return -1;
}

template <class Self>
void FighterCore<Self>::initBJ() {
    const FIGHT_TX_INFO* tx = npcInfo.tx_info;
    const NPC_INFO* type = npcInfo.npc;
    const float base = Rules::critBase(npcType, type ? type->rtype : -1);
    bj = FighterRules::critBase(base, tx ? tx->c_time : 0, tx ? tx->eff : 0, tx != nullptr, type ? type->atk_n : 0);
}
