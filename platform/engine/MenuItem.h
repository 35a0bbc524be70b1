#pragma once
// A menu entry: enabled state, selection while a touch is on it, and a
// callback with the sender when it is activated.
#include "engine/Node.h"

#include <functional>

namespace engine {

class MenuItem : public Node {
public:
    using Callback = std::function<void(Ref*)>;
    static MenuItem* create(const Callback& callback = nullptr);

    const char* typeName() const override { return "MenuItem"; }
    std::string describe() const override;

    // Runs the callback when the item is enabled.
    virtual void activate();
    virtual void selected() { selected_ = true; }
    virtual void unselected() { selected_ = false; }
    bool isSelected() const { return selected_; }
    virtual void setEnabled(bool enabled) { enabled_ = enabled; }
    bool isEnabled() const { return enabled_; }
    void setCallback(const Callback& callback) { callback_ = callback; }
    // The item's area in its parent's space.
    Rect rect() const;
    // Whether a world point falls on the item's content.
    bool containsWorldPoint(const Vec2& world) const;
    int activations() const { return activations_; }

protected:
    Callback callback_;
    bool enabled_ = true;
    bool selected_ = false;
    int activations_ = 0;
};

} // namespace engine
