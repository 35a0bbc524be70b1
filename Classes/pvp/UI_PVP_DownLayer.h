#pragma once
// The PVP battle screen's bottom bar: a skill button for every unit of the
// player's team (ModeDownLayer over the PVP traits).
#include <vector>

#include "endless/ModeDownLayer.h"
#include "engine/RefPtr.h"
#include "pvp/FightPieces_PVP.h"

namespace engine {
class FactoryAccess;
}
class FightNPC_PVP;

struct PvpDownTraits {
    using Fighter = FightNPC_PVP;
    using Button = FightBS_PVP;
    static std::vector<engine::RefPtr<FightNPC_PVP>> units();
    static bool takes(int) { return true; }
};

class UI_PVP_DownLayer : public ModeDownLayer<UI_PVP_DownLayer, PvpDownTraits> {
public:
    const char* typeName() const override { return "UI_PVP_DownLayer"; }

private:
    friend class engine::FactoryAccess;
    UI_PVP_DownLayer() = default;
};

extern template class ModeDownLayer<UI_PVP_DownLayer, PvpDownTraits>;
