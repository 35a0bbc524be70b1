#pragma once
// The festival window: a modal pop-up with one tab per running festival
// activity, the egg activity (122, the egg panel) and the lottery (121, the
// lottery panel). It frames the panels, switches tabs, asks the server for
// the selected tab's record (silently, through its own request layer) and
// hands every record of an activity to that activity's panel.
//
// An answer to a request of a window that has since closed opens no new
// window (answersAClosedWindow()).
#include <vector>

#include "engine/LayerColor.h"
#include "engine/RefPtr.h"
#include "engine/Size.h"

class CurlHttp;
class NetPayload;

namespace engine {
class Event;
class Node;
class EventListenerTouchOneByOne;
class Layer;
class Menu;
class MenuItemSprite;
class Ref;
class Sprite;
class Touch;
}

class UI_FestivalActivity : public engine::LayerColor {
public:
    static constexpr int kPopupZ = 1000000;
    static constexpr int kEggs = 122;
    static constexpr int kLottery = 121;
    static constexpr int kFirstTabOffset = 35;
    static constexpr int kTabStep = 100;

    static UI_FestivalActivity* getInstance();
    // A new window, made the open one; null (and none open) when the layer
    // cannot be made. The caller adds it.
    static UI_FestivalActivity* createUI();
    // True while the reply being dispatched answers a request of a window
    // that has closed.
    static bool answersAClosedWindow();
    // What the hub does with a reply to act 122 or 121 (act: the request's):
    // with no window open, a new one with that activity's tab selected is
    // added to the hub (z 1000000), with the other activity's tab when
    // otherRunning; then the reply goes to the open window. A null reply or
    // a late answer of a closed window opens nothing. The open window, or null.
    static UI_FestivalActivity* openFromReply(engine::Node* hub, int act, const NetPayload& reply, bool otherRunning);

    ~UI_FestivalActivity() override;
    const char* typeName() const override { return "UI_FestivalActivity"; }
    void onEnter() override;
    void onExit() override;
    virtual bool onTouchBegan(engine::Touch* touch, engine::Event* event);
    virtual void onTouchMoved(engine::Touch* touch, engine::Event* event);
    virtual void onTouchEnded(engine::Touch* touch, engine::Event* event);

    // Builds the tab and panel of activity id if needed and shows or hides the panel.
    void createActivityUI(int id, bool selected);
    // Hands a reply of the activity to its panel (when it has one and the
    // reply carries that activity's record).
    void updateDataByActivityId(int id, const NetPayload& payload);
    void selMenuItem(engine::Ref* tab);
    void showUI();
    void closeUI(engine::Ref* sender);
    void closeUICallBack();

    // ---- state, for the screens and tests
    engine::Layer* getContentLayer() const { return contentLayer; }
    engine::Sprite* getFrame() const { return frame; }
    engine::Sprite* getHighlight() const { return highlight; }
    engine::MenuItemSprite* getEggTab() const { return eggTab; }
    engine::MenuItemSprite* getLotteryTab() const { return lotteryTab; }
    engine::Layer* getEggContainer() const { return eggContainer; }
    engine::Layer* getLotteryContainer() const { return lotteryContainer; }
    engine::MenuItemSprite* getCloseButton() const { return closeItem; }
    CurlHttp* getRequestLayer() const { return curlHttp; }
    int getNextTabOffset() const { return nextTabOffset; }
    const std::vector<engine::Layer*>& getContainers() const { return containers; }

private:
    friend class engine::FactoryAccess;
    UI_FestivalActivity() = default;

    bool initUI();

    engine::Size winSize;
    engine::Layer* contentLayer = nullptr;  // child
    CurlHttp* curlHttp = nullptr;           // child of the content layer
    engine::Layer* eggContainer = nullptr;
    engine::Layer* lotteryContainer = nullptr;
    engine::Sprite* highlight = nullptr;
    engine::Sprite* frame = nullptr;
    engine::Menu* menu = nullptr;
    engine::MenuItemSprite* lotteryTab = nullptr;
    engine::MenuItemSprite* eggTab = nullptr;
    engine::MenuItemSprite* closeItem = nullptr;
    int nextTabOffset = kFirstTabOffset;
    std::vector<engine::Layer*> containers;  // children of the content layer, in tab order
    engine::RefPtr<engine::EventListenerTouchOneByOne> touchListener;
};
