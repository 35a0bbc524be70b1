#pragma once
// The gift-pack and quick top-up offer: a popup that offers one real-money
// product (gift packs 70, 80, 82; quick top-ups 100 premium, 110 coins) and
// buys it through the purchase road. The offer opened last is the instance
// that the payment path closes. Closing an 80 that the game opened on its
// own chains to the value pack 70 while that is still unbought.
#include <string>

#include "shop/ShopPopup.h"

struct PAY_INFO;

namespace engine {
class Menu;
class MenuItemSprite;
class Ref;
}

class UI_LiBao : public ShopPopup {
public:
    static constexpr int kPopupZ = 1000000;

    // A new offer made the open one, not yet shown or added to a parent; a
    // pay id without a product opens all the same (it buys nothing). Null
    // when the layer cannot be made (the open offer is then unchanged).
    static UI_LiBao* createLiBao(std::string bgFrame, int payId);
    // The open offer, or null.
    static UI_LiBao* getInstance();

    ~UI_LiBao() override;
    const char* typeName() const override { return "UI_LiBao"; }

    void initLiBao();
    // Stores who opened it (1 the player) and pops it in.
    void showLiBao(int openedByPlayer);
    // The buy button: the player's purchase of the product.
    void submitLiBao(engine::Ref* sender);
    // The close button, and the payment path with a null sender: pops out,
    // then closeUICallBack (once, however often it is called).
    void closeUI(engine::Ref* sender);
    void closeUICallBack() override;

    int getPayId() const { return payId; }
    int getOpenedByPlayer() const { return openedByPlayer; }
    const std::string& getBgFrame() const { return bgFrame; }
    PAY_INFO* getProduct() const { return product; }
    engine::MenuItemSprite* getBuyButton() const { return buyButton; }
    engine::MenuItemSprite* getCloseButton() const { return closeButton; }

private:
    friend class engine::FactoryAccess;
    UI_LiBao() = default;

    void addGiftPackTitle(float bgX, float bgY, float& closeX, float& closeY, float bgW, float bgH);
    void addQuickTopUpTexts(float bgX, float bgY, float& closeX, float& closeY, float bgW, float bgH);
    // The chain rule of closeUICallBack.
    void chainValuePack();

    int payId = 0;
    PAY_INFO* product = nullptr;  // into gamePayList, which lives for the run
    std::string bgFrame;
    engine::Menu* menu = nullptr;  // child of contentLayer
    engine::MenuItemSprite* buyButton = nullptr;
    engine::MenuItemSprite* closeButton = nullptr;
    int openedByPlayer = 0;
};
