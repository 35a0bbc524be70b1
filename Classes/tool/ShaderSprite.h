#pragma once
// A sprite drawn through a fragment shader of its own; the program is
// rebuilt when the app returns to the foreground.
#include "CustomCommand.h"
#include "Sprite.h"

class ShaderSprite : public engine::Sprite {
public:
    virtual void initShader();
    void draw(engine::Renderer* renderer, const engine::AffineTransform& transform,
              uint32_t flags) override;
    virtual void buildCustomUniforms() = 0;
    virtual void setCustomUniforms() = 0;
    void setBackgroundNotification();

protected:
    ShaderSprite() = default;
    void onDraw(engine::Renderer* renderer);

    const char* fragSource = nullptr;
    engine::CustomCommand customCommand;
};
