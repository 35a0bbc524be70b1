#pragma once
// A picture node: a texture rectangle from a sprite frame or a file.
// Without a picture it is an empty node of size zero.
#include "engine/BlendFunc.h"
#include "engine/Node.h"

#include <string>

namespace engine {

class SpriteBatchNode;
class SpriteFrame;
class Texture2D;

class Sprite : public Node {
public:
    static Sprite* create();
    // A picture file (asset name); null when the name is empty.
    static Sprite* create(const std::string& filename);
    static Sprite* create(const std::string& filename, const Rect& rect);
    // A frame of the sprite-frame cache; null (logged) when missing.
    static Sprite* createWithSpriteFrameName(const std::string& frameName);
    static Sprite* createWithSpriteFrame(SpriteFrame* frame);
    static Sprite* createWithTexture(Texture2D* texture);
    static Sprite* createWithTexture(Texture2D* texture, const Rect& rect, bool rotated = false);
    Sprite();
    ~Sprite() override;

    bool init() override;
    bool initWithFile(const std::string& filename);
    bool initWithFile(const std::string& filename, const Rect& rect);
    bool initWithSpriteFrameName(const std::string& frameName);
    bool initWithSpriteFrame(SpriteFrame* frame);
    bool initWithTexture(Texture2D* texture);
    bool initWithTexture(Texture2D* texture, const Rect& rect, bool rotated);

    const char* typeName() const override { return "Sprite"; }
    std::string describe() const override;

    // ---- picture
    virtual void setSpriteFrame(SpriteFrame* frame);
    void setSpriteFrame(const std::string& frameName);
    void setDisplayFrame(SpriteFrame* frame) { setSpriteFrame(frame); }
    SpriteFrame* getSpriteFrame() const { return frame_; }
    bool isFrameDisplayed(const SpriteFrame* frame) const;
    virtual void setTexture(Texture2D* texture);
    void setTexture(const std::string& filename);
    Texture2D* getTexture() const { return texture_; }
    void setTextureRect(const Rect& rect);
    void setTextureRect(const Rect& rect, bool rotated, const Size& untrimmedSize);
    const Rect& getTextureRect() const { return rect_; }
    bool isTextureRectRotated() const { return rectRotated_; }
    // The frame name or the file the picture came from ("" when none).
    const std::string& getResourceName() const { return resourceName_; }

    // ---- look
    void setFlippedX(bool flipped) { flippedX_ = flipped; }
    void setFlippedY(bool flipped) { flippedY_ = flipped; }
    bool isFlippedX() const { return flippedX_; }
    bool isFlippedY() const { return flippedY_; }
    void setFlipX(bool flipped) { setFlippedX(flipped); }
    void setFlipY(bool flipped) { setFlippedY(flipped); }
    void setBlendFunc(const BlendFunc& blend) { blend_ = blend; }
    const BlendFunc& getBlendFunc() const { return blend_; }
    // Nearest-neighbour sampling of the texture (recorded).
    void setAliasTexParameters() { aliased_ = true; }
    bool isAliased() const { return aliased_; }

    // ---- batch
    SpriteBatchNode* getBatchNode() const { return batchNode_; }
    void setBatchNode(SpriteBatchNode* batch) { batchNode_ = batch; }

protected:
    SpriteFrame* frame_ = nullptr;   // retained
    Texture2D* texture_ = nullptr;   // retained
    Rect rect_;
    bool rectRotated_ = false;
    Vec2 frameOffset_;
    std::string resourceName_;
    bool flippedX_ = false;
    bool flippedY_ = false;
    bool aliased_ = false;
    BlendFunc blend_;
    SpriteBatchNode* batchNode_ = nullptr;
};

} // namespace engine
