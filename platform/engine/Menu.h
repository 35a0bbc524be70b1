#pragma once
// A layer of menu items. A touch that begins on an enabled, visible item is
// claimed (and swallowed); the item under the finger is shown selected; the
// item fires when the touch is released on it. By default the menu sits at
// the window's centre and its items are placed relative to it.
#include "engine/Layer.h"

#include <vector>

namespace engine {

class EventListenerTouchOneByOne;
class MenuItem;
class Touch;

class Menu : public Layer {
public:
    static Menu* create();
    // Null-terminated list of items.
    static Menu* create(MenuItem* item, ...);
    static Menu* createWithArray(const std::vector<MenuItem*>& items);
    static Menu* createWithItem(MenuItem* item);
    ~Menu() override;

    const char* typeName() const override { return "Menu"; }
    std::string describe() const override;
    bool init() override;

    void setEnabled(bool enabled) { enabled_ = enabled; }
    bool isEnabled() const { return enabled_; }
    void alignItemsVertically() { alignItemsVerticallyWithPadding(5.0f); }
    void alignItemsVerticallyWithPadding(float padding);
    void alignItemsHorizontally() { alignItemsHorizontallyWithPadding(5.0f); }
    void alignItemsHorizontallyWithPadding(float padding);

    void removeChild(Node* child, bool cleanup = true) override;
    void onExit() override;
    EventListenerTouchOneByOne* getTouchListener() const { return listener_; }
    // The front-most enabled, visible item under a world point.
    MenuItem* itemAt(const Vec2& worldPoint) const;

private:
    bool onBegan(Touch* touch);
    void onMoved(Touch* touch);
    void onEnded(Touch* touch);
    void onCancelled();
    bool shownOnScreen() const;
    void setTracked(MenuItem* item);

    bool enabled_ = true;
    MenuItem* tracked_ = nullptr;  // retained while a touch is on it
    bool tracking_ = false;
    EventListenerTouchOneByOne* listener_ = nullptr;
};

} // namespace engine
