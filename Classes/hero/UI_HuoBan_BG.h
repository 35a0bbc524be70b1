#pragma once
// The bag page of the partner hall: every owned item no hero wears. The
// player inspects one, sells it for coins (the row deleted and the coins
// credited in one transaction), sees who can wear a weapon or armour (the
// road to equipping it on a hero) and jumps to the forge with it. Built
// hidden with the hall and shown from its bag button; modal while shown.
// The hall's frame loop rolls its coin count.
#include <vector>

#include "data/GameRecords.h"
#include "engine/Layer.h"
#include "engine/Size.h"
#include "hero/HeroItemPanel.h"
#include "tool/TouchListeners.h"

namespace engine {
class Label;
class MenuItemSprite;
class Ref;
class Sprite;
}
class HuoBanHallHost;
class UI_TS_ZB_NPC;
class UI_TV;

class UI_HuoBan_BG : public engine::Layer {
public:
    static constexpr float kFadeLength = 0.5f;
    static constexpr int kPopupZ = 20;
    static constexpr int kSaleLabelZ = 400;

    // The hidden page; `hall` is its owner and outlives it.
    static UI_HuoBan_BG* createHuoBanBG(HuoBanHallHost* hall);
    ~UI_HuoBan_BG() override;
    const char* typeName() const override { return "UI_HuoBan_BG"; }

    // What an item sells for: sell_money x (1 + the forge level's bonus), in
    // single precision, truncated.
    static int sellPrice(const USER_GOODS_INFO& item);

    void showUI();
    // Grid callback: false for the row already chosen (or none).
    bool touchIdx(int row);
    void sell(engine::Ref* sender);
    void toDZ(engine::Ref* sender);
    void showCanZBNPC(engine::Ref* sender);
    void closeUI(engine::Ref* sender = nullptr);
    void closeUICallBack();
    // From the who-can-wear popup: the page closes and the hero's page opens.
    void toNPCPro(FIGHT_NPC_INFO* hero, USER_GOODS_INFO* item);
    void resertTV();
    void updateGoodsInfoPro();
    void updateGoodsInfoLayerFadeOut(float dt);
    // One frame of the coin count rolling toward the purse.
    void rollLabels();

    // ---- state for the hall and tests
    engine::Label* getCoinLabel() const { return coinLabel; }
    int getShownCoins() const { return shownCoins; }
    const std::vector<USER_GOODS_INFO*>& getItems() const { return items; }
    USER_GOODS_INFO* getSelected() const { return selected; }
    int getSelectedRow() const { return selectedRow; }
    bool isInfoIn() const { return infoIn; }
    UI_TV* getGrid() const { return grid; }
    UI_TS_ZB_NPC* getPopup() const { return popup; }
    const HeroItemPanel& getInfo() const { return info; }
    engine::Layer* getInfoLayer() const { return infoLayer; }
    engine::Label* getPriceLabel() const { return priceLabel; }
    engine::Sprite* getGreyedPicture() const { return greyed; }
    engine::MenuItemSprite* getSellButton() const { return sellButton; }
    engine::MenuItemSprite* getForgeButton() const { return forgeButton; }
    engine::MenuItemSprite* getWearersButton() const { return wearersButton; }
    engine::MenuItemSprite* getCloseButton() const { return closeButton; }

protected:
    friend class engine::FactoryAccess;
    UI_HuoBan_BG() = default;
    bool initHuoBanBG();

private:
    void buildTop();
    void buildList();
    void buildInfo();
    void floatSale(int price);
    void stopFade();
    void enableButtons(bool on);

    HuoBanHallHost* hall = nullptr;
    std::vector<USER_GOODS_INFO*> items;  // into userGoodsList
    USER_GOODS_INFO* selected = nullptr;
    int selectedRow = -1;
    int shownCoins = 0;
    int coinStep = 10;
    float fadeTimer = 0.0f;
    bool infoIn = false;
    bool closing = false;
    FIGHT_NPC_INFO* handedHero = nullptr;  // into the hall's hero list
    USER_GOODS_INFO* handedItem = nullptr;
    TouchListeners::Ref touchListener;
    HeroItemPanel info;
    engine::Size winSize;

    // Children of the page or of its layers.
    engine::Layer* topLayer = nullptr;
    engine::Layer* listLayer = nullptr;
    engine::Layer* infoLayer = nullptr;
    engine::Label* coinLabel = nullptr;
    engine::Sprite* listBg = nullptr;
    UI_TV* grid = nullptr;
    UI_TS_ZB_NPC* popup = nullptr;
    engine::Label* priceLabel = nullptr;
    engine::Sprite* greyed = nullptr;
    engine::MenuItemSprite* closeButton = nullptr;
    engine::MenuItemSprite* forgeButton = nullptr;
    engine::MenuItemSprite* sellButton = nullptr;
    engine::MenuItemSprite* wearersButton = nullptr;
};
