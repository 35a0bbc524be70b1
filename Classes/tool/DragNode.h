#pragma once
// An invisible node that turns a finished drag into a decelerating glide
// and reports each frame's movement to its owner's callback.
#include <functional>

#include "engine/Node.h"
#include "engine/Vec2.h"

class DragNode : public engine::Node {
public:
    using ScrollCallBack = std::function<void(float dx, float dy)>;

    // direction: 1 vertical, 2 horizontal, 3 free; other values never glide.
    static DragNode* createDragNode(int direction, ScrollCallBack callBack);

    const char* typeName() const override { return "DragNode"; }

    void handlePressLogic(const engine::Vec2& point);
    void revokePressLogic();
    void handleReleaseLogic(const engine::Vec2& point);
    void stopAutoScrollChildren();
    void startAutoScrollChildrenWithOriginalSpeed(const engine::Vec2& direction, float speed,
                                                  bool attenuate, float acceleration);
    void update(float dt) override;

    bool isAutoScrolling() const { return autoScrolling; }
    float getAutoScrollSpeed() const { return autoScrollOriginalSpeed; }
    const engine::Vec2& getAutoScrollDir() const { return autoScrollDir; }

    // While set, a release cancels the press instead of gliding.
    bool isLock = false;

private:
    bool initDragNode(int direction, ScrollCallBack callBack);
    void endPress();
    void autoScrollChildren(float dt);

    int slidDirection = 0;
    ScrollCallBack scrollCallBack;
    bool isPressed = false;
    float slidTime = 0.0f;
    engine::Vec2 pressPoint;
    engine::Vec2 releasePoint;
    engine::Vec2 autoScrollDir;
    bool autoScrollAttenuate = true;
    float autoScrollOriginalSpeed = 0.0f;
    float autoScrollAcceleration = -1000.0f;
    float autoScrollTotalTime = 0.0f;
    bool autoScrolling = false;
};
