#pragma once
// The level-limit notice of the partner hall: a strip with a tab and a
// one-line summary drops in from the top edge; a touch on it pulls down the
// whole panel with four lines on how opened chapters cap the property tiers;
// it leaves by itself or on a touch outside the panel, then removes itself.
// While only the strip shows, touches outside it reach the hall below.
#include "engine/Layer.h"
#include "engine/RefPtr.h"
#include "engine/Size.h"

namespace engine {
class Event;
class EventListenerTouchOneByOne;
class Label;
class Sprite;
class Touch;
}

class UI_Limit_FPro_Lvl : public engine::Layer {
public:
    enum State { BUILT = 0, STRIP = 1, OPEN = 2, CLOSING = 3 };
    static constexpr float kStripSeconds = 2.5f;
    static constexpr float kOpenSeconds = 10.0f;

    // The notice in state 0, fully above the screen; null when it cannot be made.
    static UI_Limit_FPro_Lvl* createLimit(int levelCap);
    ~UI_Limit_FPro_Lvl() override;
    const char* typeName() const override { return "UI_Limit_FPro_Lvl"; }

    // Starts the notice (the argument, a scheduler's delta, is not used).
    void showLimit(float dt);
    // Group 0: tab and summary line; group 1: the four explanation lines.
    void updateUIState(int group, bool visible);
    void closeLimit();
    void closeLimitCallBack();

    virtual bool onTouchBegan(engine::Touch* touch, engine::Event* event);
    virtual void onTouchMoved(engine::Touch* touch, engine::Event* event);
    virtual void onTouchEnded(engine::Touch* touch, engine::Event* event);

    int getState() const { return state; }
    engine::Sprite* getPanel() const { return panel; }
    engine::Label* getLine(int i) const { return (i >= 0 && i < 5) ? lines[i] : nullptr; }

protected:
    friend class engine::FactoryAccess;
    UI_Limit_FPro_Lvl() = default;
    bool initLimit();

private:
    void removeTouchListener();
    engine::Label* addLine(const std::string& text, float size, float x, float y, float width, bool anchorLeft);

    int levelCap = 0;
    int state = BUILT;
    engine::Size winSize;
    engine::Sprite* panel = nullptr;  // child
    engine::Sprite* tab = nullptr;    // child
    // The summary line, then the title and the three explanation lines.
    engine::Label* lines[5] = {nullptr, nullptr, nullptr, nullptr, nullptr};
    engine::RefPtr<engine::EventListenerTouchOneByOne> touchListener;
};
