#pragma once
// The shop (screen id 13): the exchange page (page 0: premium currency for
// coins and stamina) and the top-up page (page 1: real-money products through
// the purchase road), the player's counters, a column of gift-pack offers on
// the left, the first-purchase tip, the new-year and double-coupon notices and
// the redeem-code panel. The close button goes back to the screen it was
// opened from.
#include <string>
#include <vector>

#include "engine/Layer.h"
#include "engine/RefPtr.h"
#include "engine/Size.h"
#include "engine/Vec2.h"
#include "shop/ReplyGuard.h"
#include "tool/ResourceLists.h"

struct PAY_INFO;
class CurlHttp;
class GameEditBox;
class NetCallBack;
class NetPayload;
class UI_TV;

namespace engine {
class Armature;
class Event;
class EventListenerTouchOneByOne;
class Label;
class LayerColor;
class Menu;
class MenuItemSprite;
class Node;
class Ref;
class Scene;
class Sprite;
class Touch;
}

class Scene_Pay : public engine::Layer {
public:
    static constexpr int kPageExchange = 0;
    static constexpr int kPageTopUp = 1;
    static constexpr int kPopupZ = 1000000;
    static constexpr int kRefillMs = 15000;

    // A new scene holding a new shop on that page, returning to backId.
    static engine::Scene* scene(int page, int backId);
    static Scene_Pay* create();
    static Scene_Pay* getInstance();

    ~Scene_Pay() override;
    bool init() override;
    const char* typeName() const override { return "Scene_Pay"; }
    void onEnter() override;
    void onExit() override;
    virtual bool onTouchBegan(engine::Touch* touch, engine::Event* event);
    virtual void onTouchMoved(engine::Touch* touch, engine::Event* event);
    virtual void onTouchEnded(engine::Touch* touch, engine::Event* event);

    // Builds the whole screen; false only when the layer cannot be made.
    bool initPay();
    void showUI(int page);
    // Taps on the grids' price buttons, by index in the page's list.
    bool touchPayIdx(int index);
    bool touchDHIdx(int index);
    // OK of the not-enough-premium box: the top-up page of that shop.
    static bool goToPayGold(void* shop);
    void toBackScene(engine::Ref* sender);
    void menuPayBLB(engine::Ref* sender);
    void menuPaySLB(engine::Ref* sender);
    void menuPayDLB(engine::Ref* sender);
    // The network worker's events: 1 purchases delivered, 4 the hidden-functions switch.
    void autoNetThreadCallBack(int event, const NetPayload& payload);
    void initCSLayer();
    void showCSLayer(engine::Ref* sender);
    void hideCSLayer(engine::Ref* sender);
    void initDoubleLayer();
    void showDoubleLayer(engine::Ref* sender);
    void hideDoubleLayer(engine::Ref* sender);
    void mainThread(float dt);
    void initCallBack(float dt);
    void initResCache();
    void removeResCache();
    void resertGTV();

    // ---- the redeem-code panel
    void initDHMLayer();
    void toDHM(engine::Ref* sender);
    void closeDHM(engine::Ref* sender);
    void dhmCloseCallBack(engine::Node* node);
    void lqDHM(engine::Ref* sender);
    void toNetDHMCallBack(const NetPayload& payload);

    // ---- state, for the screens and tests
    int getPage() const { return page; }
    int getBackId() const { return backId; }
    const std::vector<PAY_INFO*>& getTopUpList() const { return payList; }
    const std::vector<PAY_INFO*>& getExchangeList() const { return dhList; }
    UI_TV* getExchangeGrid() const { return dhTV; }
    UI_TV* getTopUpGrid() const { return payTV; }
    engine::Sprite* getTopUpTab() const { return czTab; }
    engine::Sprite* getExchangeTab() const { return dhTab; }
    engine::Sprite* getPurchaseTip() const { return payTip; }
    engine::MenuItemSprite* getPackButton(int payId) const;
    engine::Armature* getPackFigure(int payId) const;
    engine::MenuItemSprite* getCloseButton() const { return closeItem; }
    engine::MenuItemSprite* getRedeemButton() const { return dhmItem; }
    engine::MenuItemSprite* getRedeemClaimButton() const { return dhmClaimItem; }
    engine::MenuItemSprite* getRedeemCloseButton() const { return dhmCloseItem; }
    engine::MenuItemSprite* getNewYearButton() const { return csItem; }
    engine::MenuItemSprite* getCouponButton() const { return doubleItem; }
    engine::Armature* getNewYearFigure() const { return csArm; }
    engine::Armature* getCouponFigure() const { return doubleArm; }
    engine::LayerColor* getRedeemDimLayer() const { return dhmBgLayer; }
    engine::Layer* getRedeemPanel() const { return dhmLayer; }
    engine::LayerColor* getNewYearDimLayer() const { return csBgLayer; }
    engine::Layer* getNewYearPanel() const { return csLayer; }
    engine::LayerColor* getCouponDimLayer() const { return doubleBgLayer; }
    engine::Layer* getCouponPanel() const { return doubleLayer; }
    GameEditBox* getCodeBox() const { return dhmEditBox; }
    CurlHttp* getRequestLayer() const { return curlHttp; }
    engine::Label* getCoinLabel() const { return moneyLabel; }
    engine::Label* getPremiumLabel() const { return goldLabel; }
    engine::Label* getStaminaLabel() const { return tlzLabel; }
    float getPackColumnTop() const { return packTop; }
    int getRefillTimer() const { return refillMs; }
    const ReplyGuard& getRedeemGuard() const { return dhmGuard; }

private:
    friend class engine::FactoryAccess;
    Scene_Pay();

