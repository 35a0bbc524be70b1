#pragma once
// The payment-channel panel for one real-money product: pay through an
// order the server makes (Alipay, act 1088: the network worker starts the
// payment with the server's order, for this product only) or with a prepaid
// card (YiBao, act 1061: number and password, sent as secret texts; an
// accepted card stores one pay log of pay type 2 with the server's order).
// Both requests go through the current network worker's request layer;
// without a worker nothing is sent.
#include "engine/LayerColor.h"
#include "engine/Rect.h"
#include "engine/RefPtr.h"
#include "engine/Size.h"
#include "shop/ReplyGuard.h"

struct PAY_INFO;
class GameEditBox;
class NetCallBack;
class NetPayload;

namespace engine {
class Event;
class EventListenerTouchOneByOne;
class Layer;
class LayerColor;
class MenuItemSprite;
class Node;
class Ref;
class Sprite;
class Touch;
}

class UI_Android_Cho_Pay : public engine::LayerColor {
public:
    static constexpr int kPayTypeCard = 2;
    static constexpr int kPayTypeOrder = 3;
    static constexpr int kBoxZ = 1000000;

    struct CardKind {
        int numberLength;
        int passwordLength;
        float x;  // of the touch area, from the card panel's background position
    };
    static const CardKind kCardKinds[2];

    // A new panel for the product (borrowed from gamePayList); null when the
    // layer cannot be made. The caller adds it.
    static UI_Android_Cho_Pay* createChoPay(PAY_INFO* product);

    ~UI_Android_Cho_Pay() override;
    const char* typeName() const override { return "UI_Android_Cho_Pay"; }
    virtual bool onTouchBegan(engine::Touch* touch, engine::Event* event);
    virtual void onTouchMoved(engine::Touch* touch, engine::Event* event);
    virtual void onTouchEnded(engine::Touch* touch, engine::Event* event);
    bool onTouchBeganTouchYiBao(engine::Touch* touch, engine::Event* event);
    void onTouchMovedTouchYiBao(engine::Touch* touch, engine::Event* event);
    void onTouchEndedTouchYiBao(engine::Touch* touch, engine::Event* event);

    void initChoPay();
    void touchToAndroidZhiFuBao(engine::Ref* sender);
    void touchToAndroidYiBao(engine::Ref* sender);
    void resertChoPayYiBaoType(int animate);
    void submitYiBaoPay(engine::Ref* sender);
    // The act-1061 listener.
    void toNetPayYiBaoCallBack(const NetPayload& payload);
    void removeAndroidChoPayUI(engine::Ref* sender);
    void removeAndroidChoPayUICallBack();
    void closePayMenuLayer(engine::Node* node);
    void removeAndroidYiBaoPayUI(engine::Ref* sender);
    void removeAndroidYiBaoPayCallBack();

    // ---- state, for the screens and tests
    PAY_INFO* getProduct() const { return product; }
    engine::Layer* getChoiceLayer() const { return choiceLayer; }
    engine::Layer* getCardLayer() const { return cardLayer; }
    engine::LayerColor* getDimLayer() const { return dimLayer; }
    engine::Sprite* getTick() const { return tick; }
    GameEditBox* getNumberBox() const { return numberBox; }
    GameEditBox* getPasswordBox() const { return passwordBox; }
    int getCardType() const { return cardType; }
    engine::MenuItemSprite* getAlipayButton() const { return alipayItem; }
    engine::MenuItemSprite* getCardButton() const { return cardItem; }
    engine::MenuItemSprite* getChoiceCloseButton() const { return choiceCloseItem; }
    engine::MenuItemSprite* getCardCloseButton() const { return cardCloseItem; }
    engine::MenuItemSprite* getCardPayButton() const { return cardPayItem; }
    const engine::Rect& getCardRect(int type) const { return cardRects[type == 1 ? 1 : 0]; }

private:
    friend class engine::FactoryAccess;
    UI_Android_Cho_Pay();

    void buildCardPanel();
    void showRefusal(const std::string& message);

    PAY_INFO* product = nullptr;  // into gamePayList, which lives for the run
    engine::Rect cardRects[2];
    engine::LayerColor* dimLayer = nullptr;  // child
    engine::Layer* choiceLayer = nullptr;    // child of the dim layer; null once gone
    engine::Layer* cardLayer = nullptr;      // child of the dim layer; null until built
    engine::Sprite* tick = nullptr;
    GameEditBox* numberBox = nullptr;
    GameEditBox* passwordBox = nullptr;
    int cardType = 0;
    NetCallBack* cardListener = nullptr;
    engine::MenuItemSprite* cardCloseItem = nullptr;
    engine::MenuItemSprite* cardPayItem = nullptr;
    engine::MenuItemSprite* alipayItem = nullptr;
    engine::MenuItemSprite* cardItem = nullptr;
    engine::MenuItemSprite* choiceCloseItem = nullptr;
    engine::RefPtr<engine::EventListenerTouchOneByOne> choiceTouchListener;
    engine::RefPtr<engine::EventListenerTouchOneByOne> cardTouchListener;
    engine::Size winSize;
    ReplyGuard cardGuard;
};
