#pragma once
// A campaign hero's portrait button in the bottom bar; the glow lighting
// up is a tutorial hook of the campaign screen.
#include "fight/FightBSCore.h"

namespace engine {
class FactoryAccess;
}

class FightNPC;

class FightBS : public FightBSCore<FightBS, FightNPC> {
public:
    ~FightBS() override;

    // The skill became ready: the campaign's tutorial step 8 may show.
    void skillReadyLit();

private:
    friend class engine::FactoryAccess;
    FightBS() = default;
};

extern template class FightBSCore<FightBS, FightNPC>;
