#include "scene/UI_World.h"

#include <cstdio>

#include "AutoreleasePool.h"
#include "GlobalReset.h"
#include "StaticInstance.h"

namespace {
engine::StaticInstance<UI_World> instance;
ZAMO_RESET_TO_START(instance);
}

UI_World* UI_World::createWorld(int kind, int stage) {
    return engine::createWith<UI_World>([&](UI_World& w) { return w.initWorld(kind, stage); });
}

UI_World* UI_World::getInstance() { return instance.get(); }

UI_World::~UI_World() { instance.clearIf(this); }

bool UI_World::initWorld(int kind, int stage) {
    if (!Layer::init()) return false;
    instance.set(this);
    worldKind = kind;
    stageId = stage;
    isInitOver = true;
    return true;
}

std::string UI_World::describe() const {
    char text[48];
    std::snprintf(text, sizeof(text), "kind=%d stage=%d", worldKind, stageId);
    return text;
}
