#pragma once
// The mailbox over the world hub: the player's mails, unread first, each
// newest first; a tapped mail shows its text, and the first opening of an
// unread mail gives its reward once (one grant: the mail read on that day,
// its reward, its id recorded as claimed). One message to customer support
// an hour, through the hub's request layer. The hub makes it once, keeps it
// hidden between showings and shows it on every mail-list reply.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/LayerColor.h"
#include "engine/RefPtr.h"
#include "engine/Size.h"
#include "data/GameRecords.h"
#include "shop/ReplyGuard.h"

class CurlHttp;
class GameEditBox;
class NetCallBack;
class NetPayload;
class UI_TV;

namespace engine {
class Event;
class EventListenerTouchOneByOne;
class Label;
class Layer;
class MenuItemSprite;
class Ref;
class Sprite;
class Touch;
}

class UI_YJ : public engine::LayerColor {
public:
    using CloseCallBack = std::function<void(void*)>;
    static constexpr int kPopupZ = 1000000;
    static constexpr int kHubZ = 4600;
    static constexpr int kHubTag = 118880;
    // One support message an hour.
    static constexpr int64_t kSupportWaitMs = 3600000;

    // A hidden mailbox; null when the layer cannot be made. The caller adds
    // it and calls showUIYJ().
    static UI_YJ* createUIYJ(CloseCallBack onClose);
    // What the hub does with a mail-list reply (act 32): the first time
    // (kept is null) a mailbox is made and added to the hub (z 4600, tag
    // 118880); every time it is shown with a fresh list. The mailbox the
    // hub keeps, or null when none can be made.
    static UI_YJ* showOnHub(engine::Node* hub, engine::Node* kept, CloseCallBack onClose);
    ~UI_YJ() override;
    const char* typeName() const override { return "UI_YJ"; }
    // The shown mailbox takes every touch.
    virtual bool onTouchBegan(engine::Touch* touch, engine::Event* event);
    virtual void onTouchMoved(engine::Touch* touch, engine::Event* event);
    virtual void onTouchEnded(engine::Touch* touch, engine::Event* event);

    bool initUIYJ();
    void showUIYJ();
    void initTV();
    // Opens mail index of the list.
    bool touchIdx(int index);
    void sendMsg(engine::Ref* sender);
    void checkSendKefu();
    void updateSendKefuData(int allowed);
    void toNetSendMsgCallBack(const NetPayload& payload);
    void closeUI(engine::Ref* sender);
    void closeUICallBack();

    // Whether a support message may be sent at `now` after one confirmed at
    // `lastSent` (both milliseconds since the epoch).
    static bool supportAllowed(int64_t now, int64_t lastSent);

    // ---- state, for the hub and tests
    engine::Layer* getContentLayer() const { return contentLayer; }
    UI_TV* getMailList() const { return mailTV; }
    engine::MenuItemSprite* getSendButton() const { return sendItem; }
    engine::MenuItemSprite* getCloseButton() const { return closeItem; }
    engine::Label* getSendHint() const { return hint1; }
    engine::Label* getWaitHint() const { return hint2; }
    GameEditBox* getMessageBox() const { return msgEdit; }
    // The ids of the listed mails, in list order.
    const std::vector<int64_t>& getShownMailIds() const { return shownIds; }
    bool hasTouchListener() const { return touchListener != nullptr; }
    const ReplyGuard& getSendGuard() const { return sendGuard; }

private:
    friend class engine::FactoryAccess;
    UI_YJ();

    void buildMenu(const engine::Vec2& bg, const engine::Size& bgSize);
    void buildHints(const engine::Vec2& bg);
    void buildMessageBox(const engine::Vec2& bg);
    // Reads the mail and gives its reward once; false when nothing could be
    // stored (the mail stays unread).
    bool openMail(USER_YJ_INFO& mail, bool* granted);
    void showText(const std::string& text);
    // The hub's request layer; made on the hub when it has none.
    static CurlHttp* hubRequestLayer();

    NetCallBack* sendListener = nullptr;  // held by the listener registry until removed
    ReplyGuard sendGuard;
    engine::Size winSize;
    engine::Layer* contentLayer = nullptr;  // child
    engine::Sprite* background = nullptr;
    UI_TV* mailTV = nullptr;  // child of contentLayer while built
    engine::Size listViewSize;
    engine::Size cellSize;
    engine::MenuItemSprite* sendItem = nullptr;
    engine::MenuItemSprite* closeItem = nullptr;
    engine::Label* hint1 = nullptr;
    engine::Label* hint2 = nullptr;
    GameEditBox* msgEdit = nullptr;
    CloseCallBack closeCallBack;
    engine::RefPtr<engine::EventListenerTouchOneByOne> touchListener;
    // The listed mails: pointers for the list builder, ids to find them again.
    std::vector<USER_YJ_INFO*> shownMails;
    std::vector<int64_t> shownIds;
    bool closing = false;
};
