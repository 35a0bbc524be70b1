#pragma once
// A stand-in for the property page behind the slot and reroll pages: it
// counts their redraw requests and tutorial checks.
#include "hero/HuoBanProHost.h"

class FakeProHost : public HuoBanProHost {
public:
    void updatePro(FIGHT_NPC_INFO*, USER_GOODS_INFO*) override {}
    void changeNPCContent() override { ++redraws; }
    void checkHelp() override { ++helpChecks; }

    int redraws = 0;
    int helpChecks = 0;
};
