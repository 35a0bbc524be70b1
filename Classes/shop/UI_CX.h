#pragma once
// The time-limited promotion popup: the promoted product with its doubled
// premium amount, price, description and a countdown to the offer's end. The
// offer is "shown" (state 4, in memory only) while the popup is open and back
// to running (1) when it closes, unless the payment path bought it meanwhile.
// It is the single open popup the payment path closes. Once the countdown
// reads 00:00:00 the buy button is disabled.
#include "shop/ShopPopup.h"

struct USER_CX_P_INFO;

namespace engine {
class Label;
class MenuItemSprite;
class Ref;
}

class UI_CX : public ShopPopup {
public:
    static constexpr int kPopupZ = 1000000;

    // A new popup for the offer, made the open one; null when the layer
    // cannot be made.
    static UI_CX* createCX(USER_CX_P_INFO* offer);
    static UI_CX* getInstance();

    ~UI_CX() override;
    const char* typeName() const override { return "UI_CX"; }

    void initCX();
    // Every second: the countdown.
    void mainThread(float dt);
    void submitCX(engine::Ref* sender);
    // The close button, and the payment path with a null sender: pops out,
    // then closeUICallBack (once, however often it is called).
    void closeUI(engine::Ref* sender);
    void closeUICallBack() override;

    USER_CX_P_INFO* getCxpInfo() const { return offer; }
    engine::Label* getCountdownLabel() const { return countdown; }
    engine::MenuItemSprite* getBuyButton() const { return buyButton; }
    engine::MenuItemSprite* getCloseButton() const { return closeButton; }

private:
    friend class engine::FactoryAccess;
    UI_CX() = default;

    void addProductTexts(float bgX, float bgY);
    void updateCountdown();

    USER_CX_P_INFO* offer = nullptr;  // into userCxpInfoList, whose records stay for the run
    engine::Label* countdown = nullptr;
    engine::MenuItemSprite* buyButton = nullptr;
    engine::MenuItemSprite* closeButton = nullptr;
};
