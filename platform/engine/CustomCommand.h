#pragma once
// A render command that runs a function when the renderer renders.
#include <functional>

namespace engine {

class CustomCommand {
public:
    void init(float globalZOrder) { globalZ_ = globalZOrder; }
    float getGlobalZOrder() const { return globalZ_; }
    std::function<void()> func;

private:
    float globalZ_ = 0.0f;
};

} // namespace engine
