#pragma once
// The shortage popup a screen opens when the player lacks coins or premium
// currency: the not-enough box for a player who never bought premium
// currency, else the one-tap top-up offer. Meant to be reached as
// Tool::showQuickPayUI.
namespace engine {
class Node;
}

class QuickPayTool {
public:
    QuickPayTool() = delete;

    static constexpr int kPopupZ = 1000000;
    static constexpr int kPremiumPayId = 100;
    static constexpr int kCoinsPayId = 110;

    // currency: 0 coins, 1 premium currency; backSceneId: where the shop
    // returns to; a tag below 0 is not set.
    static void showQuickPayUI(engine::Node* parent, int currency, int backSceneId, int offerTag, int boxTag);
};

namespace Tool {
inline void showQuickPayUI(engine::Node* parent, int currency, int backSceneId, int offerTag, int boxTag) {
    QuickPayTool::showQuickPayUI(parent, currency, backSceneId, offerTag, boxTag);
}
} // namespace Tool
