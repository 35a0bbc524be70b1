#include "copy/UI_Fight_Pause.h"

#include <vector>

#include "Node.h"
#include "RefPtr.h"

namespace {

template <class Step>
void eachDepthFirst(engine::Node* node, bool recursive, Step step) {
    if (!node) return;
    step(node);
    if (!recursive) return;
    const std::vector<engine::Node*>& now = node->getChildren();
    const std::vector<engine::RefPtr<engine::Node>> children(now.begin(), now.end());
    for (const auto& child : children) eachDepthFirst(child.get(), true, step);
}

} // namespace

void UI_Fight_Pause::pause(engine::Node* node, bool recursive) {
    eachDepthFirst(node, recursive, [](engine::Node* n) { n->pause(); });
}

void UI_Fight_Pause::resume(engine::Node* node, bool recursive) {
    eachDepthFirst(node, recursive, [](engine::Node* n) { n->resume(); });
}
