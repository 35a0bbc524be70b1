/*
 * Builds layers of one colour, with the size given by the caller or read from the window at
 * creation. Every create overload ends in make, which calls initWithColor and not init, so the
 * size is set just once.
 */
#include "engine/LayerColor.h"

#include "engine/Director.h"

#include <cstdio>

namespace engine {

namespace {
LayerColor* make(const Color4B& color, float width, float height) {
    LayerColor* l = new LayerColor();
    l->initWithColor(color, width, height);
    l->autorelease();
    return l;
}
} // namespace

LayerColor* LayerColor::create() {
    Size win = Director::getInstance()->getWinSize();
    return make(Color4B(0, 0, 0, 0), win.width, win.height);
}

LayerColor* LayerColor::create(const Color4B& color) {
    Size win = Director::getInstance()->getWinSize();
    return make(color, win.width, win.height);
}

LayerColor* LayerColor::create(const Color4B& color, float width, float height) { return make(color, width, height); }

bool LayerColor::initWithColor(const Color4B& color, float width, float height) {
    // The real and displayed values are set together, so they agree from the start; the alpha goes
    // to the opacity fields because Color3B holds none.
    realColor_ = displayedColor_ = Color3B(color.r, color.g, color.b);
    realOpacity_ = displayedOpacity_ = color.a;
    setContentSize(Size(width, height));
    return true;
}

// Passes the current height back in, so just the width changes.
void LayerColor::changeWidth(float width) { setContentSize(Size(width, contentSize_.height)); }
void LayerColor::changeHeight(float height) { setContentSize(Size(contentSize_.width, height)); }
void LayerColor::changeWidthAndHeight(float width, float height) { setContentSize(Size(width, height)); }

std::string LayerColor::describe() const {
    char buf[48];
    std::snprintf(buf, sizeof buf, "color=(%u,%u,%u)", realColor_.r, realColor_.g, realColor_.b);
    return buf;
}

} // namespace engine
