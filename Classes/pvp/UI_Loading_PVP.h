#pragma once
// The door curtain of the PVP battle screen. The screen creates it once,
// hidden, at z ModeCurtain::kCurtainZ, and installs its screen changes: the
// lobby's 0 attack to defence editor, 1 defence back to attack editor and
// 2 the fight start, and 3 back from a result to a new lobby (the screen's).
// The entries reach their targets through UI_PVP::getInstance(), not a kept
// pointer.
#include "endless/ModeCurtain.h"

namespace engine {
class FactoryAccess;
}

class UI_Loading_PVP : public ModeCurtain {
public:
    // The curtain's sprite sheet ("loadPlist") and dust animation ("HuiChen").
    static const char* const init_UI_Loading_PVP_Plist[1];
    static const char* const init_UI_Loading_PVP_XML[1];

    static UI_Loading_PVP* create();
    const char* typeName() const override { return "UI_Loading_PVP"; }

private:
    friend class engine::FactoryAccess;
    UI_Loading_PVP();
};
