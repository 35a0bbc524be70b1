#pragma once
// The strip of prizes an egg opening found: one icon per prize with its
// count, side by side in a horizontal list. It only draws: the egg panel
// credits the prizes before it shows them.
#include <vector>

#include "engine/Node.h"
#include "shop/EggPrizes.h"

namespace engine {
class LayerColor;
class ScrollView;
class Sprite;
}

class UI_PrizesForEggs : public engine::Node {
public:
    static constexpr float kViewWidth = 297;
    static constexpr float kViewHeight = 80;

    static UI_PrizesForEggs* createUI(const std::vector<EggPrizes::Prize>& prizes);

    const char* typeName() const override { return "UI_PrizesForEggs"; }

    void initUI();
    void updateUI(const std::vector<EggPrizes::Prize>& prizes);

    engine::Sprite* getFrame() const { return frame; }
    engine::LayerColor* getContainer() const { return container; }
    engine::ScrollView* getList() const { return list; }

private:
    friend class engine::FactoryAccess;
    UI_PrizesForEggs() = default;

    engine::Sprite* frame = nullptr;
    engine::ScrollView* list = nullptr;
    engine::LayerColor* container = nullptr;
};
