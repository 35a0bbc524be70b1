#pragma once
// A sprite frame drawn in grey (luma weights of the sample).
#include <string>

#include "tool/ShaderSprite.h"

class GreyScaleSprite : public ShaderSprite {
public:
    // Null when the frame cannot be used.
    static GreyScaleSprite* createGreySprite(const std::string& frameName);

    const char* typeName() const override { return "GreyScaleSprite"; }
    void buildCustomUniforms() override {}
    void setCustomUniforms() override {}

    static const char* const kFragmentSource;

private:
    friend class engine::FactoryAccess;
    GreyScaleSprite();
};
