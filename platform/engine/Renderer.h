#pragma once
// Collects the commands of a visit and runs them in render(): by global z
// (stable), then clears. Counts what was drawn, for tests.
#include <cstddef>
#include <vector>

namespace engine {

class CustomCommand;

class Renderer {
public:
    void addCommand(CustomCommand* command);
    // Runs the queued commands' functions and forgets them.
    void render();
    void addDrawnBatches(size_t batches) { drawnBatches_ += batches; }
    void addDrawnVertices(size_t vertices) { drawnVertices_ += vertices; }
    size_t drawnBatches() const { return drawnBatches_; }
    size_t drawnVertices() const { return drawnVertices_; }
    size_t queuedCommands() const { return queue_.size(); }
    size_t renderedCommands() const { return rendered_; }
    void clear();

private:
    std::vector<CustomCommand*> queue_;
    size_t drawnBatches_ = 0;
    size_t drawnVertices_ = 0;
    size_t rendered_ = 0;
};

} // namespace engine
