// Effective stats and the critical base of FighterCore. Included by the
// concrete fighter's .cpp.
#include "fight/FighterCore.h"
#include "fight/FighterRules.h"

namespace fightercore {

template <class F>
FighterRules::Rates ratesOf(const F& f) {
    FighterRules::Rates r;
    r.hpA = f.hpRateA; r.apA = f.apRateA; r.defA = f.defRateA; r.gsA = f.gsRateA; r.txA = f.txRateA;
    r.hpB = f.hpRateB; r.apB = f.apRateB; r.defB = f.defRateB; r.gsB = f.gsRateB; r.txB = f.txRateB;
    r.spB = f.spRateB;
    r.txHP = f.txHP; r.txAP = f.txAP; r.txDef = f.txDef; r.txGS = f.txGS;
    return r;
}

} // namespace fightercore

template <class Self>
int FighterCore<Self>::getHP() const { return npcInfo.hp; }

template <class Self>
int FighterCore<Self>::getMaxHP() const { return FighterRules::maxHP(npcInfo.hp_max, fightercore::ratesOf(*this)); }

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
    if (kind == 0 && npcInfo.atk) return npcInfo.atk->st;
    if (kind == 2 && npcInfo.bs) return npcInfo.bs->st;
    return -1;
}

template <class Self>
void FighterCore<Self>::initBJ() {
    const FIGHT_TX_INFO* tx = npcInfo.tx_info;
    const NPC_INFO* type = npcInfo.npc;
    bj = FighterRules::critBase(npcType, type ? type->rtype : -1, tx ? tx->c_time : 0, tx ? tx->eff : 0, tx != nullptr,
                                type ? type->atk_n : 0);
}
