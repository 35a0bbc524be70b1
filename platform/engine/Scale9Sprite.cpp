/*
 * Builds sprites that keep a picture frame and cap insets, from a file, a cached frame name or a
 * ready frame. Those factories pass a frame, possibly null, to initWithFrame(), and finish() turns
 * the outcome into an autoreleased sprite or null. Frames are taken on through setSpriteFrame(),
 * so size and resource name follow the frame both at creation and on a later change.
 */
#include "engine/Scale9Sprite.h"

#include "log/PlatformLog.h"
#include "engine/SpriteFrame.h"
#include "engine/SpriteFrameCache.h"
#include "engine/Texture2D.h"
#include "engine/TextureCache.h"

namespace engine {

namespace {
Scale9Sprite* finish(Scale9Sprite* s, bool ok) {
    if (!ok) {
        // Not yet autoreleased at this point, so a failed sprite is deleted directly.
        delete s;
        return nullptr;
    }
    s->autorelease();
    return s;
}

// Without a rect the frame covers the texture's whole content size. A null result is left for
// initWithFrame() to log.
SpriteFrame* frameOfFile(const std::string& file, const Rect* rect) {
    if (file.empty()) return nullptr;
    Texture2D* tex = TextureCache::getInstance()->addImage(file);
    if (!tex) return nullptr;
    Rect r = rect ? *rect : Rect(Vec2(), tex->getContentSize());
    SpriteFrame* f = SpriteFrame::createWithTexture(tex, r);
    if (f) f->setName(file);
    return f;
}
} // namespace

// A sprite without a picture skips initWithFrame(), so the centred anchor is set here as well.
Scale9Sprite* Scale9Sprite::create() {
    auto* s = new Scale9Sprite();
    s->anchor_ = Vec2(0.5f, 0.5f);
    s->autorelease();
    return s;
}

Scale9Sprite* Scale9Sprite::create(const std::string& file) {
    auto* s = new Scale9Sprite();
    return finish(s, s->initWithFrame(frameOfFile(file, nullptr), Rect(), file));
}

Scale9Sprite* Scale9Sprite::create(const std::string& file, const Rect& rect, const Rect& capInsets) {
    auto* s = new Scale9Sprite();
    return finish(s, s->initWithFrame(frameOfFile(file, &rect), capInsets, file));
}

Scale9Sprite* Scale9Sprite::createWithSpriteFrameName(const std::string& frameName) {
    return createWithSpriteFrameName(frameName, Rect());
}

Scale9Sprite* Scale9Sprite::createWithSpriteFrameName(const std::string& frameName, const Rect& capInsets) {
    auto* s = new Scale9Sprite();
    SpriteFrame* f = SpriteFrameCache::getInstance()->getSpriteFrameByName(frameName);
    return finish(s, s->initWithFrame(f, capInsets, frameName));
}

Scale9Sprite* Scale9Sprite::createWithSpriteFrame(SpriteFrame* frame) { return createWithSpriteFrame(frame, Rect()); }

Scale9Sprite* Scale9Sprite::createWithSpriteFrame(SpriteFrame* frame, const Rect& capInsets) {
    auto* s = new Scale9Sprite();
    return finish(s, s->initWithFrame(frame, capInsets, frame ? frame->getName() : std::string()));
}

Scale9Sprite::~Scale9Sprite() {
    if (frame_) frame_->release();
}

bool Scale9Sprite::initWithFrame(SpriteFrame* frame, const Rect& capInsets, const std::string& name) {
    anchor_ = Vec2(0.5f, 0.5f);
    if (!frame) {
        PLOG_E("engine", "Scale9Sprite: no picture \"%s\"", name.c_str());
        return false;
    }
    capInsets_ = capInsets;
    // Set before the frame is taken on: a frame with its own name replaces this one, an unnamed
    // frame leaves it in place.
    resourceName_ = name;
    setSpriteFrame(frame);
    return true;
}

void Scale9Sprite::setSpriteFrame(SpriteFrame* frame) {
    // Null keeps the current picture.
    if (!frame) return;
    setRetained(frame_, frame);
    originalSize_ = frame->getOriginalSize();
    // If either side of the original size is missing, the frame's rect decides: 0 x 0 with a 40 x
    // 20 rect gives 40 x 20.
    if (originalSize_.width <= 0.0f || originalSize_.height <= 0.0f) originalSize_ = frame->getRect().size;
    // This overwrites any preferred size, so setPreferredSize() has to come after a change of
    // frame.
    setContentSize(originalSize_);
    if (!frame->getName().empty()) resourceName_ = frame->getName();
}

std::string Scale9Sprite::describe() const {
    return resourceName_.empty() ? std::string() : "frame=\"" + resourceName_ + "\"";
}

} // namespace engine
