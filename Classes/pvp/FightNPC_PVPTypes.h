#pragma once
// The PVP fighter's companion types and rules (see fight/FighterTypes.h):
// what its core, effects and furniture are made of, without their headers.
// The PVP battle has no boons, immortal or caves: it names the campaign's
// for them and never makes one.
#include "fight/FighterTypes.h"
#include "pvp/PvpFighterRules.h"

class FightNPC_PVP;
class PvpField;
class Buff_PVP;
class LongRange_PVP;
class FightOnceDH_PVP;
class AtkCloud_PVP;
class FightSite_PVP;
class FightDoor_PVP;
class FightSXGoods;
class FightSX;
class FightBS_PVP;

template <>
struct FighterTypes<FightNPC_PVP> {
    using Field = PvpField;
    using Buff = Buff_PVP;
    using LongRange = LongRange_PVP;
    using OnceDH = FightOnceDH_PVP;
    using Cloud = AtkCloud_PVP;
    using Site = FightSite_PVP;
    using Door = FightDoor_PVP;
    using Goods = FightSXGoods;
    using Immortal = FightSX;
    using PortraitButton = FightBS_PVP;
    using Rules = PvpFighterRules;
};
