#include "copy/CopyWorldSeam.h"

#include "GlobalReset.h"
#include "PlatformLog.h"

namespace {
// Installed by the world scene when it is built; empty without one.
CopyWorldSeam::Calls worldCalls;
ZAMO_RESET_TO_START(worldCalls);

CopyWorldSeam::Calls& calls() { return worldCalls; }
} // namespace

void CopyWorldSeam::install(Calls c) { calls() = std::move(c); }

void CopyWorldSeam::uninstall() { calls() = Calls(); }

bool CopyWorldSeam::installed() { return static_cast<bool>(calls().loading); }

void CopyWorldSeam::leaveToWorld() {
    if (!calls().loading) {
        PLOG_W("UI_Copy", "no world host to leave to");
        return;
    }
    calls().loading(1, 2, false);
}

void CopyWorldSeam::replayStage(CK_INFO* stage, bool pickFirst) {
    if (!calls().loading || !calls().setNextStage) {
        PLOG_W("UI_Copy", "no world host to replay in");
        return;
    }
    calls().setNextStage(stage);
    calls().loading(2, 2, pickFirst);
}
