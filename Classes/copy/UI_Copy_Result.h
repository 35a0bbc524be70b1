#pragma once
// The battle's result layer (least form): made hidden with the battle
// screen; the end of the battle shows it and hands it the outcome.
#include "LayerColor.h"

namespace engine {
class FactoryAccess;
}

class UI_Copy_Result : public engine::LayerColor {
public:
    static UI_Copy_Result* createCopyResult();
    ~UI_Copy_Result() override;
    const char* typeName() const override { return "UI_Copy_Result"; }
    std::string describe() const override;

    // Called once, when the battle has ended.
    void initResult(bool win);

    bool isWin = false;
    bool hasResult = false;

private:
    bool initCopyResult();

private:
    friend class engine::FactoryAccess;
    UI_Copy_Result() = default;
};
