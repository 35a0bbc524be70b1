#include "copy/CopyWorldSeam.h"

#include "PlatformLog.h"

namespace {
CopyWorldSeam::Calls& calls() {
    static CopyWorldSeam::Calls c;
    return c;
}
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