    void buildMenu();
    void buildCounters();
    void buildFrame();
    void buildLists();
    void buildGrids();
    // A hidden, paused grid of the list at the list position.
    UI_TV* makeGrid(int kind, std::vector<PAY_INFO*>& list, bool (Scene_Pay::*tap)(int));
    void buildPurchaseTip();
    void buildPackColumn();
    void buildNewYearButton();
    void buildCouponButton(float offset);
    // One gift-pack button with its figure at the column's next place.
    void addPackButton(int payId, const char* picture, const char* figure, void (Scene_Pay::*handler)(engine::Ref*));
    void removePack(int payId);
    void layOutPacks();
    void openGiftPack(const char* bgFrame, int payId, engine::Ref* sender);
    void updateTipAndCoupon();
    // A notice: a dim layer over the shop holding a window-sized panel.
    void buildNotice(engine::LayerColor*& dim, engine::Layer*& panel, engine::Node* picture,
                     void (Scene_Pay::*close)(engine::Ref*));
    void showNotice(engine::LayerColor* dim, engine::Layer* panel,
                    engine::RefPtr<engine::EventListenerTouchOneByOne>& listener);
    void hideNotice(engine::LayerColor* dim, engine::Layer* panel,
                    engine::RefPtr<engine::EventListenerTouchOneByOne>& listener);
    engine::Vec2 noticeAnchor() const;
    void showMessage(const std::string& text);
    void grantRedeemAnswer(const engine::JsonValue& child);

    // One offer of the gift-pack column.
    struct Pack {
        int payId = 0;
        engine::MenuItemSprite* button = nullptr;  // child of the menu; cleared when removed
        engine::Armature* figure = nullptr;        // child of the shop; cleared when removed
    };

    std::vector<PAY_INFO*> payList;  // into gamePayList, which lives for the run
    std::vector<PAY_INFO*> dhList;
    NetCallBack* dhmListener = nullptr;  // held by the listener registry until removed
    int backId = 0;
    UI_TV* dhTV = nullptr;
    UI_TV* payTV = nullptr;
    int page = 0;
    engine::Size winSize;
    int shownMoney = 0;
    int shownGold = 0;
    int moneyStep = 100;
    int goldStep = 40;
    float packX = 5;
    float packTop = 0;
    float packStep = 120;
    int refillMs = 0;
    engine::Menu* menu = nullptr;
    engine::Label* moneyLabel = nullptr;
    engine::Label* goldLabel = nullptr;
    engine::Label* tlzLabel = nullptr;
    engine::Sprite* czTab = nullptr;
    engine::Sprite* dhTab = nullptr;
    engine::Sprite* payTip = nullptr;
    engine::Sprite* titleSprite = nullptr;
    engine::LayerColor* dhmBgLayer = nullptr;
    engine::Layer* dhmLayer = nullptr;
    engine::LayerColor* csBgLayer = nullptr;
    engine::Layer* csLayer = nullptr;
    engine::LayerColor* doubleBgLayer = nullptr;
    engine::Layer* doubleLayer = nullptr;
    CurlHttp* curlHttp = nullptr;
    GameEditBox* dhmEditBox = nullptr;
    engine::RefPtr<engine::EventListenerTouchOneByOne> screenListener;
    engine::RefPtr<engine::EventListenerTouchOneByOne> dhmTouchListener;
    engine::RefPtr<engine::EventListenerTouchOneByOne> csTouchListener;
    engine::RefPtr<engine::EventListenerTouchOneByOne> doubleTouchListener;
    std::vector<Pack> packs;  // in column order 80, 70, 82
    engine::Armature* csArm = nullptr;
    engine::MenuItemSprite* csItem = nullptr;
    engine::Armature* doubleArm = nullptr;
    engine::MenuItemSprite* doubleItem = nullptr;
    engine::MenuItemSprite* dhmItem = nullptr;
    engine::MenuItemSprite* closeItem = nullptr;
    engine::MenuItemSprite* dhmCloseItem = nullptr;
    engine::MenuItemSprite* dhmClaimItem = nullptr;
    engine::Size listViewSize;
    engine::Size listCellSize;
    engine::Vec2 listPos;
    ReplyGuard dhmGuard;
    ResourceLists resources_;
};
