/*
 * Makes an autoreleased sprite from a cached frame, so a caller that keeps the skin must retain it
 * or add it to a parent.
 */
#include "engine/BoneSkin.h"

#include "engine/SpriteFrameCache.h"

namespace engine {

BoneSkin* BoneSkin::createWithSpriteFrameName(const std::string& frameName) {
    SpriteFrame* frame = SpriteFrameCache::getInstance()->getSpriteFrameByName(frameName);
    if (!frame) return nullptr;
    auto* skin = new BoneSkin();
    if (!skin->initWithSpriteFrame(frame)) {
        delete skin;
        return nullptr;
    }
    skin->autorelease();
    return skin;
}

} // namespace engine
