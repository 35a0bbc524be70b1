#pragma once
// The doors of a curtain layer: two door pictures with their edge pieces,
// which slide in from the window's edges until they meet in the middle and
// back out again, and the dust cloud played over the shut doors. A curtain
// built on it decides what runs behind the shut doors and when they open.
#include <string>

#include "engine/ArmatureAnimation.h"
#include "engine/Layer.h"
#include "engine/Size.h"

namespace engine {
class Armature;
class Sprite;
}

class CurtainDoors : public engine::Layer {
public:
    static constexpr float kDoorSpeed = 2500.0f;  // points per second

    engine::Size winSize;
    float doorSpeed = kDoorSpeed;
    engine::Sprite* leftDoor = nullptr;     // child
    engine::Sprite* rightDoor = nullptr;    // child
    engine::Sprite* leftEdge = nullptr;     // child
    engine::Sprite* rightEdge = nullptr;    // child

protected:
    // Where the edge pieces stand: level with half the window's height or
    // with half a door's height.
    enum class EdgeLevel { HalfWindow, HalfDoor };
    static constexpr const char* kCloseStep = "close";
    static constexpr const char* kOpenStep = "open";

    explicit CurtainDoors(EdgeLevel edges) : edges_(edges) {}

    // Adds the four pictures (the right ones flipped) open, just off the
    // window's edges at half its height; winSize is set before.
    void addDoors(engine::Sprite* left, engine::Sprite* right, engine::Sprite* leftEdgePiece,
                  engine::Sprite* rightEdgePiece);
    // The dust animation of that name, hidden over the window's middle with
    // its movement handler; null (and not added) when it is not loaded.
    engine::Armature* addDust(const std::string& name, engine::ArmatureAnimation::MovementCallback onMovement);

    // One frame of the close step; once the doors are shut the step ends and
    // the dust plays over them. True when what follows the dust runs now:
    // the dust is missing, or its movement is missing or loops.
    bool closeDoors(float dt, engine::Armature* dust, const char* tag);
    // One frame of the open step; true when the doors are open and the step
    // has ended.
    bool openDoors(float dt);

    void placeEdges();
    // One frame of both doors towards their shut or open places; true when
    // both arrived in this call. A door arrives only in a call whose step
    // would carry it past its place; a door landing exactly on it arrives in
    // the next call.
    bool stepDoors(float dt, bool closing);
    float doorWidth() const;
    float edgeWidth() const;

private:
    EdgeLevel edges_;
};
