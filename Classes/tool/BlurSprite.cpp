/*
 * The sprite is drawn through a fragment shader that averages neighbouring texels with Gaussian
 * weights. buildCustomUniforms works out the texel step and the weights and looks up the uniform
 * locations; setCustomUniforms hands the stored numbers to the program. setBlurSize only changes
 * those numbers, so a new radius shows after the next setCustomUniforms.
 */
#include "tool/BlurSprite.h"

#include <algorithm>
#include <cmath>

#include "engine/AutoreleasePool.h"
#include "engine/GLProgram.h"
#include "engine/Texture2D.h"

// The loops have the constant bound 10 and break at n, because GLSL ES 1.00 need not support loop
// bounds taken from a uniform. At dx = 0 the centre is added twice, so one share is subtracted at
// the end. setBlurSize adds up the same weights, and both must change together or the brightness
// shifts.
const char* const BlurSprite::kFragmentSource =
    "#ifdef GL_ES\n"
    "precision mediump float;\n"
    "#endif\n"
    "varying vec4 v_fragmentColor;\n"
    "varying vec2 v_texCoord;\n"
    "uniform sampler2D CC_Texture0;\n"
    "uniform vec2 onePixelSize;\n"
    "uniform vec4 gaussianCoefficient;\n"
    "void main() {\n"
    "    float n = gaussianCoefficient.x;\n"
    "    float a = gaussianCoefficient.y;\n"
    "    float s = gaussianCoefficient.z;\n"
    "    if (n <= 0.0) {\n"
    "        gl_FragColor = texture2D(CC_Texture0, v_texCoord) * v_fragmentColor;\n"
    "        return;\n"
    "    }\n"
    "    vec4 sum = vec4(0.0);\n"
    "    for (float dx = 0.0; dx <= 10.0; dx += 1.0) {\n"
    "        if (dx > n) break;\n"
    "        float w = s * exp(dx * dx * a);\n"
    "        sum += texture2D(CC_Texture0, v_texCoord + vec2(-dx * onePixelSize.x, 0.0)) * w;\n"
    "        sum += texture2D(CC_Texture0, v_texCoord + vec2(dx * onePixelSize.x, 0.0)) * w;\n"
    "        for (float dy = 1.0; dy <= 10.0; dy += 1.0) {\n"
    "            if (dy > n) break;\n"
    "            float w2 = s * exp((dx * dx + dy * dy) * a);\n"
    "            vec2 o = vec2(dx * onePixelSize.x, dy * onePixelSize.y);\n"
    "            sum += texture2D(CC_Texture0, v_texCoord + vec2(-o.x, -o.y)) * w2;\n"
    "            sum += texture2D(CC_Texture0, v_texCoord + vec2(-o.x, o.y)) * w2;\n"
    "            sum += texture2D(CC_Texture0, v_texCoord + vec2(o.x, o.y)) * w2;\n"
    "            sum += texture2D(CC_Texture0, v_texCoord + vec2(o.x, -o.y)) * w2;\n"
    "        }\n"
    "    }\n"
    "    sum -= texture2D(CC_Texture0, v_texCoord) * s;\n"
    "    gl_FragColor = sum / gaussianCoefficient.w * v_fragmentColor;\n"
    "}\n";

BlurSprite::BlurSprite() {
    fragSource = kFragmentSource;
}

BlurSprite* BlurSprite::createBlurSprite(const std::string& frameName, float blurSize) {
    return engine::createWith<BlurSprite>([&](BlurSprite& sprite) {
        sprite.blurSize = blurSize;  // read when the shader is built
        return sprite.initShaderSprite(frameName);
    });
}

void BlurSprite::buildCustomUniforms() {
    engine::Texture2D* texture = getTexture();
    int w = texture ? texture->getPixelsWide() : 0;
    int h = texture ? texture->getPixelsHigh() : 0;
    // One texel in texture coordinates: a width of 256 gives 1/256. Without a texture the step is
    // 0, which also avoids a division by zero.
    pixelSize[0] = w > 0 ? 1.0f / static_cast<float>(w) : 0.0f;
    pixelSize[1] = h > 0 ? 1.0f / static_cast<float>(h) : 0.0f;
    // Clearing the radius keeps setBlurSize from returning early when the same size is applied
    // again on a rebuild.
    blurRadius = 0;
    sampleNum = 0;
    setBlurSize(blurSize);
    engine::GLProgram* program = getGLProgram();
    if (!program) return;
    pixelSizeLocation = program->getUniformLocation("onePixelSize");
    coefficientLocation = program->getUniformLocation("gaussianCoefficient");
}

void BlurSprite::setBlurSize(float size) {
    // The fraction is dropped, so 3.9 counts as 3 and changes within one whole pixel cost nothing.
    int r = static_cast<int>(size);
    if (r == blurRadius) return;
    blurRadius = r;
    // At most 10 texels are sampled each way, matching the shader's loops. A radius of 20 still
    // gets the flatter weights of sigma 10, and dividing by weightSum makes up for the part cut
    // off.
    sampleNum = std::min(r, 10);
    // The old weights may stay, since the shader draws the plain texture when the count is 0 or
    // less.
    if (r <= 0) return;
    ++coefficientUpdates;
    float sigma = static_cast<float>(r) / 2.0f;
    gaussExp = -0.5f / (sigma * sigma);
    gaussScale = -gaussExp / 3.141592f;
    // Starts at minus one centre weight to mirror the shader's subtraction. For radius 1, sigma is
    // 0.5, gaussExp -2 and gaussScale about 0.637, and the sum comes to about 1.2, so the shader
    // has to divide by it.
    double sum = -static_cast<double>(gaussScale);
    for (int i = 0; i <= sampleNum; ++i) {
        sum += 2.0 * gaussScale * std::exp(static_cast<double>(i * i) * gaussExp);
        for (int j = 1; j <= sampleNum; ++j)
            sum += 4.0 * gaussScale * std::exp(static_cast<double>(i * i + j * j) * gaussExp);
    }
    weightSum = static_cast<float>(sum);
}

void BlurSprite::setCustomUniforms() {
    engine::GLProgram* program = getGLProgram();
    if (!program) return;
    program->setUniformLocationWith2f(pixelSizeLocation, pixelSize[0], pixelSize[1]);
    // The order is fixed by the shader, which reads count, exponent, scale and sum as x, y, z and
    // w.
    program->setUniformLocationWith4f(coefficientLocation, static_cast<float>(sampleNum), gaussExp,
                                      gaussScale, weightSum);
}
