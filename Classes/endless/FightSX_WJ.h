#pragma once
// The endless battle's flying immortal: the kind of his boon follows his
// type alone (full rage for types 11 and 12, full HP for any other), with
// no draw; his boons go to the endless screen's list of boons on the field.
#include <vector>

#include "endless/FightNPC_WJTypes.h"
#include "fight/FightSXCore.h"

namespace engine {
class FactoryAccess;
}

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
