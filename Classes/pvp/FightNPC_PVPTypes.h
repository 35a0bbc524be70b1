#pragma once
// The PVP fighter's companion types and rules (see fight/FighterTypes.h):
// what its core, effects and furniture are made of, without their headers.
// The PVP battle has no boons: it names no Goods.
#include "fight/FighterTypes.h"
#include "pvp/PvpFighterRules.h"

class FightNPC_PVP;
class PvpField;
class Buff_PVP;
class LongRange_PVP;
class FightOnceDH_PVP;
class AtkCloud_PVP;
class FightSite_PVP;

template <>
struct FighterTypes<FightNPC_PVP> {
    using Field = PvpField;
    using Buff = Buff_PVP;
    using LongRange = LongRange_PVP;
    using OnceDH = FightOnceDH_PVP;
    using Cloud = AtkCloud_PVP;
    using Site = FightSite_PVP;
    using Rules = PvpFighterRules;
};
