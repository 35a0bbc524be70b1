/*
 * Keeps colour and opacity in inherited fields and adds just a pair of blend factors of its own.
 * The size is the ordinary content size, so the change methods and the create overloads all work
 * on that one value.
 */
#pragma once
// A layer filled with one colour and opacity.
#include "engine/Layer.h"

namespace engine {

class LayerColor : public Layer {
public:
    static LayerColor* create();
    static LayerColor* create(const Color4B& color);
    static LayerColor* create(const Color4B& color, float width, float height);
    const char* typeName() const override { return "LayerColor"; }
    std::string describe() const override;

    bool initWithColor(const Color4B& color, float width, float height);
    void changeWidth(float width);
    void changeHeight(float height);
    void changeWidthAndHeight(float width, float height);
    void setBlendFunc(unsigned src, unsigned dst) { blendSrc_ = src; blendDst_ = dst; }

private:
    unsigned blendSrc_ = 0x0302;
    unsigned blendDst_ = 0x0303;
};

} // namespace engine
