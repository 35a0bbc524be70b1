#pragma once
// The endless battle's bottom bar: a hero button (FightBS_WJ) for every
// hero and rescued ally of the endless screen's own units (ModeDownLayer
// over the endless traits).
#include <vector>

#include "endless/FightPieces_WJ.h"
#include "endless/ModeDownLayer.h"
#include "engine/RefPtr.h"
#include "fight/FighterCodes.h"

namespace engine {
class FactoryAccess;
}
class FightNPC_WJ;

struct EndlessDownTraits {
    using Fighter = FightNPC_WJ;
    using Button = FightBS_WJ;
    static std::vector<engine::RefPtr<FightNPC_WJ>> units();
    static bool takes(int kind) { return kind == FighterKind::kHero || kind == FighterKind::kAssist; }
};

class UI_WJ_DownLayer : public ModeDownLayer<UI_WJ_DownLayer, EndlessDownTraits> {
public:
    const char* typeName() const override { return "UI_WJ_DownLayer"; }

private:
    friend class engine::FactoryAccess;
    UI_WJ_DownLayer() = default;
};

extern template class ModeDownLayer<UI_WJ_DownLayer, EndlessDownTraits>;
