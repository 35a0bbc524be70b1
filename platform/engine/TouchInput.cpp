/*
 * Feeds touches to the Director's event dispatcher as if they came from the window. Points are
 * passed on unchanged, so callers with a world point convert it through windowPoint() first, as
 * tapNode() does.
 */
#include "engine/TouchInput.h"

#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/GLView.h"
#include "engine/Node.h"

namespace engine {

namespace {
EventDispatcher* dispatcher() { return Director::getInstance()->getEventDispatcher(); }
} // namespace

bool TouchInput::began(int id, float x, float y) { return dispatcher()->dispatchTouchBegan(id, Vec2(x, y)); }
void TouchInput::moved(int id, float x, float y) { dispatcher()->dispatchTouchMoved(id, Vec2(x, y)); }
void TouchInput::ended(int id, float x, float y) { dispatcher()->dispatchTouchEnded(id, Vec2(x, y)); }
void TouchInput::cancelled(int id, float x, float y) { dispatcher()->dispatchTouchCancelled(id, Vec2(x, y)); }

bool TouchInput::tap(float x, float y, int id) {
    bool claimed = began(id, x, y);
    // Sent even when no listener claimed the touch, so each tap is a complete pair.
    ended(id, x, y);
    return claimed;
}

Vec2 TouchInput::windowPoint(const Vec2& worldPoint) {
    Director* d = Director::getInstance();
    if (GLView* v = d->getOpenGLView()) return v->designToWindow(worldPoint);
    // Without a view only the y axis is flipped: at a window height of 320, y 100 becomes 220.
    return Vec2(worldPoint.x, d->getWinSize().height - worldPoint.y);
}

Vec2 TouchInput::nodeCentreInWindow(const Node* node) {
    if (!node) return Vec2();
    const Size& s = node->getContentSize();
    return windowPoint(node->convertToWorldSpace(Vec2(s.width * 0.5f, s.height * 0.5f)));
}

bool TouchInput::tapNode(const Node* node, int id) {
    // Checked here because the centre of a null node is a default point, which would otherwise be
    // tapped.
    if (!node) return false;
    Vec2 p = nodeCentreInWindow(node);
    return tap(p.x, p.y, id);
}

} // namespace engine
