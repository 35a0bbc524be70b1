#pragma once
// The PVP battle screen (least form): the layer the PVP host scene shows
// (its instance while it lives), and the gate-beast figures and bonuses that
// the lobby's lists show.
#include <string>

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
    // The animation of a beast kind ("XC_TianGou" for an unknown kind) and
    // the number of its body parts a grade re-skins (0 for an unknown kind).
    static std::string getXCName(int kind);
    static int getXCChangeBoneNum(int kind);
    // A new figure of the beast of that kind dressed for the grade, playing
    // "b" as its data says; null when its animation is not loaded.
    static engine::Armature* getXCArmature(int kind, int grade);
    // Dresses the first count body parts of the beast for the grade; a part
    // without its skin frame or its bone keeps its own look.
    static void changeXCBone(const std::string& name, engine::Armature* arm, int grade, int count);
    const char* typeName() const override { return "UI_PVP"; }
};
