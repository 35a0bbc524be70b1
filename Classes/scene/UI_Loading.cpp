#include "scene/UI_Loading.h"

#include <cstdio>

#include "Armature.h"
#include "AutoreleasePool.h"
#include "Director.h"
#include "EventDispatcher.h"
#include "EventListenerTouchOneByOne.h"
#include "PlatformLog.h"
#include "Sprite.h"

#include "copy/UI_Copy.h"
#include "scene/Scene_World.h"
#include "scene/UI_World.h"
#include "tool/Tool.h"

namespace {
const char* kTag = "UI_Loading";
const char* kClose = "close";
const char* kCheck = "checkLoading";
const char* kToOpen = "toOpen";
const char* kOpen = "open";
} // namespace

UI_Loading* UI_Loading::create() { return engine::createAutoreleased<UI_Loading>(); }

UI_Loading::UI_Loading() {
    Tool::initPlistCache(sheetName_, -1);
    Tool::initXMLCache(dustName_, -1);
}

UI_Loading::~UI_Loading() {
    removeTouchListener();
    Tool::removePlistCache(sheetName_, 0);
    Tool::removeXMLCache(dustName_, 0);
}

bool UI_Loading::init() {
    if (!Layer::init()) return false;
    winSize = engine::Director::getInstance()->getWinSize();
    const float W = winSize.width;
    const float H = winSize.height;
    leftDoor = Tool::getPNG("in_f_loading");
    rightDoor = Tool::getPNG("in_f_loading");
    leftEdge = Tool::getPNG("in_f_loading_k");
    rightEdge = Tool::getPNG("in_f_loading_k");
    if (!leftDoor || !rightDoor || !leftEdge || !rightEdge) {
        PLOG_E(kTag, "door pictures of loadPlist not loaded");
        return false;
    }
    leftDoor->setAnchorPoint(engine::Vec2(0.0f, 0.5f));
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
    dust = engine::Armature::create(dustName_);
    if (dust) {
        dust->setPosition(engine::Vec2(W / 2, H / 2));
        dust->setVisible(false);
        dust->getAnimation()->setMovementEventCallFunc(
            [this](engine::Armature* a, engine::MovementEventType e, const std::string& m) { armatureCheck(a, e, m); });
        addChild(dust, 10);
    }
    return true;
}

float UI_Loading::doorWidth() const { return leftDoor->getContentSize().width; }

float UI_Loading::doorHeight() const { return leftDoor->getContentSize().height; }

float UI_Loading::edgeWidth() const { return leftEdge->getContentSize().width; }

Scene_World* UI_Loading::host() const { return dynamic_cast<Scene_World*>(getParent()); }

std::string UI_Loading::describe() const {
    char text[64];
    std::snprintf(text, sizeof(text), "target=%d remove=%d%s", target, removeTag, isTargetBuilt ? " built" : "");
    return text;
}

void UI_Loading::placeEdges() {
    const float w = doorWidth();
    const float e = edgeWidth();
    const float h = doorHeight();
    leftEdge->setPosition(engine::Vec2(leftDoor->getPositionX() + w + e / 2, h / 2));
    rightEdge->setPosition(engine::Vec2(rightDoor->getPositionX() - e / 2, h / 2));
}

void UI_Loading::loading(int newTarget, int oldTag, bool pickFirst) {
    // The pause menu leaves with the whole scene paused: the curtain runs anyway.
    resumeRecursive();
    isShowCho = pickFirst;
    Tool::playSoundEffect("a_DoorClose");
    setVisible(true);
    target = newTarget;
    removeTag = oldTag;
    isTargetBuilt = false;
    removeTouchListener();
    touchListener = engine::EventListenerTouchOneByOne::create();
    touchListener->setSwallowTouches(true);
    touchListener->onTouchBegan = [](engine::Touch*, engine::Event*) { return true; };
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(touchListener, this);
    unschedule(kOpen);
    schedule([this](float dt) { close(dt); }, kClose);
}

bool UI_Loading::stepDoors(float dt, bool closing) {
    const float step = doorSpeed * dt;
    const float W = winSize.width;
    const float w = doorWidth();
    // Closed: the doors meet in the middle; open: each just off its edge.
    const float leftEnd = closing ? W / 2 - w : -w;
    const float rightEnd = closing ? W / 2 : W;
    const float leftX = leftDoor->getPositionX() + (closing ? step : -step);
    const float rightX = rightDoor->getPositionX() + (closing ? -step : step);
    const bool leftArrived = closing ? leftX > leftEnd : leftX < leftEnd;
    const bool rightArrived = closing ? rightX < rightEnd : rightX > rightEnd;
    leftDoor->setPositionX(leftArrived ? leftEnd : leftX);
    rightDoor->setPositionX(rightArrived ? rightEnd : rightX);
    placeEdges();
    return leftArrived && rightArrived;
}

void UI_Loading::close(float dt) {
    if (!stepDoors(dt, true)) return;
    unschedule(kClose);
    engine::ArmatureAnimation* animation = dust ? dust->getAnimation() : nullptr;
    if (!animation || animation->getMovementCount() == 0) {
        PLOG_E(kTag, "dust animation %s missing; the curtain goes on without it", dustName_.c_str());
        afterDust();
        return;
    }
    dust->setVisible(true);
    dust->resume();
    animation->playWithIndex(0);
    if (animation->isLooping()) {
        PLOG_E(kTag, "dust movement of %s loops and would never end; the curtain goes on", dustName_.c_str());
        animation->stop();
        dust->setVisible(false);
        afterDust();
    }
}

void UI_Loading::armatureCheck(engine::Armature*, engine::MovementEventType event, const std::string&) {
    if (event != engine::MovementEventType::COMPLETE) return;
    afterDust();
}

void UI_Loading::afterDust() {
    if (dust) dust->setVisible(false);
    if (Scene_World* world = host()) world->removeLayerWithTag(removeTag);
    schedule([this](float dt) { checkLoading(dt); }, kCheck);
}

void UI_Loading::checkLoading(float) {
    if (target == 0) return;
    Scene_World* world = host();
    if (!world) return;
    if (!isTargetBuilt) {
        Tool::removeRes();
        if (target == 1) {
            world->ui_World.reset(UI_World::createWorld(0, 0));
        } else if (target == 2) {
            world->copyLayer.reset(UI_Copy::create(world->nextCK, isShowCho));
            if (!world->copyLayer) {
                PLOG_E(kTag, "the battle could not be built; back to the world hub");
                target = 1;
                world->ui_World.reset(UI_World::createWorld(0, 0));
            }
        }
        isTargetBuilt = true;
    }
    bool added = false;
    if (target == 1 && world->ui_World && world->ui_World->isInitOver) {
        world->addWorld(world->ui_World.get());
        added = true;
    } else if (target == 2 && world->copyLayer && world->copyLayer->isInitOver) {
        world->addBattle(world->copyLayer.get());
        added = true;
    }
    if (!added) return;
    unschedule(kCheck);
    scheduleOnce([this](float dt) { toOpen(dt); }, 0.1f, kToOpen);
}

void UI_Loading::toOpen(float) {
    unschedule(kClose);
    schedule([this](float dt) { open(dt); }, kOpen);
}

void UI_Loading::open(float dt) {
    if (!stepDoors(dt, false)) return;
    unschedule(kOpen);
    isTargetBuilt = false;
    target = 0;
    removeTag = 0;
    setVisible(false);
    removeTouchListener();
}

void UI_Loading::removeTouchListener() {
    if (!touchListener) return;
    getEventDispatcher()->removeEventListener(touchListener);
    touchListener = nullptr;
}
