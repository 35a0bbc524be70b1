#pragma once
// A sprite drawn through a fragment shader of its own; the program is
// rebuilt when the app returns to the foreground.
#include <string>

#include "engine/CustomCommand.h"
#include "engine/Sprite.h"

class ShaderSprite : public engine::Sprite {
public:
    virtual void initShader();
    void draw(engine::Renderer* renderer, const engine::AffineTransform& transform,
              uint32_t flags) override;
    virtual void buildCustomUniforms() = 0;
    virtual void setCustomUniforms() = 0;
    void setBackgroundNotification();

    // A program of the standard vertex shader and `fragmentSource` with the
    // sprite attributes bound, linked and its uniforms updated; null when it
    // cannot be built.
    static engine::GLProgram* buildProgram(const char* fragmentSource);

protected:
    ShaderSprite() = default;
    // Takes the frame, builds the shader and rebuilds it on a return to the
    // foreground; false when the frame cannot be used.
    bool initShaderSprite(const std::string& frameName);
    void onDraw(engine::Renderer* renderer);

    const char* fragSource = nullptr;
    engine::CustomCommand customCommand;
};
