#pragma once
// The pre-battle pick of heroes (least form): made with the battle screen
// and opened by show(); its site rule seats units by role.
#include <vector>

namespace engine {
class FactoryAccess;
}

#include "Layer.h"

class UI_Fight_Cho : public engine::Layer {
public:
    static UI_Fight_Cho* createCho();
    ~UI_Fight_Cho() override;
    const char* typeName() const override { return "UI_Fight_Cho"; }
    std::string describe() const override;

    // The pick becomes usable.
    void show();
    bool isShown() const { return shown_; }

    // The first free site of the role's columns: rtype 0 tries columns
    // 2, 1, 0; rtype 1 tries 0, 1, 2; any other 1, 2, 0; each column lane 0
    // to 2. -1 when all nine are taken.
    static int getNPCSite(const std::vector<int>& occupied, int rtype);
    static int getSite(const std::vector<int>& occupied, int column);

private:
    bool initCho();
    bool shown_ = false;

private:
    friend class engine::FactoryAccess;
    UI_Fight_Cho() = default;
};
