#pragma once
// The campaign's flying immortal: his boons are drawn by chance (full HP,
// full rage, or five premium currency) and go to the campaign screen's
// list of goods on the field.
#include "fight/FightNPCTypes.h"
#include "fight/FightSXCore.h"

namespace engine {
class FactoryAccess;
}


class FightSX : public FightSXCore<FightSX, FightNPC> {
public:
    ~FightSX() override;

    std::vector<engine::RefPtr<GoodsT>>& goodsOnField();
    // By chance for types 2 and 12 (FightStageRules::goodsKind).
    int boonKind(int type);

private:
    friend class engine::FactoryAccess;
    FightSX() = default;
};

extern template class FightSXCore<FightSX, FightNPC>;
