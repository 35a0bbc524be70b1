/*
 * Forwards each bridge call to a replaceable function in one shared Hooks object, and does without
 * the call when that function is empty.
 */
#include "net/BridgeSeams.h"

#include "log/PlatformLog.h"

#include "globals/GlobalReset.h"

namespace {
const char* const kTag = "BridgeSeams";
}

BridgeSeams::Hooks& BridgeSeams::hooks() {
    static Hooks installed;
    return installed;
}

ZAMO_RESET_WITH(installed, &BridgeSeams::reset);

void BridgeSeams::reset() { hooks() = Hooks(); }

void BridgeSeams::sendBackupQuery(int uniquetype, const std::string& uniqueno) {
    if (!hooks().sendBackupQuery) {
        PLOG_W(kTag, "no request layer: backup query not sent");
        return;
    }
    hooks().sendBackupQuery(uniquetype, uniqueno);
}

// False means either that no hook is installed or that the hook itself returned false.
bool BridgeSeams::showShareResultNotice(bool success) {
    return hooks().showShareResultNotice && hooks().showShareResultNotice(success);
}

bool BridgeSeams::showPayWaitNotice() { return hooks().showPayWaitNotice && hooks().showPayWaitNotice(); }

void BridgeSeams::closeOfferPopups() {
    if (hooks().closeOfferPopups) hooks().closeOfferPopups();
}
