#pragma once
// The campaign fighter's companion types and rules (see FighterTypes.h):
// what its core, effects and furniture are made of, without their headers.
#include "fight/CampaignFighterRules.h"
#include "fight/FighterTypes.h"

class FightNPC;
class CampaignField;
class Buff;
class LongRange;
class FightOnceDH;
class AtkCloud;
class FightSite;
class FightSXGoods;

template <>
struct FighterTypes<FightNPC> {
    using Field = CampaignField;
    using Buff = ::Buff;
    using LongRange = ::LongRange;
    using OnceDH = ::FightOnceDH;
    using Cloud = ::AtkCloud;
    using Site = ::FightSite;
    using Goods = ::FightSXGoods;
    using Rules = CampaignFighterRules;
};
