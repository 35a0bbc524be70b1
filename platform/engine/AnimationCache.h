#pragma once
// Frame animations by name.
#include <map>
#include <string>

namespace engine {

class Animation;

class AnimationCache {
public:
    static AnimationCache* getInstance();

    // Retains the animation; a second one under the same name replaces the first.
    void addAnimation(Animation* animation, const std::string& name);
    // Null when there is none.
    Animation* getAnimation(const std::string& name) const;
    void removeAnimation(const std::string& name);
    void removeAllAnimations();
    size_t animationCount() const { return animations_.size(); }

private:
    AnimationCache() = default;
    std::map<std::string, Animation*> animations_;
};

} // namespace engine
