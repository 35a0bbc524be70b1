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
class FightDoor;
class FightSXGoods;
class FightSX;
class FightBS;

template <>
struct FighterTypes<FightNPC> {
    using Field = CampaignField;
    using Buff = ::Buff;
    using LongRange = ::LongRange;
    using OnceDH = ::FightOnceDH;
    using Cloud = ::AtkCloud;
    using Site = ::FightSite;
    using Door = ::FightDoor;
    using Goods = ::FightSXGoods;
    using Immortal = ::FightSX;
    using PortraitButton = ::FightBS;
    using Rules = CampaignFighterRules;
};
