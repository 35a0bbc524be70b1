#pragma once
// The endless fighter's companion types and rules (see FighterTypes.h):
// what its core, effects and furniture are made of, without their headers.
#include "endless/EndlessFighterRules.h"
#include "fight/FighterTypes.h"

class FightNPC_WJ;
class EndlessField;
class Buff_WJ;
class LongRange_WJ;
class FightOnceDH_WJ;
class AtkCloud_WJ;
class FightSite_WJ;
class FightSXGoods_WJ;

template <>
struct FighterTypes<FightNPC_WJ> {
    using Field = EndlessField;
    using Buff = ::Buff_WJ;
    using LongRange = ::LongRange_WJ;
    using OnceDH = ::FightOnceDH_WJ;
    using Cloud = ::AtkCloud_WJ;
    using Site = ::FightSite_WJ;
    using Goods = ::FightSXGoods_WJ;
    using Rules = EndlessFighterRules;
};
