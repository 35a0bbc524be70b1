#pragma once
// The fifth-item reroll page (least form): the item description that the
// page, the property page and the grid list's catalogue rows share.
#include "Colors.h"
#include "Layer.h"

struct NPC_GOODS_INFO;

class UI_HuoBan_XF : public engine::Layer {
public:
    // Writes an item's description into the layer (emptied first); returns it.
    static engine::Layer* inputPro(engine::Layer* layer, NPC_GOODS_INFO* goods);
    // The colour of an item grade; grey for anything outside 0-5.
    static engine::Color3B getColor(int grade);
    const char* typeName() const override { return "UI_HuoBan_XF"; }
};
