#pragma once
// The rewarded-video dialog: offers a video when the server allows one (views
// left, the wait since the last claimed reward) and a network has one ready,
// starts it, shows the reward once the Java side reports it watched to the
// end, credits it and rains coins or premium pieces across the screen.
//
// A reward is credited only for this dialog's own play: the play clears the
// stored reward and any earlier completion report, the answer to its act-111
// request (and no other) sets the reward, and the claim needs both that
// answer and a completion report after the play, in either order. The claim
// is one grant, made once; the kind and amount rules are the grant's.
#include <cstdint>
#include <functional>

#include "engine/LayerColor.h"
#include "engine/RefPtr.h"
#include "engine/Size.h"
#include "shop/ReplyGuard.h"

class CurlHttp;
class NetCallBack;
class NetPayload;

namespace engine {
class Event;
class Node;
class EventListenerTouchOneByOne;
class Label;
class Layer;
class MenuItemSprite;
class Ref;
class Sprite;
class SpriteBatchNode;
class Touch;
}

class UI_VideoAD : public engine::LayerColor {
public:
    static constexpr int kPopupZ = 1000000;
    static constexpr int kPopupTag = 118880;
    static constexpr float kCheckSeconds = 0.2f;
    static constexpr int kNetworkCheckSeconds = 4;
    static constexpr int kChartboost = 1;
    static constexpr int kVungle = 2;
    static constexpr int kUnityAds = 3;
    static constexpr int kRewardCoins = 0;
    static constexpr int kRewardPremium = 1;

    // A new dialog with the server's views left, wait in minutes and network
    // id; null when the layer cannot be made. The caller adds it.
    static UI_VideoAD* createUI(int remain, int scapminute, int adid);
    // What the hub does once the player asked for the dialog: a new dialog
    // whose close runs onClose (with null), added to the hub (z 1000000, tag
    // 118880). Null when none can be made.
    static UI_VideoAD* openOnHub(engine::Node* hub, int remain, int scapminute, int adid,
                                 std::function<void(void*)> onClose);

    ~UI_VideoAD() override;
    const char* typeName() const override { return "UI_VideoAD"; }
    void onEnter() override;
    void onExit() override;
    virtual bool onTouchBegan(engine::Touch* touch, engine::Event* event);
    virtual void onTouchMoved(engine::Touch* touch, engine::Event* event);
    virtual void onTouchEnded(engine::Touch* touch, engine::Event* event);

    // Runs once the dialog has slid out.
    void setFuncCallback(std::function<void()> callback);
    void playVideo(engine::Ref* sender);
    void claimReward(engine::Ref* sender);
    void closeUI(engine::Ref* sender);
    // The act-111 listener.
    void claimRewardCallBack(const NetPayload& payload);
    // Every 0.2 s: which view shows, and the networks asked for a video.
    void checkThread(float dt);
    void dropDataThread(float dt);
    void showUI();
    void closeUICallBack();

    // ---- state, for the screens and tests
    engine::Layer* getPanel() const { return panel; }
    engine::Layer* getOfferView() const { return offerView; }
    engine::Layer* getRewardView() const { return rewardView; }
    engine::MenuItemSprite* getPlayButton() const { return playItem; }
    engine::MenuItemSprite* getClaimButton() const { return claimItem; }
    engine::MenuItemSprite* getCloseButton() const { return closeItem; }
    engine::Sprite* getDisabledPicture() const { return disabledSprite; }
    engine::Sprite* getRewardIcon() const { return rewardIcon; }
    engine::Label* getStatusLabel() const { return statusLabel; }
    engine::Label* getAmountLabel() const { return amountLabel; }
    engine::SpriteBatchNode* getDropLayer() const { return dropLayer; }
    CurlHttp* getRequestLayer() const { return curlHttp; }
    int getViewsLeft() const { return viewsLeft; }
    int getWaitMinutes() const { return waitMinutes; }
    int getNetworkId() const { return networkId; }
    int getChosenNetwork() const { return chosenNetwork; }
    int getRewardType() const { return rewardType; }
    int getRewardAmount() const { return rewardAmount; }
    bool isVideoReady() const { return videoReady; }
    bool isPlaying() const { return playing; }
    int getCoinsToDrop() const { return coinsToDrop; }
    int getPremiumToDrop() const { return premiumToDrop; }

private:
    friend class engine::FactoryAccess;
    UI_VideoAD();

    bool initUI(int remain, int scapminute, int adid);
    void buildOfferView(float bgX, float bgY, const engine::Size& bg);
    void buildRewardView(float bgX, float bgY, const engine::Size& bg);
    void showStatus(const std::string& text);
    void showRewardView();
    // Asks the networks for a video (the loading view's step).
    void askNetworks();
    // True when the Java side reported this dialog's play watched and its
    // act-111 answer has come.
    bool rewardReady() const;
    // No stored reward, nothing to drop, no completion report.
    void forgetReward();

    engine::Size winSize;
    engine::Layer* panel = nullptr;  // child
    NetCallBack* rewardListener = nullptr;
    bool videoReady = false;
    int rewardType = -1;
    int chosenNetwork = kChartboost;
    engine::Label* amountLabel = nullptr;
    engine::Layer* offerView = nullptr;
    engine::Layer* rewardView = nullptr;
    engine::Sprite* background = nullptr;
    engine::RefPtr<engine::EventListenerTouchOneByOne> touchListener;
    engine::MenuItemSprite* playItem = nullptr;
    engine::MenuItemSprite* claimItem = nullptr;
    engine::MenuItemSprite* closeItem = nullptr;
    engine::Sprite* rewardIcon = nullptr;
    engine::Sprite* disabledSprite = nullptr;
    engine::Label* statusLabel = nullptr;
    int viewsLeft = 0;
    int waitMinutes = 1;
    int networkId = 0;
    engine::SpriteBatchNode* dropLayer = nullptr;
    int coinsToDrop = 0;
    int premiumToDrop = 0;
    int rewardAmount = 0;
    std::function<void()> closeCallback;
    CurlHttp* curlHttp = nullptr;  // child
    bool playing = false;          // a play was started and its reward not yet claimed
    bool answered = false;         // the play's act-111 answer has come
    ReplyGuard rewardGuard;
};
