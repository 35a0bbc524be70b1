#pragma once
// The endless battle's bottom bar: a hero button (FightBS_WJ) for every
// hero and rescued ally of the endless screen's own units.
#include "endless/EndlessField.h"
#include "endless/FightBS_WJ.h"
#include "endless/ModeDownLayer.h"
#include "fight/FighterCodes.h"

namespace engine {
class FactoryAccess;
}

struct EndlessDownBar {
    using Fighter = FightNPC_WJ;
    using Button = FightBS_WJ;
    static EndlessField::Units& ownUnits();
    static bool hasButton(int kind) { return kind == FighterKind::kHero || kind == FighterKind::kAssist; }
};

class UI_WJ_DownLayer : public ModeDownLayer<EndlessDownBar> {
public:
    static UI_WJ_DownLayer* createLayer();
    ~UI_WJ_DownLayer() override;
    const char* typeName() const override { return "UI_WJ_DownLayer"; }

private:
    friend class engine::FactoryAccess;
    UI_WJ_DownLayer() = default;
};

extern template class ModeDownLayer<EndlessDownBar>;
