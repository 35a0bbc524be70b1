#pragma once
// The promotion offer popup (least form: the instance, its offer and closing).
#include "Layer.h"

struct USER_CX_P_INFO;

class UI_CX : public engine::Layer {
public:
    // The single open popup for the offer; null when one is open already.
    static UI_CX* createCX(USER_CX_P_INFO* offer);
    static UI_CX* getInstance();

    ~UI_CX() override;
    const char* typeName() const override { return "UI_CX"; }

    USER_CX_P_INFO* getCxpInfo() const { return offer_; }
    // Closes it and clears the instance.
    void closeUI(void* ignored);

private:
    friend class engine::FactoryAccess;
    UI_CX() = default;

    USER_CX_P_INFO* offer_ = nullptr;
};
