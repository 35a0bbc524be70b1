#pragma once
// A window-sized grouping node placed by its bottom-left corner.
#include "engine/Node.h"

namespace engine {

class Layer : public Node {
public:
    static Layer* create();
    Layer();
    bool init() override;
    const char* typeName() const override { return "Layer"; }
};

} // namespace engine
