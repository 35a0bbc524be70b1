#pragma once
// What the UI kit needs of the subsystems above it: the way to the shop
// (scene flow), the partner hall, the item description and the evolution tip
// (heroes), the gate beasts (PVP) and the store page (platform bridge). Each
// installs its part when the game library starts; with a part missing the
// kit goes on without it (no scene change, no hall, an empty description, no
// tip, no beast).
#include <functional>

struct NPC_GOODS_INFO;

namespace engine {
class Armature;
class Layer;
class Node;
class Scene;
}

class UiKitSeams {
public:
    struct Hooks {
        // The transition scene to the shop on a page (0 exchanges, 1 premium),
        // its back button returning to the screen id backId.
        std::function<engine::Scene*(int page, int backId)> shopScene;
        // The partner hall while it is the running screen, else null.
        std::function<engine::Node*()> partnerHall;
        // The shown hall saves the rating prompt as rewarded and gives the
        // reward hero, in one transaction; true when committed.
        std::function<bool()> giveRatingHero;
        // Writes an item's description into the layer (emptied first).
        std::function<void(engine::Layer* layer, NPC_GOODS_INFO* goods)> itemDescription;
        // A gate beast's bonus fraction, and a new figure of it.
        std::function<float(int kind, int grade)> gateBeastBonus;
        std::function<engine::Armature*(int kind, int grade)> gateBeastFigure;
        // Tool::userTouchPJ.
        std::function<void()> userTouchPJ;
        // A new evolution-tip popup, not yet added to a parent, or null.
        std::function<engine::Node*()> evolutionTip;
    };

    static Hooks& hooks();

    static engine::Scene* shopScene(int page, int backId);
    static engine::Node* partnerHall();
    static bool giveRatingHero();
    static engine::Layer* itemDescription(engine::Layer* layer, NPC_GOODS_INFO* goods);
    static float gateBeastBonus(int kind, int grade);
    static engine::Armature* gateBeastFigure(int kind, int grade);
    static engine::Node* evolutionTip();
};
