#pragma once
// The fifth-item reroll page: a fully trained hero's fifth item drawn at
// random for coins, at most MAX_HUOBAN_XF_NUM times a server day for all
// heroes together. It shows the hero's fifth item, today's count, the next
// reroll's price and the catalogue of every fifth item. Built with the
// property page and shown on a hero when the server answers the reroll
// request; modal while shown. The coins, the count and the hero's fifth item
// of a reroll are written in one transaction. Its item description is shared
// with the property page and the grid list's catalogue rows.
#include <vector>

#include "engine/Colors.h"
#include "engine/Layer.h"
#include "engine/Size.h"
#include "tool/TouchListeners.h"

struct FIGHT_NPC_INFO;
struct NPC_GOODS_INFO;
namespace engine {
class Label;
class MenuItemSprite;
class Node;
class Ref;
class Sprite;
}
class HuoBanHallHost;
class HuoBanProHost;
class UI_TV;

class UI_HuoBan_XF : public engine::Layer {
public:
    // Every property must stand at its top (five tiers) and more than five
    // chapters must be open.
    static constexpr int kTopLevel = 50;
    static constexpr int kChaptersAbove = 5;
    static constexpr float kSlideTime = 0.2f;
    static constexpr float kFlashTime = 1.0f;

    // The hidden page, or null; `page` and `hall` are its owners and outlive it.
    static UI_HuoBan_XF* createHuoBanXF(HuoBanProHost* page, HuoBanHallHost* hall);
    ~UI_HuoBan_XF() override;
    const char* typeName() const override { return "UI_HuoBan_XF"; }

    // Writes an item's description into the layer (emptied first); returns it.
    static engine::Layer* inputPro(engine::Layer* layer, NPC_GOODS_INFO* goods);
    // The colour of an item grade; grey for anything outside 0-5.
    static engine::Color3B getColor(int grade);
    // Coins of the next reroll after `count` rerolls today.
    static int getCZMoney(int count);

    void showUI(FIGHT_NPC_INFO* hero);
    // The reroll button: silently nothing unless a hero is shown, today's
    // count is below the maximum, the hall has more than five chapters open
    // and the hero's four levels are at the top; the quick top-up when the
    // coins are short.
    void czXF(engine::Ref* sender);
    void closeUI(engine::Ref* sender = nullptr);
    void closeUICallBack();
    void displayDHSP(engine::Node* flash);
    // The count and price labels from today's rerolls, and the button with
    // them (a new server day brings it back).
    void updateCZInfo();
    // One frame of the coin count rolling toward the purse.
    void rollLabels();

    FIGHT_NPC_INFO* getHero() const { return hero; }
    void setHero(FIGHT_NPC_INFO* shown) { hero = shown; }
    bool isChanged() const { return changed; }
    engine::Label* getCountLabel() const { return countLabel; }
    engine::Label* getCostLabel() const { return costLabel; }
    engine::Label* getCoinLabel() const { return coinLabel; }
    engine::MenuItemSprite* getRerollButton() const { return rerollButton; }
    engine::MenuItemSprite* getCloseButton() const { return closeButton; }
    engine::Layer* getCurrentLayer() const { return currentLayer; }
    engine::Sprite* getFlash() const { return flash; }
    UI_TV* getCatalogue() const { return catalogue; }
    const std::vector<NPC_GOODS_INFO*>& getCatalogueItems() const { return catalogueItems; }

protected:
    friend class engine::FactoryAccess;
    UI_HuoBan_XF() = default;
    bool initXF();

private:
    bool mayReroll() const;
    void applyReroll(NPC_GOODS_INFO* drawn);
    void playFlash();

    HuoBanProHost* page = nullptr;
    HuoBanHallHost* hall = nullptr;
    FIGHT_NPC_INFO* hero = nullptr;
    bool changed = false;
    bool closing = false;
    int shownCoins = 0;
    int coinStep = 10;
    std::vector<NPC_GOODS_INFO*> catalogueItems;
    TouchListeners::Ref touchListener;
    engine::Size winSize;
    // Children of the page or of its layers.
    engine::Layer* panelLayer = nullptr;
    engine::Layer* topLayer = nullptr;
    engine::Layer* currentLayer = nullptr;
    engine::Sprite* flash = nullptr;
    UI_TV* catalogue = nullptr;
    engine::Label* countLabel = nullptr;
    engine::Label* costLabel = nullptr;
    engine::Label* coinLabel = nullptr;
    engine::MenuItemSprite* rerollButton = nullptr;
    engine::MenuItemSprite* closeButton = nullptr;
};
