#include "net/NetStart.h"

#include "net/ToolBridge.h"
#include "tool/UiKitSeams.h"

void NetStart::install() {
    UiKitSeams::Hooks& kit = UiKitSeams::hooks();
    kit.userTouchPJ = &ToolBridge::userTouchPJ;
}

// Runs when the game library is loaded; the link keeps this file (the
// subsystem's START in Classes/CMakeLists.txt).
extern "C" {
bool zamo_start_net = (NetStart::install(), true);
}
