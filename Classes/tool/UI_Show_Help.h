#pragma once
// One full-screen help picture over the darkened window; a touch that ends
// outside the picture closes it. The picture is a file under
// "DUV_QOV_RPG/PNG/" (isFile non-zero) or a loaded sprite frame.
#include <map>
#include <string>

#include "engine/LayerColor.h"
#include "engine/RefPtr.h"
#include "engine/Size.h"

namespace engine {
class Event;
class EventListenerTouchOneByOne;
class Sprite;
class Touch;
}

class UI_Show_Help : public engine::LayerColor {
public:
    // A new popup with its picture at scale 0; null when the layer cannot be made.
    static UI_Show_Help* createHelp(const std::string& name, int isFile);
    ~UI_Show_Help() override;
    const char* typeName() const override { return "UI_Show_Help"; }

    void initHelp();
    // The open animation; the argument is not used, so it can be scheduled.
    void showHelp(float dt);
    void closeUI();
    void closeUICallBack();

    virtual bool onTouchBegan(engine::Touch* touch, engine::Event* event);
    virtual void onTouchMoved(engine::Touch* touch, engine::Event* event);
    virtual void onTouchEnded(engine::Touch* touch, engine::Event* event);

    engine::Sprite* getPicture() const { return picture; }
    bool hasTouchListener() const { return touchListener != nullptr; }

protected:
    friend class engine::FactoryAccess;
    UI_Show_Help() = default;

    engine::Size winSize;
    int isFile = 0;
    engine::Sprite* picture = nullptr;
    std::string picName;
    engine::RefPtr<engine::EventListenerTouchOneByOne> touchListener;
    std::map<std::string, int> loadedPictures;
};
