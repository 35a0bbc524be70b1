#pragma once
// The bag page of the partner hall (least form): built hidden with the hall
// and shown from its bag button, with the coin count the hall's frame loop
// rolls. The item grid, selling and the road to a hero come with the
// equipment screens.
#include "Layer.h"

namespace engine {
class Label;
}
class HuoBanHallHost;

class UI_HuoBan_BG : public engine::Layer {
public:
    // The hidden page; `hall` is its owner and outlives it.
    static UI_HuoBan_BG* createHuoBanBG(HuoBanHallHost* hall);
    const char* typeName() const override { return "UI_HuoBan_BG"; }

    void showUI();
    void closeUI();
    // One frame of the coin count rolling toward the purse.
    void rollLabels();

    engine::Label* getCoinLabel() const { return coinLabel; }
    int getShownCoins() const { return shownCoins; }

protected:
    friend class engine::FactoryAccess;
    UI_HuoBan_BG() = default;
    bool initHuoBanBG();

private:
    HuoBanHallHost* hall = nullptr;
    int shownCoins = 0;
    int coinStep = 10;
    engine::Label* coinLabel = nullptr;  // child
};
