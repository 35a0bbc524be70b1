#include "endless/UI_WJ.h"

#include "AutoreleasePool.h"
#include "StaticInstance.h"

namespace {
engine::StaticInstance<UI_WJ> instance;
}

UI_WJ* UI_WJ::create() {
    UI_WJ* screen = engine::createAutoreleased<UI_WJ>();
    if (screen) instance.set(screen);
    return screen;
}

UI_WJ* UI_WJ::getInstance() { return instance.get(); }

UI_WJ::~UI_WJ() { instance.clearIf(this); }
