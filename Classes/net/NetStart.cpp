#include "net/NetStart.h"

#include "data/StartPlatform.h"
#include "data/ToolSeam.h"
#include "net/ToolBridge.h"
#include "tool/UiKitSeams.h"

void NetStart::install() {
    ToolSeam::Calls& data = ToolSeam::installed();
    data.getUDID = &ToolBridge::getUDID;
    data.parseStorePrice = &ToolBridge::parseStorePrice;

    StartPlatform::Calls& start = StartPlatform::owners();
    start.initSDK = &Tool::initSDK;
    start.pushClnData = &Tool::pushClnData;
    start.uploadUserDB = &Tool::uploadUserDB;
    start.setTalkingDataAccount = &Tool::setTalkingDataAccount;
    start.recordAdjustEvent = &Tool::recordAdjustEvent;

    UiKitSeams::Hooks& kit = UiKitSeams::hooks();
    kit.userTouchPJ = &ToolBridge::userTouchPJ;
}

// Runs when the game library is loaded; the link keeps this file (the
// subsystem's START in Classes/CMakeLists.txt).
extern "C" {
bool zamo_start_net = (NetStart::install(), true);
}
