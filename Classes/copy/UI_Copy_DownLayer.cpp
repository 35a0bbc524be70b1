#include "copy/UI_Copy_DownLayer.h"

#include "AutoreleasePool.h"

UI_Copy_DownLayer* UI_Copy_DownLayer::createLayer() { return engine::createAutoreleased<UI_Copy_DownLayer>(); }

UI_Copy_DownLayer::~UI_Copy_DownLayer() = default;

void UI_Copy_DownLayer::initPlayer(FightNPC*) {}
