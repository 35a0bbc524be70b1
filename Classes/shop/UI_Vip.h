#pragma once
// The month-card offer popup (least form: the instance and closing).
#include "Layer.h"

class UI_Vip : public engine::Layer {
public:
    // The single open popup; null when one is open already.
    static UI_Vip* createVip();
    static UI_Vip* getInstance();

    ~UI_Vip() override;
    const char* typeName() const override { return "UI_Vip"; }

    // Closes it and clears the instance.
    void removeAction();

private:
    friend class engine::FactoryAccess;
    UI_Vip() = default;
};
