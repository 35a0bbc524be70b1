/*
 * Times a press, and on release turns the distance covered into a direction and a starting speed
 * for a glide. handlePressLogic stops a running glide and resets the clock, update advances the
 * clock while pressed, and handleReleaseLogic passes to endPress. While gliding, update also hands
 * each frame's displacement to the callback until the speed would reach zero.
 */
#include "tool/DragNode.h"

#include "engine/AutoreleasePool.h"

#include <cmath>

namespace {
const float kTapTime = 0.016f;
const float kMaxSpeed = 1000.0f;
const float kDeceleration = -1000.0f;
} // namespace

DragNode* DragNode::createDragNode(int direction, ScrollCallBack callBack) {
    return engine::createWith<DragNode>(
        [&](DragNode& node) { return node.initDragNode(direction, std::move(callBack)); });
}

bool DragNode::initDragNode(int direction, ScrollCallBack callBack) {
    if (!init()) return false;
    slidDirection = direction;
    scrollCallBack = std::move(callBack);
    isLock = false;
    scheduleUpdate();
    return true;
}

void DragNode::update(float dt) {
    if (autoScrolling) autoScrollChildren(dt);
    if (isPressed) slidTime += dt;
}

void DragNode::handlePressLogic(const engine::Vec2& point) {
    stopAutoScrollChildren();
    slidTime = 0.0f;
    pressPoint = point;
    isPressed = true;
}

void DragNode::revokePressLogic() {
    isPressed = false;
    stopAutoScrollChildren();
}

void DragNode::handleReleaseLogic(const engine::Vec2& point) {
    if (isLock) {
        revokePressLogic();
        return;
    }
    releasePoint = point;
    endPress();
    isPressed = false;
}

void DragNode::endPress() {
    // A press this short is a tap and starts no glide; the check also keeps the division below
    // away from zero.
    if (slidTime <= kTapTime) return;
    float d = 0.0f;
    engine::Vec2 dir(0.0f, 0.0f);
    switch (slidDirection) {
    case 2:
        d = releasePoint.x - pressPoint.x;
        dir = engine::Vec2(d < 0 ? -1.0f : 1.0f, 0.0f);
        break;
    case 1:
        d = releasePoint.y - pressPoint.y;
        dir = engine::Vec2(0.0f, d < 0 ? -1.0f : 1.0f);
        break;
    case 3: {
        float dx = releasePoint.x - pressPoint.x;
        float dy = releasePoint.y - pressPoint.y;
        d = std::sqrt(dx * dx + dy * dy);
        if (d > 0.0f) dir = engine::Vec2(dx / d, dy / d);
        break;
    }
    default:
        break;
    }
    // A horizontal drag from x 100 to 40 in 0.2 seconds gives d -60, direction (-1, 0) and speed
    // 300. An unknown direction leaves d at 0, so its glide ends on the next update without a
    // callback.
    float speed = std::fabs(d / slidTime);
    if (!(speed < kMaxSpeed)) speed = kMaxSpeed;  // also catches a value that is not a number
    startAutoScrollChildrenWithOriginalSpeed(dir, speed, true, kDeceleration);
    slidTime = 0.0f;
}

void DragNode::startAutoScrollChildrenWithOriginalSpeed(const engine::Vec2& direction, float speed,
                                                        bool attenuate, float acceleration) {
    // Resets the elapsed time, which the distance formula counts from the start of the glide.
    stopAutoScrollChildren();
    autoScrollDir = direction;
    autoScrollAttenuate = attenuate;
    autoScrollOriginalSpeed = speed;
    autoScrollAcceleration = acceleration;
    autoScrolling = true;
}

void DragNode::stopAutoScrollChildren() {
    autoScrolling = false;
    autoScrollOriginalSpeed = 0.0f;
    autoScrollTotalTime = 0.0f;
}

void DragNode::autoScrollChildren(float dt) {
    float t = autoScrollTotalTime;
    autoScrollTotalTime = t + dt;
    float u = autoScrollOriginalSpeed;
    float a = autoScrollAcceleration;
    // The frame in which the speed would reach zero is dropped whole, so the glide never runs
    // backwards.
    if (u + a * (t + dt) <= 0.0f) {
        stopAutoScrollChildren();
        return;
    }
    // The exact distance under constant acceleration between t and t + dt, whatever the frame
    // length. With speed 1000, acceleration -1000 and dt 0.1, the first frame moves 95 and the
    // second 85.
    float distance = (u + a * (2.0f * t + dt) / 2.0f) * dt;
    if (scrollCallBack) scrollCallBack(autoScrollDir.x * distance, autoScrollDir.y * distance);
}
