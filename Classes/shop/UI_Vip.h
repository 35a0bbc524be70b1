#pragma once
// The month-card offer: a popup that sells the month card (pay id 81) at the
// store's price beside a struck price of seven times as much, with a tip
// while the player does not own the card's hero. Building it refreshes the
// store prices of the products up to and including the month card. It is the
// single open popup the payment path closes.
#include <string>

#include "engine/LayerColor.h"
#include "engine/RefPtr.h"

struct PAY_INFO;

namespace engine {
class Event;
class EventListenerTouchOneByOne;
class Label;
class MenuItemSprite;
class Ref;
class Sprite;
class Touch;
}

class UI_Vip : public engine::LayerColor {
public:
    static constexpr int kOpacity = 140;
    static constexpr int kMonthCardPayId = 81;

    // A new popup made the open one, built and opening; null (and no open
    // popup) when it cannot be made. The caller adds it to a node.
    static UI_Vip* create();
    static UI_Vip* getInstance();

    ~UI_Vip() override;
    const char* typeName() const override { return "UI_Vip"; }
    virtual bool onTouchBegan(engine::Touch* touch, engine::Event* event);

    void createUI();
    // Both buttons: tag 0 closes, tag 1 buys.
    void btnAction(engine::Ref* sender);
    void purchaseAction();
    // The close animation, then the popup leaves its parent (once).
    void removeAction();
    void uiInAction();
    // Whether the player owns the month card's hero.
    bool hasYaohu();
    void addListener();
    void removeListener();

    const std::string& getShownPrice() const { return shownPrice; }
    PAY_INFO* getProduct() const { return product; }
    engine::Sprite* getBackground() const { return background; }
    engine::Label* getStruckPrice() const { return struckPrice; }
    engine::Label* getPriceLabel() const { return priceLabel; }
    engine::Sprite* getTip() const { return tip; }
    engine::MenuItemSprite* getBuyButton() const { return buyButton; }
    engine::MenuItemSprite* getCloseButton() const { return closeButton; }

    // The currency sign shown before the struck price ("USD" becomes "$").
    static std::string currencySign(const std::string& code);
    // "%s%.0f" of the sign and the store price x 7, in double.
    static std::string struckPriceText(const std::string& code, double storePrice);

private:
    friend class engine::FactoryAccess;
    UI_Vip();

    void addPrices();
    void addButtons(float bgW, float bgH);

    engine::RefPtr<engine::EventListenerTouchOneByOne> touchListener;
    std::string shownPrice;
    engine::Sprite* background = nullptr;  // child
    PAY_INFO* product = nullptr;           // into gamePayList, which lives for the run
    engine::Label* struckPrice = nullptr;
    engine::Label* priceLabel = nullptr;
    engine::Sprite* tip = nullptr;
    engine::MenuItemSprite* buyButton = nullptr;
    engine::MenuItemSprite* closeButton = nullptr;
    bool removed = false;
};
