#pragma once
// The login-bonus scene (least form): a scene holding the screen layer.
#include "Layer.h"

namespace engine {
class Scene;
}

class Scene_Login_Bonus : public engine::Layer {
public:
    // A new scene holding a new screen, or null.
    static engine::Scene* scene();
    const char* typeName() const override { return "Scene_Login_Bonus"; }

private:
    friend class engine::FactoryAccess;
    Scene_Login_Bonus() = default;
};
