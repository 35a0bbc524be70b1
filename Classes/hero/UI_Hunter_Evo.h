#pragma once
// The evolution tip: a modal popup with one picture and one button that
// tells the player about the evolution item and puts it on the starting
// hero. It drops in when made; the button equips the player's free item 68
// as hero 3's armour when the hero is owned with hp, attack and defence
// levels of 10 or more (once: later presses only close), and closes; a touch
// that begins and ends outside the picture closes it without equipping. The
// seven-day bonus opens it through the UI kit's seam.
#include <vector>

#include "engine/LayerColor.h"
#include "engine/Size.h"
#include "tool/TouchListeners.h"

struct FIGHT_NPC_INFO;
namespace engine {
class Event;
class Layer;
class MenuItemSprite;
class Ref;
class Sprite;
class Touch;
}

class UI_Hunter_Evo : public engine::LayerColor {
public:
    static constexpr int kItem = 68;
    static constexpr int kHero = 3;
    static constexpr int kMinLevel = 10;
    static constexpr const char* kPicture = "DUV_QOV_RPG/PNG/evolution_tip_bg_en.png";

    // A new popup, shown at once, not yet added to a parent; null when it
    // cannot be made.
    static UI_Hunter_Evo* createUI();
    ~UI_Hunter_Evo() override;
    const char* typeName() const override { return "UI_Hunter_Evo"; }
    void onExit() override;

    // Puts the last free item 68 of the bag on hero 3 of the list when the
    // hero qualifies and does not wear one already; the hero record and both
    // items change in memory after the commit. True when it was put on.
    static bool equipEvolutionItem(std::vector<FIGHT_NPC_INFO>& heroes);

    void showUI();
    void touchBtn(engine::Ref* sender);
    void closeUI(engine::Ref* sender = nullptr);
    void closeUICallBack();
    bool onTouchBegan(engine::Touch* touch, engine::Event* event);
    void onTouchEnded(engine::Touch* touch, engine::Event* event);
    void onTouchCancelled(engine::Touch* touch, engine::Event* event);

    engine::Sprite* getPicture() const { return picture; }
    engine::MenuItemSprite* getButton() const { return button; }
    engine::Layer* getContentLayer() const { return content; }
    bool isUsed() const { return used; }

private:
    friend class engine::FactoryAccess;
    UI_Hunter_Evo() = default;
    bool initUI();
    bool inPicture(engine::Touch* touch) const;

    engine::Size winSize;
    bool beganInside = false;
    bool used = false;
    TouchListeners::Ref touchListener;
    // Children.
    engine::Layer* content = nullptr;
    engine::Sprite* picture = nullptr;
    engine::MenuItemSprite* button = nullptr;
};
