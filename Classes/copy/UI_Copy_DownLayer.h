#pragma once
// The battle's bottom bar (least form): the layer the heroes' portrait
// buttons go into.
#include "Layer.h"

namespace engine {
class FactoryAccess;
}

class UI_Copy_DownLayer : public engine::Layer {
public:
    static UI_Copy_DownLayer* createLayer();
    ~UI_Copy_DownLayer() override;
    const char* typeName() const override { return "UI_Copy_DownLayer"; }

private:
    friend class engine::FactoryAccess;
    UI_Copy_DownLayer() = default;
};
