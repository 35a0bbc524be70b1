#pragma once
// The endless battle's effects (buff, projectile, one-shot effect, attack
// cloud) and furniture (site, cave, boon, immortal, portrait button, drag
// line, selection mark, lock-on markers): each a thin class over its core
// in fight/ with the endless fighter. The cores' members are instantiated
// for them in FightPieces_WJ.cpp.
#include <vector>

#include "endless/FightNPC_WJTypes.h"
#include "fight/AtkCloudCore.h"
#include "fight/BuffCore.h"
#include "fight/FightBSCore.h"
#include "fight/FightDoorCore.h"
#include "fight/FightLineCore.h"
#include "fight/FightOnceDHCore.h"
#include "fight/FightSXCore.h"
#include "fight/FightSXGoodsCore.h"
#include "fight/FightSiteCore.h"
#include "fight/FightTS.h"
#include "fight/FightTouchTSCore.h"
#include "fight/LongRangeCore.h"

namespace engine {
class FactoryAccess;
}

// A buff of the endless battle; kind 115 has no effect there and ends at
// its first check.
class Buff_WJ : public BuffCore<Buff_WJ, FightNPC_WJ> {
public:
    ~Buff_WJ() override;
    const char* typeName() const override { return "Buff_WJ"; }

private:
    friend class engine::FactoryAccess;
    Buff_WJ() = default;
};

extern template class BuffCore<Buff_WJ, FightNPC_WJ>;

// A projectile of the endless battle.
class LongRange_WJ : public LongRangeCore<LongRange_WJ, FightNPC_WJ> {
public:
    ~LongRange_WJ() override;
    const char* typeName() const override { return "LongRange_WJ"; }

private:
    friend class engine::FactoryAccess;
    LongRange_WJ() = default;
};

extern template class LongRangeCore<LongRange_WJ, FightNPC_WJ>;

// A one-shot effect of the endless battle.
class FightOnceDH_WJ : public FightOnceDHCore<FightOnceDH_WJ, FightNPC_WJ> {
public:
    ~FightOnceDH_WJ() override;
    const char* typeName() const override { return "FightOnceDH_WJ"; }

private:
    friend class engine::FactoryAccess;
    FightOnceDH_WJ() = default;
};

extern template class FightOnceDHCore<FightOnceDH_WJ, FightNPC_WJ>;

// The attack cloud of an endless charge unit.
class AtkCloud_WJ : public AtkCloudCore<AtkCloud_WJ, FightNPC_WJ> {
public:
    ~AtkCloud_WJ() override;
    const char* typeName() const override { return "AtkCloud_WJ"; }

private:
    friend class engine::FactoryAccess;
    AtkCloud_WJ() = default;
};

extern template class AtkCloudCore<AtkCloud_WJ, FightNPC_WJ>;

// One cell of the endless field's 3 x 3 grid where heroes stand.
class FightSite_WJ : public FightSiteCore<FightSite_WJ, FightNPC_WJ> {
public:
    ~FightSite_WJ() override;
    const char* typeName() const override { return "FightSite_WJ"; }

private:
    friend class engine::FactoryAccess;
    FightSite_WJ() = default;
};

extern template class FightSiteCore<FightSite_WJ, FightNPC_WJ>;

// The endless battle's enemy cave: what every cave does (FightDoorCore),
// without hit points or coins; nothing ever hits it, so it never cracks.
class FightDoor_WJ : public FightDoorCore<FightDoor_WJ, FightNPC_WJ> {
public:
    // Null when the node cannot be made. The number is kept and never read.
    // The caller adds it to the map layer.
    static FightDoor_WJ* createFightDoor(int lane, int number, const engine::Rect& rect, const engine::Vec2& outPoint);
    ~FightDoor_WJ() override;
    const char* typeName() const override { return "FightDoor_WJ"; }

private:
    friend class engine::FactoryAccess;
    FightDoor_WJ() = default;
};

extern template class FightDoorCore<FightDoor_WJ, FightNPC_WJ>;

// A boon the endless immortal drops: full HP or full rage. It lands on the
// ground of a lane's cave; its landing asks for no tutorial step.
class FightSXGoods_WJ : public FightSXGoodsCore<FightSXGoods_WJ, FightNPC_WJ> {
public:
    ~FightSXGoods_WJ() override;
    const char* typeName() const override { return "FightSXGoods_WJ"; }

    // The bottom of the lane's cave, else of the field.
    float groundOfLane(int lane) const;
    void landed() {}

private:
    friend class engine::FactoryAccess;
    FightSXGoods_WJ() = default;
};

extern template class FightSXGoodsCore<FightSXGoods_WJ, FightNPC_WJ>;

// The endless battle's flying immortal: the kind of his boon follows his
// type alone (full rage for types 11 and 12, full HP for any other), with
// no draw; his boons go to the endless screen's list of boons on the field.
class FightSX_WJ : public FightSXCore<FightSX_WJ, FightNPC_WJ> {
public:
    ~FightSX_WJ() override;
    const char* typeName() const override { return "FightSX_WJ"; }

    std::vector<engine::RefPtr<GoodsT>>& goodsOnField();
    int boonKind(int type) const { return type == 11 || type == 12 ? 2 : 1; }

private:
    friend class engine::FactoryAccess;
    FightSX_WJ() = default;
};

extern template class FightSXCore<FightSX_WJ, FightNPC_WJ>;

// An endless hero's portrait button in the bottom bar; its glow lighting up
// asks for no tutorial step.
class FightBS_WJ : public FightBSCore<FightBS_WJ, FightNPC_WJ> {
public:
    ~FightBS_WJ() override;
    const char* typeName() const override { return "FightBS_WJ"; }

    void skillReadyLit() {}

private:
    friend class engine::FactoryAccess;
    FightBS_WJ() = default;
};

extern template class FightBSCore<FightBS_WJ, FightNPC_WJ>;

// The line stretched from the dragged endless hero to the finger.
class FightLine_WJ : public FightLineCore<FightLine_WJ, FightNPC_WJ> {
public:
    ~FightLine_WJ() override;
    const char* typeName() const override { return "FightLine_WJ"; }

private:
    friend class engine::FactoryAccess;
    FightLine_WJ() = default;
};

extern template class FightLineCore<FightLine_WJ, FightNPC_WJ>;

// The selection mark that follows the endless screen's selected hero.
class FightTouchTS_WJ : public FightTouchTSCore<FightTouchTS_WJ, FightNPC_WJ> {
public:
    ~FightTouchTS_WJ() override;
    const char* typeName() const override { return "FightTouchTS_WJ"; }

private:
    friend class engine::FactoryAccess;
    FightTouchTS_WJ() = default;
};

extern template class FightTouchTSCore<FightTouchTS_WJ, FightNPC_WJ>;

// The lock-on markers: the battle engine's marker, which follows any node
// and knows no battle screen, under the endless name.
using FightTS_WJ = FightTS;
