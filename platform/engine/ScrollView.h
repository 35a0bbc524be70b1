#pragma once
// A window of a given view size over a larger container. The content
// offset is the container's position; it ranges from minContainerOffset()
// (view size minus the container's scaled size) to (0, 0). Dragging a touch
// that began inside the window moves the container along the direction;
// without bounce the offset stays in range, with bounce it may leave the
// range while dragging and springs back (0.15 s) when the touch ends. Every
// offset change tells the delegate. Touches are not swallowed unless asked.
#include "engine/Layer.h"

namespace engine {

class EventListenerTouchOneByOne;
class ScrollViewDelegate;
class Touch;

class ScrollView : public Layer {
public:
    enum class Direction { NONE = -1, HORIZONTAL = 0, VERTICAL = 1, BOTH = 2 };
    static constexpr float BOUNCE_DURATION = 0.15f;

    static ScrollView* create();
    // A container layer is made when none is given.
    static ScrollView* create(const Size& viewSize, Node* container = nullptr);
    ~ScrollView() override;

    const char* typeName() const override { return "ScrollView"; }
    std::string describe() const override;

    void setViewSize(const Size& size);
    const Size& getViewSize() const { return viewSize_; }
    void setContainer(Node* container);
    Node* getContainer() const { return container_; }
    // The container's size.
    void setContentSize(const Size& size) override;
    const Size& getContentSize() const override;
    void setDirection(Direction direction) { direction_ = direction; }
    Direction getDirection() const { return direction_; }

    void setContentOffset(const Vec2& offset, bool animated = false);
    void setContentOffsetInDuration(const Vec2& offset, float duration);
    Vec2 getContentOffset() const;
    Vec2 minContainerOffset() const;
    Vec2 maxContainerOffset() const;
    void setZoomScale(float scale);
    float getZoomScale() const;

    void setBounceable(bool bounceable) { bounceable_ = bounceable; }
    bool isBounceable() const { return bounceable_; }
    void setTouchEnabled(bool enabled);
    bool isTouchEnabled() const { return touchEnabled_; }
    void setSwallowTouches(bool swallow);
    bool isSwallowTouches() const;
    bool isDragging() const { return dragging_; }
    // Whether the current (or last) touch moved the content.
    bool isTouchMoved() const { return touchMoved_; }
    void setDelegate(ScrollViewDelegate* delegate) { delegate_ = delegate; }
    ScrollViewDelegate* getDelegate() const { return delegate_; }
    // The window in world coordinates.
    Rect getViewRect() const;
    bool isNodeVisible(const Node* node) const;

    EventListenerTouchOneByOne* getTouchListener() const { return listener_; }

private:
    bool initWithViewSize(const Size& viewSize, Node* container);
    bool onBegan(Touch* touch);
    void onMoved(Touch* touch);
    void onEnded();
    Vec2 clamped(const Vec2& offset) const;
    void relocate();
    void notifyScroll();
    void stopAnimatedScroll();

    Size viewSize_;
    Node* container_ = nullptr;  // a child
    Direction direction_ = Direction::BOTH;
    bool bounceable_ = true;
    bool touchEnabled_ = true;
    bool dragging_ = false;
    bool touchMoved_ = false;
    int touchId_ = -1;
    ScrollViewDelegate* delegate_ = nullptr;
    EventListenerTouchOneByOne* listener_ = nullptr;
};

} // namespace engine
