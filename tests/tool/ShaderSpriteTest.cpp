// Grey and blur sprites: recorded programs, uniforms, blur coefficients and
// the rebuild on a return to the foreground.
#include "ToolFixture.h"

#include <cmath>

#include "tool/BlurSprite.h"
#include "engine/EventDispatcher.h"
#include "engine/GLProgram.h"
#include "tool/GreyScaleSprite.h"
#include "engine/Renderer.h"
#include "tool/Tool.h"

namespace {

// Checks the two shader sprites and the grey shader that Tool puts on a node, by reading back what
// the engine recorded instead of pixels. The blur size is cut to a whole radius, from which the
// sample count, the Gauss values and the weight sum follow. Those values reach the program as
// uniforms when the sprite is drawn. On the foreground event the sprites replace their programs,
// since a GL context can lose them in the background.
class ShaderSprites : public ToolEngineTest {
protected:
    void SetUp() override {
        ToolEngineTest::SetUp();
        addFrame("pic.png", 64, 32);
    }
};

// The weights the shader applies, summed the way it samples.
double shaderWeightSum(int n, float a, float s) {
    double sum = 0;
    for (int dx = 0; dx <= n; ++dx) {
        // Each pass adds the samples at +dx and -dx on the axis. At dx = 0 both are the centre,
        // which is why one s is taken off at the end.
        sum += 2 * s * std::exp(dx * dx * a);
        // Four mirrored samples for each pair. At dx = 0 they fall on just two points, so that
        // column counts double, and the expected sum has to include this.
        for (int dy = 1; dy <= n; ++dy) sum += 4 * s * std::exp((dx * dx + dy * dy) * a);
    }
    return sum - s;
}

TEST_F(ShaderSprites, BlurCoefficients) {
    BlurSprite* b = BlurSprite::createBlurSprite("pic.png", 1.7f);
    ASSERT_NE(b, nullptr);
    // The fraction is cut off, not rounded: 1.7 becomes 1.
    EXPECT_EQ(b->getBlurRadius(), 1);
    EXPECT_EQ(b->getSampleNum(), 1);
    // Half the radius serves as the deviation: -0.5 / (0.5 x 0.5) = -2. The scale is 1 / (2 x pi x
    // 0.25) = 0.63662.
    EXPECT_FLOAT_EQ(b->getGaussExp(), -2.0f);
    EXPECT_NEAR(b->getGaussScale(), 0.63662f, 1e-5);
    EXPECT_NEAR(b->getWeightSum(), shaderWeightSum(1, -2.0f, b->getGaussScale()), 1e-6);

    b->setBlurSize(12.3f);
    EXPECT_EQ(b->getBlurRadius(), 12);
    // The samples stop at 10 to each side although the radius is 12. The exponent still uses the
    // full radius: the deviation is 6 and its square 36.
    EXPECT_EQ(b->getSampleNum(), 10);
    EXPECT_FLOAT_EQ(b->getGaussExp(), -0.5f / 36.0f);
    EXPECT_NEAR(b->getWeightSum(), shaderWeightSum(10, b->getGaussExp(), b->getGaussScale()), 1e-5);
    int updates = b->getCoefficientUpdates();
    b->setBlurSize(12.9f);  // same radius: nothing computed
    EXPECT_EQ(b->getCoefficientUpdates(), updates);
}

TEST_F(ShaderSprites, SmallBlurDrawsPlain) {
    BlurSprite* b = BlurSprite::createBlurSprite("pic.png", 0.6f);
    ASSERT_NE(b, nullptr);
    // 0.6 is cut to radius 0, so there is nothing to sample and the coefficients are not computed
    // at all.
    EXPECT_EQ(b->getBlurRadius(), 0);
    EXPECT_EQ(b->getSampleNum(), 0);
    EXPECT_EQ(b->getCoefficientUpdates(), 0);
}

TEST_F(ShaderSprites, UniformsAreSetWhenDrawn) {
    BlurSprite* b = BlurSprite::createBlurSprite("pic.png", 4.0f);
    scene_->addChild(b);
    engine::Renderer* renderer = engine::Director::getInstance()->getRenderer();
    renderer->clear();
    // visit() only queues the draw commands, and render() carries them out. The uniforms can be
    // read after that, not before.
    scene_->visit();
    renderer->render();
    EXPECT_EQ(renderer->drawnVertices(), 4u);
    engine::GLProgram* program = b->getGLProgram();
    ASSERT_NE(program, nullptr);
    EXPECT_EQ(program->attributeBindings().size(), 3u);
    ASSERT_EQ(program->uniformValues().size(), 2u);
    const auto& pixel = program->uniformValues()[0].values;
    ASSERT_EQ(pixel.size(), 2u);
    // The first uniform is the size of one pixel in texture coordinates, 1/64 by 1/32 for this
    // picture.
    EXPECT_FLOAT_EQ(pixel[0], 1.0f / 64);
    EXPECT_FLOAT_EQ(pixel[1], 1.0f / 32);
    const auto& coeff = program->uniformValues()[1].values;
    ASSERT_EQ(coeff.size(), 4u);
    EXPECT_FLOAT_EQ(coeff[0], 4.0f);
    EXPECT_FLOAT_EQ(coeff[3], b->getWeightSum());
}

TEST_F(ShaderSprites, ProgramsAreRebuiltOnTheForeground) {
    GreyScaleSprite* g = GreyScaleSprite::createGreySprite("pic.png");
    BlurSprite* b = BlurSprite::createBlurSprite("pic.png", 3.0f);
    ASSERT_NE(g, nullptr);
    ASSERT_NE(b, nullptr);
    scene_->addChild(g);
    scene_->addChild(b);
    step(0.0f);
    // Serial numbers are compared instead of pointers, because a new program may be given the
    // address of the released one.
    const uint64_t greyBefore = g->getGLProgram()->getObjectSerial();
    const uint64_t blurBefore = b->getGLProgram()->getObjectSerial();
    EXPECT_NE(std::string(g->getGLProgram()->getFragmentSource()).find("0.7152"), std::string::npos);
    engine::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent("event_come_to_foreground");
    // The event is handled before the dispatch returns, so the new programs are in place without
    // another step.
    ASSERT_NE(g->getGLProgram(), nullptr);
    ASSERT_NE(b->getGLProgram(), nullptr);
    EXPECT_NE(g->getGLProgram()->getObjectSerial(), greyBefore);
    EXPECT_NE(b->getGLProgram()->getObjectSerial(), blurBefore);
    EXPECT_TRUE(b->getGLProgram()->isLinked());
    // The rebuild keeps the blur settings and replaces just the program.
    EXPECT_EQ(b->getBlurRadius(), 3);
}

TEST_F(ShaderSprites, MissingFrameGivesNull) {
    EXPECT_EQ(GreyScaleSprite::createGreySprite("none.png"), nullptr);
    EXPECT_EQ(BlurSprite::createBlurSprite("none.png", 2.0f), nullptr);
}

TEST_F(ShaderSprites, GreyShaderForAnyNodeMakesANewProgramEachTime) {
    engine::Sprite* s = engine::Sprite::createWithSpriteFrameName("pic.png");
    Tool::setGreyShaderForNode(s);
    engine::GLProgram* first = s->getGLProgram();
    ASSERT_NE(first, nullptr);
    EXPECT_NE(std::string(first->getFragmentSource()).find("0.3333"), std::string::npos);
    EXPECT_TRUE(first->isLinked());
    EXPECT_EQ(first->getAttribLocation(engine::GLProgram::ATTRIBUTE_NAME_TEX_COORD),
              engine::GLProgram::VERTEX_ATTRIB_TEX_COORD);
    EXPECT_EQ(first->builtinUpdateCount(), 1);
    // The serial is copied now because the next call replaces the program, and first may no longer
    // be valid then.
    const uint64_t firstSerial = first->getObjectSerial();
    Tool::setGreyShaderForNode(s);
    ASSERT_NE(s->getGLProgram(), nullptr);
    EXPECT_NE(s->getGLProgram()->getObjectSerial(), firstSerial);
}

} // namespace
