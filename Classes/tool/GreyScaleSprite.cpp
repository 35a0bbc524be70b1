/*
 * Supplies the grey fragment shader to ShaderSprite, setting it in the constructor so that it is
 * in place before initShaderSprite runs.
 */
#include "tool/GreyScaleSprite.h"

#include "engine/AutoreleasePool.h"

// The three weights add up to 1, so white stays white, while pure green becomes a grey of 0.7152.
// Alpha passes through unchanged.
const char* const GreyScaleSprite::kFragmentSource =
    "#ifdef GL_ES\n"
    "precision mediump float;\n"
    "#endif\n"
    "varying vec4 v_fragmentColor;\n"
    "varying vec2 v_texCoord;\n"
    "uniform sampler2D CC_Texture0;\n"
    "void main() {\n"
    "    vec4 c = texture2D(CC_Texture0, v_texCoord);\n"
    "    float grey = 0.2126 * c.r + 0.7152 * c.g + 0.0722 * c.b;\n"
    "    gl_FragColor = vec4(grey, grey, grey, c.a);\n"
    "}\n";

GreyScaleSprite::GreyScaleSprite() {
    fragSource = kFragmentSource;
}

GreyScaleSprite* GreyScaleSprite::createGreySprite(const std::string& frameName) {
    return engine::createWith<GreyScaleSprite>(
        [&](GreyScaleSprite& sprite) { return sprite.initShaderSprite(frameName); });
}
