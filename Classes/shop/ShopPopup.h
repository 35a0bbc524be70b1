#pragma once
// What the gift-pack and promotion offers share: a window-sized black layer
// that claims every touch while it is open, a window-sized content layer that
// pops in and out (scaling about the window's centre), and a close that
// plays the button sound every time but runs its callback once.
#include "engine/LayerColor.h"
#include "engine/RefPtr.h"
#include "engine/Size.h"

#include <functional>

namespace engine {
class Event;
class EventListenerTouchOneByOne;
class Layer;
class Touch;
}

class ShopPopup : public engine::LayerColor {
public:
    ~ShopPopup() override;
    // The popup claims every touch; nothing below it reacts.
    virtual bool onTouchBegan(engine::Touch* touch, engine::Event* event);
    virtual void onTouchMoved(engine::Touch* touch, engine::Event* event);
    virtual void onTouchEnded(engine::Touch* touch, engine::Event* event);

    engine::Layer* getContentLayer() const { return contentLayer; }
    bool hasTouchListener() const { return touchListener != nullptr; }
    // The close callback has run.
    bool isClosed() const { return closed; }
    // What closing does once the pop-out is over; runs once (a later call
    // does nothing).
    virtual void closeUICallBack() = 0;

protected:
    // The black layer of that opacity, its listener and the content layer.
    bool initPopup(int opacity);
    // The button sound, then the pop-out, then closeUICallBack(); a later
    // call only sounds (a pop-out started again would keep a popup tapped
    // while it goes on screen).
    void closeWithPopOut();
    // True the first time: the caller closes now.
    bool startClosing();
    // Leaves the parent; safe inside the popup's own action.
    void leaveParent();
    void removeTouchListener();

    engine::Size winSize;
    engine::Layer* contentLayer = nullptr;  // child
    engine::RefPtr<engine::EventListenerTouchOneByOne> touchListener;
    bool closing = false;  // the pop-out runs
    bool closed = false;
};
