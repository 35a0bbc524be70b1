#pragma once
// The battle's bottom bar (least form): the layer the heroes' portrait
// buttons go into.
#include "Layer.h"

class UI_Copy_DownLayer : public engine::Layer {
public:
    static UI_Copy_DownLayer* createLayer();
    UI_Copy_DownLayer() = default;
    ~UI_Copy_DownLayer() override;
    const char* typeName() const override { return "UI_Copy_DownLayer"; }
};
