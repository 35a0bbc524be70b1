#pragma once
// The mystery merchant: a dimmed layer over the world hub with the merchant,
// a shelf of up to nine offers from the server, a refresh button with its
// price, the time left, the player's coins and premium currency with their
// shop buttons, and a tooltip per offer with a buy button.
//
// The server decides everything: every offer list (child 131) refills the
// shelf whoever asked for it; a purchase (child 133) grants only when it
// answers this screen's own buy request, names the slot asked for while it
// is on sale and keeps the amount rules (MerchantAnswer), and then the goods,
// the charge and the sold-out slot are one grant; a refresh charge (child
// 132) is taken only for this screen's own refresh request. A refused answer
// changes nothing; the next list resyncs the shelf.
#include <string>
#include <vector>

#include "engine/LayerColor.h"
#include "engine/RefPtr.h"
#include "engine/Size.h"
#include "shop/MySteryGood.h"
#include "shop/ReplyGuard.h"

class Countdown_Label;
class CurlHttp;
class MerchantAnswer;
class NetCallBack;
class NetPayload;

namespace engine {
class Event;
class EventListenerTouchOneByOne;
class Label;
class MenuItemSprite;
class Node;
class Ref;
class Scale9Sprite;
class Sprite;
class Touch;
}

class UI_MysteryShop : public engine::LayerColor {
public:
    static constexpr int kPopupZ = 1000000;
    static constexpr int kPopupTag = 118880;
    static constexpr int kOpacity = 140;
    static constexpr int kSlots = 9;
    // Node tags.
    static constexpr int kTagClose = 0;
    static constexpr int kTagRefresh = 100;
    static constexpr int kTagRefreshIcon = 200;
    static constexpr int kTagRefreshPrice = 201;
    static constexpr int kTagCountdown = 300;
    static constexpr int kTagShelf = 1000;
    static constexpr int kTagOffer = 1000;   // + slot
    static constexpr int kTagBuy = 10000;    // + slot

    // A new merchant, made the open one; null (and none open) when the layer
    // cannot be made. The caller adds it and calls updateData.
    static UI_MysteryShop* create();
    static UI_MysteryShop* getInstance();
    // What the hub does with an offer list (child 131): when no merchant is
    // open, a new one is added to the hub (z 1000000, tag 118880) and filled;
    // an open one refills itself. The open merchant, or null.
    static UI_MysteryShop* openFromList(engine::Node* hub, const NetPayload& list);

    ~UI_MysteryShop() override;
    const char* typeName() const override { return "UI_MysteryShop"; }
    void onExit() override;
    virtual bool onTouchBegan(engine::Touch* touch, engine::Event* event);

    // Rebuilds the shelf and the refresh price from an offer list (child 131).
    void updateData(const engine::JsonValue& child);
    // Key listeners of children 131, 133 and 132.
    void toNetGetShopList(const NetPayload& child);
    void toNetBuy(const NetPayload& child);
    void toNetRefresh(const NetPayload& child);
    // Every button of the screen, told apart by tag.
    void btnAction(engine::Ref* sender);
    void showGoodTip(int slot);
    void buyIndex(int slot);
    bool judgeRefreshEnable();
    void removeShowTip();
    void removeAction();
    void menuToMoneyPay(engine::Ref* sender);
    void menuToGoldPay(engine::Ref* sender);
    // Every 0.1 s: the two balance labels.
    void mainThread(float dt);
    void setDJSTime(long seconds);

    // ---- state, for the screens and tests
    const std::vector<MySteryGood>& getGoods() const { return goods; }
    const std::vector<engine::MenuItemSprite*>& getGoodsButtons() const { return goodsButtons; }
    engine::Node* getShelf() const { return shelf; }
    engine::Node* getContentNode() const { return contentNode; }
    engine::Node* getTooltip() const { return tooltip; }
    engine::MenuItemSprite* getTooltipBuyButton() const { return tooltipBuy; }
    engine::MenuItemSprite* getRefreshButton() const { return refreshItem; }
    engine::MenuItemSprite* getCloseButton() const { return closeItem; }
    engine::Label* getRefreshPriceLabel() const { return refreshPriceLabel; }
    engine::Sprite* getRefreshIcon() const { return refreshIcon; }
    engine::Label* getCoinLabel() const { return moneyLabel; }
    engine::Label* getPremiumLabel() const { return goldLabel; }
    Countdown_Label* getCountdown() const { return countdown; }
    CurlHttp* getRequestLayer() const { return curlHttp; }
    int getRefreshPriceType() const { return refreshPriceType; }
    int getRefreshPrice() const { return refreshPrice; }
    int getPendingSlot() const { return pendingSlot; }
    bool isClosing() const { return closing; }

private:
    friend class engine::FactoryAccess;
    UI_MysteryShop();

    bool initShop();
    void createUI();
    void createUpUI();
    void addListener();
    void removeListeners();
    void uiInAction();
    // Offer node of list element i (button tag 1000 + i).
    engine::Node* createItemWithData(const MySteryGood& good, int tag);
    void addTooltipLine(engine::Node* parent, const std::string& text, bool first, float& y, float& width);
    std::vector<std::string> tipLines(const MySteryGood& good) const;
    void markSoldOut(int slot);
    void applyPurchase(const MerchantAnswer& answer);
    static void pulse(engine::Label* label, int value);
    void leaveParent();

    engine::RefPtr<engine::EventListenerTouchOneByOne> touchListener;
    engine::Sprite* background = nullptr;   // child
    engine::Node* contentNode = nullptr;    // child of the background
    engine::Node* shelf = nullptr;          // child of the content node
    engine::Label* moneyLabel = nullptr;
    engine::Label* goldLabel = nullptr;
    NetCallBack* listListener = nullptr;    // held by the registry until removed
    NetCallBack* buyListener = nullptr;
    NetCallBack* refreshListener = nullptr;
    CurlHttp* curlHttp = nullptr;           // child
    std::vector<MySteryGood> goods;
    std::vector<engine::MenuItemSprite*> goodsButtons;  // children of the shelf's offer nodes
    bool closing = false;
    int refreshPriceType = 1;
    int refreshPrice = 0;
    engine::Node* tooltip = nullptr;        // child; cleared when it goes
    engine::MenuItemSprite* tooltipBuy = nullptr;
    engine::MenuItemSprite* refreshItem = nullptr;
    engine::MenuItemSprite* closeItem = nullptr;
    engine::Sprite* refreshIcon = nullptr;
    engine::Label* refreshPriceLabel = nullptr;
    Countdown_Label* countdown = nullptr;
    engine::Size winSize;
    int pendingSlot = -1;  // the slot of the buy request awaited
    ReplyGuard buyGuard;
    ReplyGuard refreshGuard;
};
