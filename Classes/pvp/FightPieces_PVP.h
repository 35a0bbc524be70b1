#pragma once
// The PVP battle's effects (buff, shot, one-shot effect, attack cloud) and
// furniture (site, skill button, drag line, selection mark; the gate is
// FightDoor_PVP): each a thin class over its core in fight/ with the PVP
// fighter. The cores' members are instantiated for them in
// FightPieces_PVP.cpp.
#include "fight/AtkCloudCore.h"
#include "fight/BuffCore.h"
#include "fight/FightBSCore.h"
#include "fight/FightLineCore.h"
#include "fight/FightOnceDHCore.h"
#include "fight/FightSiteCore.h"
#include "fight/FightTouchTSCore.h"
#include "fight/LongRangeCore.h"

namespace engine {
class FactoryAccess;
}

class FightNPC_PVP;

// A buff of the PVP battle (types 101 to 114; kind 115 does nothing there).
class Buff_PVP : public BuffCore<Buff_PVP, FightNPC_PVP> {
public:
    ~Buff_PVP() override;

private:
    friend class engine::FactoryAccess;
    Buff_PVP() = default;
};

extern template class BuffCore<Buff_PVP, FightNPC_PVP>;

// A ranged shot of the PVP battle: single, splash or piercing; it ends 20 pt
// outside the screen's visible rectangle.
class LongRange_PVP : public LongRangeCore<LongRange_PVP, FightNPC_PVP> {
public:
    ~LongRange_PVP() override;

private:
    friend class engine::FactoryAccess;
    LongRange_PVP() = default;
};

extern template class LongRangeCore<LongRange_PVP, FightNPC_PVP>;

// A one-shot effect of the PVP battle: one heal, rage gift or damage.
class FightOnceDH_PVP : public FightOnceDHCore<FightOnceDH_PVP, FightNPC_PVP> {
public:
    ~FightOnceDH_PVP() override;

private:
    friend class engine::FactoryAccess;
    FightOnceDH_PVP() = default;
};

extern template class FightOnceDHCore<FightOnceDH_PVP, FightNPC_PVP>;

// The attack cloud of a PVP cloud unit.
class AtkCloud_PVP : public AtkCloudCore<AtkCloud_PVP, FightNPC_PVP> {
public:
    ~AtkCloud_PVP() override;

private:
    friend class engine::FactoryAccess;
    AtkCloud_PVP() = default;
};

extern template class AtkCloudCore<AtkCloud_PVP, FightNPC_PVP>;

// One cell of the PVP battle's 3 x 6 grid: the player's sites 0-8, the
// opponent's 100-108 (each half counted from its outer edge), with its own
// picture.
class FightSite_PVP : public FightSiteCore<FightSite_PVP, FightNPC_PVP> {
public:
    ~FightSite_PVP() override;
    static const char* frameName() { return "f_pvp_site_bg.png"; }

private:
    friend class engine::FactoryAccess;
    FightSite_PVP() = default;
};

extern template class FightSiteCore<FightSite_PVP, FightNPC_PVP>;

// A PVP hero's skill button in the bottom bar: the shared portrait button
// with no tutorial step when its skill becomes ready.
class FightBS_PVP : public FightBSCore<FightBS_PVP, FightNPC_PVP> {
public:
    ~FightBS_PVP() override;
    void skillReadyLit() {}

private:
    friend class engine::FactoryAccess;
    FightBS_PVP() = default;
};

extern template class FightBSCore<FightBS_PVP, FightNPC_PVP>;

// The line stretched from the dragged PVP hero to the finger.
class FightLine_PVP : public FightLineCore<FightLine_PVP, FightNPC_PVP> {
public:
    ~FightLine_PVP() override;

private:
    friend class engine::FactoryAccess;
    FightLine_PVP() = default;
};

extern template class FightLineCore<FightLine_PVP, FightNPC_PVP>;

// The selection mark that follows the selected PVP hero.
class FightTouchTS_PVP : public FightTouchTSCore<FightTouchTS_PVP, FightNPC_PVP> {
public:
    ~FightTouchTS_PVP() override;

private:
    friend class engine::FactoryAccess;
    FightTouchTS_PVP() = default;
};

extern template class FightTouchTSCore<FightTouchTS_PVP, FightNPC_PVP>;
