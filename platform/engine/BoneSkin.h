#pragma once
// A picture a bone can show: a sprite made from a sprite frame.
#include "engine/Sprite.h"

#include <string>

namespace engine {

class BoneSkin : public Sprite {
public:
    // Null when the frame is not in the sprite-frame cache.
    static BoneSkin* createWithSpriteFrameName(const std::string& frameName);
    const char* typeName() const override { return "BoneSkin"; }
};

} // namespace engine
