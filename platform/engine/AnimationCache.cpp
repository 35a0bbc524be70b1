/*
 * Keeps animations alive by name in one process-wide map that owns a reference to each entry.
 * Adding takes that reference; replacing, removing or clearing gives it back. A lookup hands out
 * the pointer without a retain, so a caller who needs it beyond that must retain it.
 */
#include "engine/AnimationCache.h"

#include "engine/Animation.h"
#include "engine/Director.h"
#include "globals/GlobalReset.h"

namespace engine {

AnimationCache* AnimationCache::getInstance() {
    static AnimationCache* instance = [] {
        auto* c = new AnimationCache();
        Director::getInstance()->addResetHook("AnimationCache", [c] { c->removeAllAnimations(); });
        return c;
    }();
    return instance;
}

ZAMO_RESET_WITH(instance, [] { AnimationCache::getInstance()->removeAllAnimations(); });

void AnimationCache::addAnimation(Animation* animation, const std::string& name) {
    if (!animation) return;
    // Retained before the old entry is released, so adding the same object again under its name
    // cannot free it in between.
    animation->retain();
    auto it = animations_.find(name);
    if (it != animations_.end()) {
        it->second->release();
        it->second = animation;
    } else {
        animations_[name] = animation;
    }
}

Animation* AnimationCache::getAnimation(const std::string& name) const {
    auto it = animations_.find(name);
    return it == animations_.end() ? nullptr : it->second;
}

void AnimationCache::removeAnimation(const std::string& name) {
    auto it = animations_.find(name);
    if (it == animations_.end()) return;
    Animation* a = it->second;
    animations_.erase(it);
    a->release();
}

void AnimationCache::removeAllAnimations() {
    // Emptied before the releases, so code they trigger finds no dying entries here.
    auto all = std::move(animations_);
    animations_.clear();
    for (auto& kv : all) kv.second->release();
}

} // namespace engine
