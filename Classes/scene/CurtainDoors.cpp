/*
 * Moves a pair of curtain doors, with an edge piece on each, across the window. addDoors must come
 * first, since the other steps read the door and edge sprites. closeDoors and openDoors are called
 * once per tick with the time passed, and both share stepDoors, which moves the doors and takes
 * the edges along.
 */
#include "scene/CurtainDoors.h"

#include "engine/Armature.h"
#include "engine/Sprite.h"

#include "tool/AwaitedMovement.h"

void CurtainDoors::addDoors(engine::Sprite* left, engine::Sprite* right, engine::Sprite* leftEdgePiece,
                            engine::Sprite* rightEdgePiece) {
    leftDoor = left;
    rightDoor = right;
    leftEdge = leftEdgePiece;
    rightEdge = rightEdgePiece;
    const float W = winSize.width;
    const float H = winSize.height;
    leftDoor->setAnchorPoint(engine::Vec2(0.0f, 0.5f));
    // Both doors are anchored at their left edge, so -width and W put them just outside the
    // window.
    leftDoor->setPosition(engine::Vec2(-doorWidth(), H / 2));
    rightDoor->setAnchorPoint(engine::Vec2(0.0f, 0.5f));
    rightDoor->setFlippedX(true);
    rightDoor->setPosition(engine::Vec2(W, H / 2));
    rightEdge->setFlippedX(true);
    addChild(leftDoor, 1);
    addChild(rightDoor, 1);
    addChild(leftEdge, 0);
    addChild(rightEdge, 0);
    placeEdges();
}

engine::Armature* CurtainDoors::addDust(const std::string& name,
                                        engine::ArmatureAnimation::MovementCallback onMovement) {
    engine::Armature* dust = engine::Armature::create(name);
    // A missing armature gives null, which closeDoors accepts as having no dust.
    if (!dust) return nullptr;
    dust->setPosition(engine::Vec2(winSize.width / 2, winSize.height / 2));
    dust->setVisible(false);
    dust->getAnimation()->setMovementEventCallFunc(std::move(onMovement));
    addChild(dust, 10);
    return dust;
}

float CurtainDoors::doorWidth() const { return leftDoor->getContentSize().width; }

float CurtainDoors::edgeWidth() const { return leftEdge->getContentSize().width; }

// The edges ride on the doors' inner edges.
void CurtainDoors::placeEdges() {
    const float w = doorWidth();
    const float e = edgeWidth();
    const float y = edges_ == EdgeLevel::HalfWindow ? winSize.height / 2 : leftDoor->getContentSize().height / 2;
    // The left door's inner edge is its x plus its width, the right door's is its x itself; half
    // an edge width centres each piece beyond it.
    leftEdge->setPosition(engine::Vec2(leftDoor->getPositionX() + w + e / 2, y));
    rightEdge->setPosition(engine::Vec2(rightDoor->getPositionX() - e / 2, y));
}

bool CurtainDoors::stepDoors(float dt, bool closing) {
    const float step = doorSpeed * dt;
    const float W = winSize.width;
    const float w = doorWidth();
    // Shut: the doors meet in the middle; open: each just off its edge.
    const float leftEnd = closing ? W / 2 - w : -w;
    const float rightEnd = closing ? W / 2 : W;
    const float leftX = leftDoor->getPositionX() + (closing ? step : -step);
    const float rightX = rightDoor->getPositionX() + (closing ? -step : step);
    // The test is strict, so a door landing exactly on its end counts as arrived one step later. A
    // door that overshoots is set back to the end, so a long tick cannot make the doors overlap.
    const bool leftArrived = closing ? leftX > leftEnd : leftX < leftEnd;
    const bool rightArrived = closing ? rightX < rightEnd : rightX > rightEnd;
    leftDoor->setPositionX(leftArrived ? leftEnd : leftX);
    rightDoor->setPositionX(rightArrived ? rightEnd : rightX);
    placeEdges();
    return leftArrived && rightArrived;
}

// True means shut with no dust movement to wait for, so the caller goes on itself. When the dust
// does play, the result is false although the doors are shut, and the dust's movement callback has
// to carry on.
bool CurtainDoors::closeDoors(float dt, engine::Armature* dust, const char* tag) {
    if (!stepDoors(dt, true)) return false;
    unschedule(kCloseStep);
    if (dust) {
        dust->setVisible(true);
        dust->resume();
    }
    if (AwaitedMovement::playFirst(dust, tag)) return false;
    if (dust) {
        dust->getAnimation()->stop();
        dust->setVisible(false);
    }
    return true;
}

bool CurtainDoors::openDoors(float dt) {
    if (!stepDoors(dt, false)) return false;
    // The timer is removed only once both doors have arrived.
    unschedule(kOpenStep);
    return true;
}
