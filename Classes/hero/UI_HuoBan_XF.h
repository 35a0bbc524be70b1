#pragma once
// The fifth-item reroll page (least form): built with the property page and
// shown on a hero when the server answers the reroll request; the count of
// today's rerolls and the next one's price, and the coin count the hall's
// frame loop rolls. Its item description is shared with the property page
// and the grid list's catalogue rows. The reroll itself comes with the
// equipment screens.
#include "Colors.h"
#include "Layer.h"

struct FIGHT_NPC_INFO;
struct NPC_GOODS_INFO;
namespace engine {
class Label;
}
class HuoBanHallHost;
class HuoBanProHost;

class UI_HuoBan_XF : public engine::Layer {
public:
    // The hidden page, or null; `page` and `hall` are its owners and outlive it.
    static UI_HuoBan_XF* createHuoBanXF(HuoBanProHost* page, HuoBanHallHost* hall);
    const char* typeName() const override { return "UI_HuoBan_XF"; }

    // Writes an item's description into the layer (emptied first); returns it.
    static engine::Layer* inputPro(engine::Layer* layer, NPC_GOODS_INFO* goods);
    // The colour of an item grade; grey for anything outside 0-5.
    static engine::Color3B getColor(int grade);
    // Coins of the next reroll after `count` rerolls today.
    static int getCZMoney(int count);

    void showUI(FIGHT_NPC_INFO* hero);
    void closeUI();
    // The count and price labels from today's rerolls.
    void updateCZInfo();
    // One frame of the coin count rolling toward the purse.
    void rollLabels();

    FIGHT_NPC_INFO* getHero() const { return hero; }
    void setHero(FIGHT_NPC_INFO* shown) { hero = shown; }
    engine::Label* getCountLabel() const { return countLabel; }
    engine::Label* getCostLabel() const { return costLabel; }

protected:
    friend class engine::FactoryAccess;
    UI_HuoBan_XF() = default;
    bool initXF();

private:
    HuoBanProHost* page = nullptr;
    HuoBanHallHost* hall = nullptr;
    FIGHT_NPC_INFO* hero = nullptr;
    int shownCoins = 0;
    int coinStep = 10;
    // Children.
    engine::Label* countLabel = nullptr;
    engine::Label* costLabel = nullptr;
    engine::Label* coinLabel = nullptr;
};
