/*
 * Queues commands as plain pointers it does not own, so a queued command must stay alive until
 * render() or clear() drops it.
 */
#include "engine/Renderer.h"

#include "engine/CustomCommand.h"

#include <algorithm>

namespace engine {

void Renderer::addCommand(CustomCommand* command) {
    if (command) queue_.push_back(command);
}

void Renderer::render() {
    std::vector<CustomCommand*> commands;
    // Emptying the member first lets a running func queue commands for the next render() without
    // touching the vector being walked.
    commands.swap(queue_);
    std::stable_sort(commands.begin(), commands.end(), [](const CustomCommand* a, const CustomCommand* b) {
        return a->getGlobalZOrder() < b->getGlobalZOrder();
    });
    for (CustomCommand* c : commands) {
        ++rendered_;
        if (c->func) c->func();
    }
}

void Renderer::clear() {
    queue_.clear();
    drawnBatches_ = 0;
    drawnVertices_ = 0;
    rendered_ = 0;
}

} // namespace engine
