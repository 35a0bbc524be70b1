/*
 * Builds picture nodes from a file, a texture or a sprite frame and records which texture area to
 * show. The factories go through make() to an init method, and the picture-loading paths end in
 * setTextureRect, which also sets the node's size. The sprite holds its own references to its
 * frame and texture. Names are stored last on each path, because the inner steps write a name of
 * their own.
 */
#include "engine/Sprite.h"

#include "log/PlatformLog.h"
#include "engine/SpriteFrame.h"
#include "engine/SpriteFrameCache.h"
#include "engine/Texture2D.h"
#include "engine/TextureCache.h"

namespace engine {

namespace {
// A sprite whose init fails was not yet autoreleased, so it is deleted directly. A successful one
// goes to the autorelease pool, and the caller must retain it or add it to a parent to keep it.
template <typename F>
Sprite* make(F init) {
    Sprite* s = new Sprite();
    if (!init(s)) {
        delete s;
        return nullptr;
    }
    s->autorelease();
    return s;
}
} // namespace

Sprite* Sprite::create() {
    return make([](Sprite* s) { return s->init(); });
}

Sprite* Sprite::create(const std::string& filename) {
    return make([&](Sprite* s) { return s->initWithFile(filename); });
}

Sprite* Sprite::create(const std::string& filename, const Rect& rect) {
    return make([&](Sprite* s) { return s->initWithFile(filename, rect); });
}

Sprite* Sprite::createWithSpriteFrameName(const std::string& frameName) {
    return make([&](Sprite* s) { return s->initWithSpriteFrameName(frameName); });
}

Sprite* Sprite::createWithSpriteFrame(SpriteFrame* frame) {
    return make([&](Sprite* s) { return s->initWithSpriteFrame(frame); });
}

Sprite* Sprite::createWithTexture(Texture2D* texture) {
    return make([&](Sprite* s) { return s->initWithTexture(texture); });
}

Sprite* Sprite::createWithTexture(Texture2D* texture, const Rect& rect, bool rotated) {
    return make([&](Sprite* s) { return s->initWithTexture(texture, rect, rotated); });
}

Sprite::Sprite() { anchor_ = Vec2(0.5f, 0.5f); }

// The texture has its own reference, because a sprite can have one without any frame.
Sprite::~Sprite() {
    if (frame_) frame_->release();
    if (texture_) texture_->release();
}

bool Sprite::init() { return true; }

bool Sprite::initWithFile(const std::string& filename) {
    if (filename.empty()) {
        PLOG_E("engine", "Sprite: empty file name");
        return false;
    }
    Texture2D* tex = TextureCache::getInstance()->addImage(filename);
    if (!tex) {
        PLOG_E("engine", "Sprite: no picture \"%s\"", filename.c_str());
        return false;
    }
    const Size& s = tex->getContentSize();
    if (!initWithTexture(tex, Rect(0.0f, 0.0f, s.width, s.height), false)) return false;
    // Replaces the texture's path, set by initWithTexture, with the name the caller asked for.
    resourceName_ = filename;
    return true;
}

bool Sprite::initWithFile(const std::string& filename, const Rect& rect) {
    if (filename.empty()) {
        PLOG_E("engine", "Sprite: empty file name");
        return false;
    }
    Texture2D* tex = TextureCache::getInstance()->addImage(filename);
    if (!tex || !initWithTexture(tex, rect, false)) return false;
    resourceName_ = filename;
    return true;
}

bool Sprite::initWithSpriteFrameName(const std::string& frameName) {
    SpriteFrame* frame = SpriteFrameCache::getInstance()->getSpriteFrameByName(frameName);
    if (!frame) {
        PLOG_E("engine", "Sprite: no sprite frame \"%s\"", frameName.c_str());
        return false;
    }
    if (!initWithSpriteFrame(frame)) return false;
    resourceName_ = frameName;
    return true;
}

bool Sprite::initWithSpriteFrame(SpriteFrame* frame) {
    // Checked here as well as in setSpriteFrame, which returns nothing and so couldn't report the
    // failure.
    if (!frame) {
        PLOG_E("engine", "Sprite: null sprite frame");
        return false;
    }
    setSpriteFrame(frame);
    return true;
}

bool Sprite::initWithTexture(Texture2D* texture) {
    if (!texture) {
        PLOG_E("engine", "Sprite: null texture");
        return false;
    }
    const Size& s = texture->getContentSize();
    return initWithTexture(texture, Rect(0.0f, 0.0f, s.width, s.height), false);
}

bool Sprite::initWithTexture(Texture2D* texture, const Rect& rect, bool rotated) {
    if (!texture) {
        PLOG_E("engine", "Sprite: null texture");
        return false;
    }
    setTexture(texture);
    // A plain rectangle has no trimmed border, so its own size is also the untrimmed size.
    setTextureRect(rect, rotated, rect.size);
    resourceName_ = texture->getPath();
    return true;
}

// A space is put only before a flip mark that follows something, giving for example flipX flipY
// when there is no name.
std::string Sprite::describe() const {
    std::string d;
    if (!resourceName_.empty()) d = "frame=\"" + resourceName_ + "\"";
    if (flippedX_) d += d.empty() ? "flipX" : " flipX";
    if (flippedY_) d += d.empty() ? "flipY" : " flipY";
    return d;
}

void Sprite::setSpriteFrame(SpriteFrame* frame) {
    if (!frame) {
        PLOG_E("engine", "Sprite: null sprite frame");
        return;
    }
    setRetained(frame_, frame);
    // A frame without a texture leaves the current texture in place.
    if (frame->getTexture()) setRetained(texture_, frame->getTexture());
    frameOffset_ = frame->getOffset();
    // The node takes the size from before trimming: a 60 by 40 area cut from a 64 by 64 picture
    // gives a 64 by 64 node, so layout doesn't depend on the trimming.
    setTextureRect(frame->getRect(), frame->isRotated(), frame->getOriginalSize());
    if (!frame->getName().empty()) resourceName_ = frame->getName();
}

void Sprite::setSpriteFrame(const std::string& frameName) {
    SpriteFrame* frame = SpriteFrameCache::getInstance()->getSpriteFrameByName(frameName);
    // A missing frame leaves the current picture as it was.
    if (!frame) {
        PLOG_E("engine", "Sprite: no sprite frame \"%s\"", frameName.c_str());
        return;
    }
    setSpriteFrame(frame);
    // The name used for the lookup wins over the frame's own name.
    resourceName_ = frameName;
}

bool Sprite::isFrameDisplayed(const SpriteFrame* frame) const {
    if (!frame) return false;
    if (frame == frame_) return true;
    // Another frame object for the same area of the same texture also counts as displayed;
    // rotation and offset are not compared.
    return frame->getTexture() == texture_ && frame->getRect() == rect_;
}

// Changes only the texture. The area and node size stay, so callers that need them to match set
// the rectangle afterwards.
void Sprite::setTexture(Texture2D* texture) {
    if (texture == texture_) return;
    setRetained(texture_, texture);
}

void Sprite::setTexture(const std::string& filename) {
    if (filename.empty()) return;
    Texture2D* tex = TextureCache::getInstance()->addImage(filename);
    // On failure nothing has been changed yet, so the old picture stays.
    if (!tex) return;
    setTexture(tex);
    const Size& s = tex->getContentSize();
    setTextureRect(Rect(0.0f, 0.0f, s.width, s.height));
    resourceName_ = filename;
}

void Sprite::setTextureRect(const Rect& rect) { setTextureRect(rect, false, rect.size); }

// Rotation is only recorded; width and height are not swapped here, so the size passed in must
// already be the upright one.
void Sprite::setTextureRect(const Rect& rect, bool rotated, const Size& untrimmedSize) {
    rect_ = rect;
    rectRotated_ = rotated;
    setContentSize(untrimmedSize);
}

} // namespace engine
