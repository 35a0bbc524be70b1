#pragma once
// The bonds picture: a modal popup that drops in from the top with one tall
// picture of the hero bonds in a vertically scrolled frame, and leaves again
// on a touch that begins and ends outside the frame.
#include <functional>

#include "engine/LayerColor.h"
#include "engine/RefPtr.h"
#include "engine/Size.h"

namespace engine {
class Event;
class EventListenerTouchOneByOne;
class Layer;
class Ref;
class ScrollView;
class Sprite;
class Touch;
}

class UI_JiBanDetails : public engine::LayerColor {
public:
    static constexpr float kViewWidth = 720.0f;
    static constexpr float kViewHeight = 482.0f;

    // Built and shown at once; the caller adds it. Null when it cannot be made.
    static UI_JiBanDetails* createProtocolUI();
    ~UI_JiBanDetails() override;
    const char* typeName() const override { return "UI_JiBanDetails"; }
    void onExit() override;

    void showUI();
    void closeUI(engine::Ref* sender);
    void closeUICallBack();
    // Called when the popup has closed; nothing by default.
    void setAgreeCallback(std::function<void()> callback) { closedCallBack = std::move(callback); }

    virtual bool onTouchBegan(engine::Touch* touch, engine::Event* event);
    virtual void onTouchMoved(engine::Touch* touch, engine::Event* event);
    virtual void onTouchEnded(engine::Touch* touch, engine::Event* event);
    void onTouchCancelled(engine::Touch* touch, engine::Event* event);

    engine::Layer* getContentLayer() const { return contentLayer; }
    engine::Sprite* getFrameBackground() const { return frameBackground; }
    engine::ScrollView* getScrollView() const { return scrollView; }
    engine::Sprite* getPicture() const { return picture; }

protected:
    friend class engine::FactoryAccess;
    UI_JiBanDetails() = default;
    bool initUI();

private:
    void removeTouchListener();

    engine::Size winSize;
    bool beganInside = false;
    engine::Layer* contentLayer = nullptr;       // child
    engine::Sprite* frameBackground = nullptr;   // in the content layer
    engine::ScrollView* scrollView = nullptr;    // in the frame
    engine::Sprite* picture = nullptr;           // in the scroll content
    engine::RefPtr<engine::EventListenerTouchOneByOne> touchListener;
    std::function<void()> closedCallBack = [] {};
};
