#include "endless/UI_WJ_TopLayer.h"

#include "engine/AutoreleasePool.h"

UI_WJ_TopLayer* UI_WJ_TopLayer::createLayer() { return engine::createAutoreleased<UI_WJ_TopLayer>(); }

UI_WJ_TopLayer::~UI_WJ_TopLayer() = default;
