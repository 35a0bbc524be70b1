#pragma once
// The root of a node tree the director runs; as big as the window.
#include "engine/Node.h"

namespace engine {

class Scene : public Node {
public:
    static Scene* create();
    Scene();
    bool init() override;
    const char* typeName() const override { return "Scene"; }
};

} // namespace engine
