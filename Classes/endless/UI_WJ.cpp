#include "endless/UI_WJ.h"

#include "engine/AutoreleasePool.h"
#include "engine/StaticInstance.h"

#include "globals/GlobalReset.h"

namespace {
engine::StaticInstance<UI_WJ> instance;
ZAMO_RESET_TO_START(instance);
}

UI_WJ* UI_WJ::create() {
    UI_WJ* screen = engine::createAutoreleased<UI_WJ>();
    if (screen) instance.set(screen);
    return screen;
}

UI_WJ* UI_WJ::getInstance() { return instance.get(); }

UI_WJ::~UI_WJ() { instance.clearIf(this); }
