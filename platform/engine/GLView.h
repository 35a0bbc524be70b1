#pragma once
// The drawing view: the window's frame size in pixels and the design
// resolution the game lays out in. Show-all: the whole design area is
// visible, scaled uniformly and centred (bars on the longer side).
// Window coordinates have their origin at the frame's top-left, y down;
// design (world) coordinates have theirs at the bottom-left, y up.
#include "engine/Rect.h"
#include "engine/Ref.h"
#include "engine/Size.h"
#include "engine/Vec2.h"

#include <string>

namespace engine {

enum class ResolutionPolicy { SHOW_ALL };

class GLView : public Ref {
public:
    static GLView* create(const std::string& viewName);
    static GLView* createWithRect(const std::string& viewName, const Rect& rect);

    const std::string& getViewName() const { return name_; }
    void setFrameSize(float width, float height);
    const Size& getFrameSize() const { return frameSize_; }
    void setDesignResolutionSize(float width, float height, ResolutionPolicy policy);
    // The frame size until a design resolution is set.
    const Size& getDesignResolutionSize() const;
    ResolutionPolicy getResolutionPolicy() const { return policy_; }
    Size getVisibleSize() const;
    Vec2 getVisibleOrigin() const;
    float getScaleX() const { return scaleX_; }
    float getScaleY() const { return scaleY_; }
    // Where the design area lands in the frame (pixels, bottom-left origin).
    const Rect& getViewPortRect() const { return viewport_; }

    Vec2 windowToDesign(const Vec2& window) const;
    Vec2 designToWindow(const Vec2& design) const;

    // Recorded for completeness; nothing is drawn.
    void setIMEKeyboardState(bool open) { keyboardOpen_ = open; }
    bool isKeyboardOpen() const { return keyboardOpen_; }
    void end() { ended_ = true; }
    bool isEnded() const { return ended_; }

private:
    GLView() = default;
    void updateDesignResolution();

    std::string name_;
    Size frameSize_;
    Size designSize_;
    bool hasDesign_ = false;
    ResolutionPolicy policy_ = ResolutionPolicy::SHOW_ALL;
    float scaleX_ = 1.0f;
    float scaleY_ = 1.0f;
    Rect viewport_;
    bool keyboardOpen_ = false;
    bool ended_ = false;
};

} // namespace engine
