#pragma once
// The per-screen network worker. Every frame it runs the background
// exchange with the server (status poll, time check, pay-log and promotion
// uploads, the activation report), counts online time, delivers confirmed
// purchases and animates its notice plates; it forwards some replies to its
// owner screen as numbered events:
//   1 purchases were delivered this frame (payload null)
//   2 the time reply arrived, 3 the status-poll reply, 4 the act-100000 reply.
// Its timers live in netTimeConfigInfo, so they carry on from one screen's
// worker to the next. The latest worker is getInstance().
#include "engine/Node.h"
#include "engine/RefPtr.h"
#include "engine/Size.h"

#include <functional>
#include <string>
#include <vector>

class CurlHttp;
class NetCallBack;
class NetPayload;
class UI_Net_Pay_SP;

namespace engine {
class Event;
class EventListenerTouchOneByOne;
class Touch;
}

class UI_Net_Main_Thread : public engine::Node {
public:
    static constexpr int kWorkerZ = 1600000;
    static constexpr float kNoticeDelay = 0.1f;

    using OwnerCallBack = std::function<void(int event, const NetPayload& payload)>;

    // A new worker on the screen's request layer (or one of its own when
    // null); it becomes the current worker. The caller adds it at kWorkerZ.
    static UI_Net_Main_Thread* createNetMainThread(CurlHttp* requestLayer, OwnerCallBack ownerCallBack);
    // The latest worker, or null once it is destroyed.
    static UI_Net_Main_Thread* getInstance();

    UI_Net_Main_Thread();
    ~UI_Net_Main_Thread() override;
    virtual bool onTouchBegan(engine::Touch* touch, engine::Event* event);
    virtual void onTouchMoved(engine::Touch* touch, engine::Event* event);
    virtual void onTouchEnded(engine::Touch* touch, engine::Event* event);
    const char* typeName() const override { return "UI_Net_Main_Thread"; }

    void initNetPay();
    // The frame step; dt in seconds.
    void mainThread(float dt);

    // ---- notice plates
    void addSend(const std::string& frameName, engine::Node* content, float holdSeconds);
    // One item received: kinds 0 coins, 1 premium, 2 goods, 3 hero, 4 stamina,
    // 5 stamina cap, 6 battle slot.
    void addPaySend(int kind, int value, bool firstPurchaseBonus, bool newYearBonus);
    void addSendTS(const std::string& text);
    void addPayWaitResultCallBackSend();
    void addFXCallBackSend(int result);
    // The pay-wait notice or the share-result notice, 0.1 s from now.
    void showPayWaitLater();
    void showShareResultLater(bool success);

    // ---- switches asked of the server (silent)
    void getNewYearConfig();
    void getVipConfig();
    void getADConfig();

    // ---- touch block over everything below the worker
    void addPNoTouchListener();
    void removePNoTouchListener();

    // ---- purchases
    // Starts the purchase of a product through the current worker.
    static void toPay(int payId);
    void checkUIToPay(int payId);
    // Asks the server for a payment-channel order of the product (act 1088,
    // modal, pay type 3) through the worker's request layer; its answer
    // starts one payment, for that product only. False when the request
    // could not be sent (no layer, another modal request is out).
    bool requestPayOrder(int payId, int price, const std::string& name);
    // The product whose payment-channel order is awaited; 0 for none.
    int getOrderPayId() const { return orderPayId; }

    // ---- reply listeners
    void toNetPayBeginCallBack(const NetPayload& payload);
    void toNetSysTimeCallBack(const NetPayload& payload);
    void toNetGameStatusCallBack(const NetPayload& payload);
    void toNetPayGetPayOrderCallBack(const NetPayload& payload);
    void toNetGameShowPJCallBack(const NetPayload& payload);
    void toNetGameShowNewYearCallBack(const NetPayload& payload);
    void toNetGameShowVipCallBack(const NetPayload& payload);
    void toNetADConfigCallBack(const NetPayload& payload);
    void toNetLoginCallBack(const NetPayload& payload);

    // What reveals the start screen's enter button after a platform sign-in
    // (the start screen installs it).
    static void setEnterButtonReveal(std::function<void()> reveal);

    int getPayId() const { return payId; }
    CurlHttp* getRequestLayer() const { return requestLayer.get(); }
    // The queued plates, oldest first.
    std::vector<UI_Net_Pay_SP*> getNoticeQueue() const;
    bool hasPayBlockListener() const { return payBlockListener != nullptr; }
    float getRiseLine() const { return riseLine; }
    float getFadeLine() const { return fadeLine; }

private:
    void registerListeners();
    void removeListeners();
    void notifyOwner(int event, const NetPayload& payload);
    void send(int act, const char* s1 = nullptr, const char* s2 = nullptr, int p1 = 0);

    void animateNotices(float dt);
    void animatePlate(UI_Net_Pay_SP* plate, float dt, bool& activeSeen);
    void uploadPayLogs();
    void uploadPromotions();
    void checkServerTime();
    void pollStatus();
    void saveOnlineTime();
    void reportActivation();

    int payId = 0;
    int orderPayId = 0;
    std::vector<std::pair<int, NetCallBack*>> listeners;  // act, handle
    engine::RefPtr<engine::EventListenerTouchOneByOne> payBlockListener;
    std::vector<engine::RefPtr<UI_Net_Pay_SP>> noticeQueue;  // oldest first
    engine::RefPtr<CurlHttp> requestLayer;
    engine::Size winSize;
    float riseLine = 0.0f;
    float fadeLine = 0.0f;
    OwnerCallBack ownerCallBack;
};
