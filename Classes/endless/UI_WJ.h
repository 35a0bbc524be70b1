#pragma once
// The endless-mode screen (least form): the layer the endless host scene
// shows, kept as the screen's instance while it lives.
#include "engine/Layer.h"

class UI_WJ : public engine::Layer {
public:
    // A new screen, handed over autoreleased; null when it cannot be made.
    static UI_WJ* create();
    static UI_WJ* getInstance();
    ~UI_WJ() override;
    const char* typeName() const override { return "UI_WJ"; }

private:
    friend class engine::FactoryAccess;
    UI_WJ() = default;
};
