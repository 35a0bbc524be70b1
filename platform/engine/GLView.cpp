/*
 * Derives a uniform scale and a centred viewport from the frame and design sizes, and converts
 * points between window and design coordinates with them. Both size setters end in
 * updateDesignResolution(), so the scale and viewport follow whichever changed last.
 */
#include "engine/GLView.h"

#include "log/PlatformLog.h"

#include <algorithm>

namespace engine {

GLView* GLView::create(const std::string& viewName) {
    return createWithRect(viewName, Rect(0.0f, 0.0f, 960.0f, 640.0f));
}

GLView* GLView::createWithRect(const std::string& viewName, const Rect& rect) {
    GLView* v = new GLView();
    v->name_ = viewName;
    v->setFrameSize(rect.size.width, rect.size.height);
    v->autorelease();
    return v;
}

void GLView::setFrameSize(float width, float height) {
    // Written as a negated comparison so that NaN is refused too; a refused size leaves the
    // previous one in force.
    if (!(width > 0.0f) || !(height > 0.0f)) {
        PLOG_E("engine", "view: bad frame size %gx%g", static_cast<double>(width), static_cast<double>(height));
        return;
    }
    frameSize_ = Size(width, height);
    updateDesignResolution();
}

void GLView::setDesignResolutionSize(float width, float height, ResolutionPolicy policy) {
    if (!(width > 0.0f) || !(height > 0.0f)) {
        PLOG_E("engine", "view: bad design size %gx%g", static_cast<double>(width), static_cast<double>(height));
        return;
    }
    designSize_ = Size(width, height);
    hasDesign_ = true;
    policy_ = policy;
    updateDesignResolution();
}

const Size& GLView::getDesignResolutionSize() const { return hasDesign_ ? designSize_ : frameSize_; }

// With a 1280x720 frame and a 960x640 design the ratios are 1.333 and 1.125. The smaller one wins,
// giving a 1080x720 viewport at x 100, y 0.
void GLView::updateDesignResolution() {
    if (!hasDesign_) {
        scaleX_ = scaleY_ = 1.0f;
        viewport_ = Rect(0.0f, 0.0f, frameSize_.width, frameSize_.height);
        return;
    }
    // Show-all: one scale that fits the whole design area into the frame.
    float scale = std::min(frameSize_.width / designSize_.width, frameSize_.height / designSize_.height);
    scaleX_ = scaleY_ = scale;
    float w = designSize_.width * scale;
    float h = designSize_.height * scale;
    viewport_ = Rect((frameSize_.width - w) / 2.0f, (frameSize_.height - h) / 2.0f, w, h);
}

Size GLView::getVisibleSize() const { return getDesignResolutionSize(); }

Vec2 GLView::getVisibleOrigin() const { return Vec2(); }

// Flips y before removing the viewport offset, because the viewport is measured from the bottom.
// In the example above, window point (640, 360) becomes (540 / 1.125, 360 / 1.125), which is (480,
// 320).
Vec2 GLView::windowToDesign(const Vec2& window) const {
    float yUp = frameSize_.height - window.y;
    return Vec2((window.x - viewport_.origin.x) / scaleX_, (yUp - viewport_.origin.y) / scaleY_);
}

Vec2 GLView::designToWindow(const Vec2& design) const {
    float x = design.x * scaleX_ + viewport_.origin.x;
    float yUp = design.y * scaleY_ + viewport_.origin.y;
    return Vec2(x, frameSize_.height - yUp);
}

} // namespace engine
