#pragma once
// The equipment slot page of the hero property page (least form): it is
// built with the property page, remembers the hero and slot it is shown for
// and hands control back when it closes. Its list, panels and equipping
// come with the equipment screens.
#include "Layer.h"

struct FIGHT_NPC_INFO;
class HuoBanHallHost;
class HuoBanProHost;

class UI_HuoBan_Goods : public engine::Layer {
public:
    // The hidden page; `page` and `hall` are its owners and outlive it.
    static UI_HuoBan_Goods* createHuoBanGoods(HuoBanProHost* page, HuoBanHallHost* hall);
    const char* typeName() const override { return "UI_HuoBan_Goods"; }

    // Shows slot 0 weapon, 1 armour, 2 ring or 3 pet of the hero, with the
    // item of that id chosen (0 none).
    void showUI(FIGHT_NPC_INFO* hero, int slot, int goodsId);
    // Hides the page; after a change the hall's figure and the property page
    // are redrawn; then the property page's tutorial step.
    void closeUI();

    FIGHT_NPC_INFO* getHero() const { return hero; }
    // Points the page at another record of the same hero (the hall's list
    // reloaded in place).
    void setHero(FIGHT_NPC_INFO* shown) { hero = shown; }
    int getSlot() const { return slot; }
    int getGoodsId() const { return goodsId; }
    void setChanged() { changed = true; }

protected:
    friend class engine::FactoryAccess;
    UI_HuoBan_Goods() = default;

private:
    HuoBanProHost* page = nullptr;
    HuoBanHallHost* hall = nullptr;
    FIGHT_NPC_INFO* hero = nullptr;
    int slot = 0;
    int goodsId = 0;
    bool changed = false;
};
