#pragma once
// What the sign-in and the area dialogs share: a black dim layer over the
// window whose one-by-one touch listener claims and swallows every touch,
// the panel's content layer and background, one menu of buttons, and the
// custom event "close_LoginUI_Callback" that closes every such dialog open
// (each detaches its own listener when the event comes, so a second event
// does nothing). Closing disables the buttons; leaving the running scene
// removes both listeners.
#include "engine/EventListenerCustom.h"
#include "engine/EventListenerTouchOneByOne.h"
#include "engine/LayerColor.h"
#include "engine/RefPtr.h"
#include "engine/Size.h"

#include <string>

namespace engine {
class Color3B;
class Event;
class Label;
class Layer;
class Menu;
class Ref;
class Sprite;
class Touch;
}

class SceneDialog : public engine::LayerColor {
public:
    static constexpr const char* kCloseEvent = "close_LoginUI_Callback";

    ~SceneDialog() override;
    void onExit() override;

    // Starts the dialog's closing animation; the first call only.
    virtual void closeUI(engine::Ref* sender) = 0;
    // Removes the dialog once it has gone.
    void closeUICallBack();
    // The close event's handler.
    void onCloseEvent();

    virtual bool onTouchBegan(engine::Touch* touch, engine::Event* event);
    virtual void onTouchMoved(engine::Touch* touch, engine::Event* event);
    virtual void onTouchEnded(engine::Touch* touch, engine::Event* event);
    virtual void onTouchCancelled(engine::Touch* touch, engine::Event* event);

    bool isClosing() const { return closing_; }
    bool hasTouchListener() const { return touchListener != nullptr; }
    bool hasCloseListener() const { return closeListener != nullptr; }
    engine::Layer* getContentLayer() const { return contentLayer; }
    engine::Sprite* getBackground() const { return bgSprite; }
    engine::Menu* getMenu() const { return menu; }

protected:
    SceneDialog() = default;

    // The dim layer over the window and both listeners.
    bool initDialog();
    // The content layer with the panel background at (x, y) and the menu on it.
    void buildPanel(const std::string& backgroundFrame, float x, float y);
    // False when closing has already started; otherwise starts it: sound,
    // buttons disabled.
    bool beginClosing();
    // A text without shadow, centred and top-aligned, added to the background.
    engine::Label* addText(const std::string& text, float size, const engine::Color3B& colour, float x, float y,
                           bool outlined);
    void removeListeners();

    engine::Size winSize;
    engine::Layer* contentLayer = nullptr;  // child
    engine::Sprite* bgSprite = nullptr;     // child of contentLayer
    engine::Menu* menu = nullptr;           // child of bgSprite
    engine::RefPtr<engine::EventListenerTouchOneByOne> touchListener;
    engine::RefPtr<engine::EventListenerCustom> closeListener;
    bool closing_ = false;
};
