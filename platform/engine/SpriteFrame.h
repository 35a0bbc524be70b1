#pragma once
// A named rectangle of a texture: where the frame lies in the texture, the
// size of the untrimmed picture, the trim offset and whether it is stored
// turned by 90 degrees.
#include "engine/Rect.h"
#include "engine/Ref.h"

#include <string>

namespace engine {

class Texture2D;

class SpriteFrame : public Ref {
public:
    SpriteFrame() = default;
    ~SpriteFrame() override;

    // A frame of the whole texture, or of a part of it.
    static SpriteFrame* createWithTexture(Texture2D* texture, const Rect& rect);
    static SpriteFrame* createWithTexture(Texture2D* texture, const Rect& rect, bool rotated,
                                          const Vec2& offset, const Size& originalSize);
    bool init() { return true; }
    bool initWithTexture(Texture2D* texture, const Rect& rect, bool rotated, const Vec2& offset,
                         const Size& originalSize);

    Texture2D* getTexture() const { return texture_; }
    const Rect& getRect() const { return rect_; }
    bool isRotated() const { return rotated_; }
    const Size& getOriginalSize() const { return originalSize_; }
    const Vec2& getOffset() const { return offset_; }
    const std::string& getName() const { return name_; }
    void setName(const std::string& name) { name_ = name; }

private:
    Texture2D* texture_ = nullptr;  // retained
    Rect rect_;
    bool rotated_ = false;
    Vec2 offset_;
    Size originalSize_;
    std::string name_;
};

} // namespace engine
