#pragma once
// The PVP battle screen (least form): the layer the PVP host scene shows
// (its instance while it lives), and the gate-beast figures and bonuses that
// the lobby's lists show.
#include "engine/Layer.h"

namespace engine {
class Armature;
}

class UI_PVP : public engine::Layer {
public:
    // A new screen, handed over autoreleased; null when it cannot be made.
    static UI_PVP* create();
    static UI_PVP* getInstance();
    ~UI_PVP() override;
    // The bonus fraction of a gate beast of that kind at that grade.
    static float getXCEff(int kind, int grade);
    // A new figure of the beast of that kind dressed for the grade, playing
    // "b" as its data says; null when its animation is not loaded.
    static engine::Armature* getXCArmature(int kind, int grade);
    const char* typeName() const override { return "UI_PVP"; }
};
