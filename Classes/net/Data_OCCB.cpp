/*
 * Connects the Java side's calls to game code: a table of static functions is handed to the
 * bridge, and each one changes a shared game flag or passes the work on. A stored purchase also
 * triggers the pay-wait notice.
 */
#include "net/Data_OCCB.h"

#include "net/BridgeSeams.h"
#include "data/GameGlobal.h"
#include "android/GameJ2C.h"
#include "data/Game_Unpack.h"
#include "log/PlatformLog.h"
#include "tool/Tool.h"
#include "net/ToolBridge.h"
#include "net/UI_Net_Main_Thread.h"

namespace {
const char* const kTag = "Data_OCCB";
}

void Data_OCCB::installJavaHandlers() {
    android::GameJ2CHandlers handlers;
    handlers.closePayUI = &Data_OCCB::closePayUI;
    handlers.insertPLog = &Data_OCCB::insertPLog;
    handlers.updateGameSound = &Data_OCCB::updateGameSound;
    handlers.uploadData = &Data_OCCB::javaCallUploadDataToServer;
    handlers.videoAdReward = &Data_OCCB::videoADComplate;
    android::GameJ2C::setHandlers(handlers);
}

void Data_OCCB::closePayUI(int flag) {
    if (flag == 1) BridgeSeams::showPayWaitNotice();
}

void Data_OCCB::insertPLog(const std::string& order, int payType) {
    Game_Unpack::insertUserClientPLog(order, payType, 0);
    // 1 is the only flag value closePayUI acts on, so this call requests the notice.
    closePayUI(1);
    BridgeSeams::closeOfferPopups();
    // Raising the elapsed value to the full interval makes the upload due now instead of after
    // another whole interval.
    netTimeConfigInfo.payLogElapsed = netTimeConfigInfo.payLogInterval;
}

void Data_OCCB::updateGameSound(int value) { applictionEditSound = value; }

void Data_OCCB::javaCallUploadDataToServer() {
    PLOG_I(kTag, "JAVA_CALL_CPLUS_UPLOAD_DATA");
    Tool::uploadUserDB();
}

void Data_OCCB::videoADComplate() {
    PLOG_I(kTag, "view videoAD Complate");
    isComplateViewAD = true;
}

void Data_OCCB::addPNTouchListener() {
    if (UI_Net_Main_Thread* worker = UI_Net_Main_Thread::getInstance()) worker->addPNoTouchListener();
}
