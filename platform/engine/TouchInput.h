#pragma once
// Touch injection for tests and the host, in window coordinates (origin at
// the frame's top-left, y down).
#include "engine/Vec2.h"

namespace engine {

class Node;

class TouchInput {
public:
    static bool began(int id, float x, float y);
    static void moved(int id, float x, float y);
    static void ended(int id, float x, float y);
    static void cancelled(int id, float x, float y);
    // began + ended at the same place; true when some listener claimed it.
    static bool tap(float x, float y, int id = 0);
    // Taps the centre of the node's content as it is on screen.
    static bool tapNode(const Node* node, int id = 0);
    // The window point of a design (world) point.
    static Vec2 windowPoint(const Vec2& worldPoint);
    static Vec2 nodeCentreInWindow(const Node* node);
};

} // namespace engine
