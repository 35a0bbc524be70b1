/*
 * Builds the cores of the PVP battle's effects and furniture for its fighter in one place. The
 * .ipp files bring the member bodies, and the fighter and field headers come first so that those
 * bodies meet complete types. Other sources see only the extern template declarations and rely on
 * these definitions when linking.
 */
#include "pvp/FightPieces_PVP.h"

#include "pvp/FightNPC_PVP.h"
#include "pvp/PvpField.h"
#include "fight/AtkCloudCore.ipp"
#include "fight/BuffCore.ipp"
#include "fight/FightBSCore.ipp"
#include "fight/FightLineCore.ipp"
#include "fight/FightOnceDHCore.ipp"
#include "fight/FightSiteCore.ipp"
#include "fight/FightTouchTSCore.ipp"
#include "fight/LongRangeCore.ipp"

template class BuffCore<Buff_PVP, FightNPC_PVP>;
template class LongRangeCore<LongRange_PVP, FightNPC_PVP>;
template class FightOnceDHCore<FightOnceDH_PVP, FightNPC_PVP>;
template class AtkCloudCore<AtkCloud_PVP, FightNPC_PVP>;
template class FightSiteCore<FightSite_PVP, FightNPC_PVP>;
template class FightBSCore<FightBS_PVP, FightNPC_PVP>;
template class FightLineCore<FightLine_PVP, FightNPC_PVP>;
template class FightTouchTSCore<FightTouchTS_PVP, FightNPC_PVP>;

Buff_PVP::~Buff_PVP() = default;

LongRange_PVP::~LongRange_PVP() = default;

FightOnceDH_PVP::~FightOnceDH_PVP() = default;

AtkCloud_PVP::~AtkCloud_PVP() = default;

FightSite_PVP::~FightSite_PVP() = default;

// This body runs before the core's destructor, so releaseHero still finds the core's members
// alive.
FightBS_PVP::~FightBS_PVP() {
    // A button that still holds its hero lets it go.
    releaseHero();
}

FightLine_PVP::~FightLine_PVP() = default;

FightTouchTS_PVP::~FightTouchTS_PVP() = default;
