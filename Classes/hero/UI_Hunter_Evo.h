#pragma once
// The evolution tip (least form): a dim layer with the tip picture and one
// button that puts the owned Diamond Mail (item 68) on hero 3 when the hero
// is owned with hp, attack and defence levels all above 9, then closes. It
// claims every touch while it is open. The seven-day bonus opens it through
// the UI kit's seam.
#include "LayerColor.h"
#include "RefPtr.h"

namespace engine {
class EventListenerTouchOneByOne;
class MenuItemSprite;
class Ref;
class Sprite;
}

class UI_Hunter_Evo : public engine::LayerColor {
public:
    static constexpr int kItem = 68;
    static constexpr int kHero = 3;
    static constexpr int kLevelAbove = 9;

    // A new popup, not yet added to a parent; null when it cannot be made.
    static UI_Hunter_Evo* createUI();
    ~UI_Hunter_Evo() override;
    const char* typeName() const override { return "UI_Hunter_Evo"; }

    // The button: equips when the hero may wear the item, then closes.
    void touchEvolution(engine::Ref* sender);
    // Puts a free owned item 68 on hero 3 when the hero qualifies; true when
    // it was put on.
    static bool equipEvolutionItem();

    engine::Sprite* getPicture() const { return picture; }
    engine::MenuItemSprite* getButton() const { return button; }

private:
    friend class engine::FactoryAccess;
    UI_Hunter_Evo() = default;
    bool initEvo();

    engine::Sprite* picture = nullptr;
    engine::MenuItemSprite* button = nullptr;
    engine::RefPtr<engine::EventListenerTouchOneByOne> touchListener;
};
