/*
 * Holds the state of a menu entry and runs its callback. A disabled item ignores activate, while
 * an enabled one counts the activation even without a callback.
 */
#include "engine/MenuItem.h"

#include "engine/AutoreleasePool.h"

namespace engine {

MenuItem* MenuItem::create(const Callback& callback) {
    auto* item = new MenuItem();
    item->anchor_ = Vec2(0.5f, 0.5f);
    item->callback_ = callback;
    item->autorelease();
    return item;
}

std::string MenuItem::describe() const {
    std::string d = enabled_ ? "enabled=1" : "enabled=0";
    if (selected_) d += " selected=1";
    return d;
}

void MenuItem::activate() {
    if (!enabled_) return;
    ++activations_;
    if (callback_) {
        // The callback may remove the item: keep it alive until it returns.
        retain();
        // Runs a copy, so a callback that replaces callback_ does not destroy the function being
        // executed.
        Callback cb = callback_;
        cb(this);
        release();
    }
}

Rect MenuItem::rect() const { return getBoundingBox(); }

bool MenuItem::containsWorldPoint(const Vec2& world) const {
    Vec2 local = convertToNodeSpace(world);
    // Tested in the item's own space, so the unscaled content size is the right bound.
    return Rect(0.0f, 0.0f, contentSize_.width, contentSize_.height).containsPoint(local);
}

} // namespace engine
