#pragma once
// The advert popup: a downloaded picture hanging below a close button over a
// dimmed screen. It swallows every touch; a tap on the picture hands its
// link to the platform; only the close button closes it.
#include <string>

#include "engine/LayerColor.h"
#include "engine/RefPtr.h"
#include "engine/Size.h"

namespace engine {
class Event;
class EventListenerTouchOneByOne;
class MenuItemSprite;
class Ref;
class Sprite;
class Texture2D;
class Touch;
}

class UI_AD : public engine::LayerColor {
public:
    // A new popup of the picture; null when the layer cannot be made. The
    // caller adds it.
    static UI_AD* createADLayer(engine::Texture2D* texture, const std::string& link);

    ~UI_AD() override;
    const char* typeName() const override { return "UI_AD"; }
    void onEnter() override;
    void onExit() override;
    virtual bool onTouchBegan(engine::Touch* touch, engine::Event* event);
    virtual void onTouchMoved(engine::Touch* touch, engine::Event* event);
    virtual void onTouchEnded(engine::Touch* touch, engine::Event* event);

    void initADLayer(engine::Texture2D* texture);
    void closeUI(engine::Ref* sender);
    void closeUICallBack();

    engine::Sprite* getPicture() const { return picture; }
    engine::MenuItemSprite* getCloseButton() const { return closeItem; }
    const std::string& getLink() const { return link; }
    bool hasTouchListener() const { return touchListener != nullptr; }

private:
    friend class engine::FactoryAccess;
    UI_AD() = default;

    engine::Size winSize;
    engine::Sprite* picture = nullptr;
    engine::MenuItemSprite* closeItem = nullptr;
    std::string link;
    engine::RefPtr<engine::EventListenerTouchOneByOne> touchListener;
};
