#pragma once
// A sprite frame drawn with a Gaussian blur; the coefficients change only
// when the whole-number radius changes.
#include <string>

#include "tool/ShaderSprite.h"

class BlurSprite : public ShaderSprite {
public:
    // Null when the frame cannot be used.
    static BlurSprite* createBlurSprite(const std::string& frameName, float blurSize);

    const char* typeName() const override { return "BlurSprite"; }
    void setBlurSize(float size);
    void buildCustomUniforms() override;
    void setCustomUniforms() override;

    int getBlurRadius() const { return blurRadius; }
    int getSampleNum() const { return sampleNum; }
    float getGaussExp() const { return gaussExp; }
    float getGaussScale() const { return gaussScale; }
    float getWeightSum() const { return weightSum; }
    // How often the coefficients were computed (tests).
    int getCoefficientUpdates() const { return coefficientUpdates; }

    static const char* const kFragmentSource;

private:
    friend class engine::FactoryAccess;
    BlurSprite();

    float blurSize = 0.0f;
    int blurRadius = 0;
    float pixelSize[2] = {0.0f, 0.0f};
    int sampleNum = 0;
    float gaussExp = 0.0f;
    float gaussScale = 0.0f;
    float weightSum = 0.0f;
    int pixelSizeLocation = -1;
    int coefficientLocation = -1;
    int coefficientUpdates = 0;
};
