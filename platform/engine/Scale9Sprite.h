#pragma once
// A nine-slice picture: corners keep their size, edges and centre stretch
// to the content size. Nothing is drawn; the frame, cap insets and size are kept.
#include "engine/Node.h"

#include <string>

namespace engine {

class SpriteFrame;

class Scale9Sprite : public Node {
public:
    static Scale9Sprite* create();
    // Null (logged) when the picture or frame cannot be found.
    static Scale9Sprite* create(const std::string& file);
    static Scale9Sprite* create(const std::string& file, const Rect& rect, const Rect& capInsets);
    static Scale9Sprite* createWithSpriteFrameName(const std::string& frameName);
    static Scale9Sprite* createWithSpriteFrameName(const std::string& frameName, const Rect& capInsets);
    static Scale9Sprite* createWithSpriteFrame(SpriteFrame* frame);
    static Scale9Sprite* createWithSpriteFrame(SpriteFrame* frame, const Rect& capInsets);
    ~Scale9Sprite() override;

    const char* typeName() const override { return "Scale9Sprite"; }
    std::string describe() const override;

    void setSpriteFrame(SpriteFrame* frame);
    SpriteFrame* getSpriteFrame() const { return frame_; }
    // The picture's own size.
    const Size& getOriginalSize() const { return originalSize_; }
    void setPreferredSize(const Size& size) { setContentSize(size); }
    Size getPreferredSize() const { return contentSize_; }
    // Zero insets mean the middle third in each direction.
    void setCapInsets(const Rect& insets) { capInsets_ = insets; }
    const Rect& getCapInsets() const { return capInsets_; }
    const std::string& getResourceName() const { return resourceName_; }

private:
    bool initWithFrame(SpriteFrame* frame, const Rect& capInsets, const std::string& name);

    SpriteFrame* frame_ = nullptr;  // retained
    Size originalSize_;
    Rect capInsets_;
    std::string resourceName_;
};

} // namespace engine
