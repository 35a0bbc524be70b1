#pragma once
// The door curtain of the endless battle screen. The screen creates it once,
// hidden, at z ModeCurtain::kCurtainZ, and installs its screen changes:
// 0 a new run and 1 the saved run (the ready screen's loadingToFight), 2 back
// to a new ready screen, 3 the run's next fight (the screen's own).
// The entries reach their targets through UI_WJ::getInstance(), not a kept
// pointer.
#include "endless/ModeCurtain.h"

namespace engine {
class FactoryAccess;
}

class UI_Loading_WJ : public ModeCurtain {
public:
    // The curtain's sprite sheet ("loadPlist") and dust animation ("HuiChen").
    static const char* const init_UI_Loading_WJ_Plist[1];
    static const char* const init_UI_Loading_WJ_XML[1];

    static UI_Loading_WJ* create();
    const char* typeName() const override { return "UI_Loading_WJ"; }

private:
    friend class engine::FactoryAccess;
    UI_Loading_WJ();
};
