#pragma once
// What the bag page and the equipment slot page show alike. The info panel:
// on the info background "huoban_goods_bk.png", the item's icon (tag 102),
// name, description, the four required tiers, the unique badge and the
// detail panel. And the parts of their frames: the title bar at the top, the
// list background right of the centre, the coin count on the title bar.
// The nodes are children of the layer the panel is built into; the panel
// lives as long as its page.
#include <functional>

#include "engine/Size.h"
#include "engine/Vec2.h"

struct FIGHT_NPC_INFO;
struct USER_GOODS_INFO;
namespace engine {
class Label;
class Layer;
class Menu;
class MenuItemSprite;
class Node;
class Ref;
class Sprite;
}
class UI_Goods_Content;

class HeroItemPanel {
public:
    static constexpr int kIconTag = 102;

    // Builds the panel into the layer with its background at `at`; the
    // unique badge at that offset from the background.
    void build(engine::Node* layer, const engine::Vec2& at, const engine::Vec2& uniqueOffset);
    // Icon, name, description, badge and tiers of the item; with a hero, a
    // tier the hero's level misses is red, else every tier is white.
    void showItem(const USER_GOODS_INFO& item, const FIGHT_NPC_INFO* hero);
    // The detail panel's lines of the item at its forge level.
    void showDetails(const USER_GOODS_INFO& item);
    // No icon, no unique badge.
    void clear();

    engine::Sprite* getBackground() const { return background; }
    engine::Node* getIcon() const;
    engine::Label* getName() const { return name; }
    engine::Label* getDescription() const { return description; }
    engine::Label* getTier(int i) const { return i >= 0 && i < 4 ? tiers[i] : nullptr; }
    engine::Sprite* getUniqueBadge() const { return uniqueBadge; }
    UI_Goods_Content* getContent() const { return content; }

    // The page's top layer (at z, starting 100 px up) holding the title bar.
    static engine::Layer* topBar(engine::Node* page, const engine::Size& win, int z, engine::Sprite** bar);
    // "huoban_goods_n_name.png" at the top centre, 12 px below the edge.
    static engine::Sprite* titleBar(engine::Node* layer, const engine::Size& win);
    // The list side of a page: a layer at z 1 starting W/2 to the right with
    // the list background and a menu (z 3) holding the close button in the
    // background's upper right corner, 20 px in.
    struct ListPanel {
        engine::Layer* layer = nullptr;
        engine::Sprite* background = nullptr;
        engine::Menu* menu = nullptr;
        engine::MenuItemSprite* close = nullptr;
    };
    static ListPanel listPanel(engine::Node* page, const engine::Size& win,
                               std::function<void(engine::Ref*)> onClose);
    // "huoban_goods_list_bg.png" right of the centre (mirrored: left of it).
    static engine::Sprite* listBackground(engine::Node* layer, const engine::Size& win, bool mirrored);
    // The coin icon on the title bar and the coin count right of it.
    static engine::Label* coinCount(engine::Node* layer, const engine::Sprite* bar, int coins);
    // The item's icon: a pet on its quality frame, others with forge stars.
    static engine::Sprite* itemIcon(const USER_GOODS_INFO& item);

private:
    engine::Node* layer = nullptr;
    engine::Sprite* background = nullptr;
    engine::Label* name = nullptr;
    engine::Label* description = nullptr;
    engine::Label* tiers[4] = {nullptr, nullptr, nullptr, nullptr};
    engine::Sprite* uniqueBadge = nullptr;
    UI_Goods_Content* content = nullptr;
};
