/*
 * Keeps the ways out of a battle as a set of callable slots that a host fills with install and
 * empties with uninstall. Leaving, replaying and opening the hall each test the slots they need,
 * and log a line and return when one is empty. The stamina check uses no slot, so it works without
 * a host.
 */
#include "copy/CopyWorldSeam.h"

#include "globals/GlobalReset.h"
#include "log/PlatformLog.h"

#include "data/GameGlobal.h"
#include "data/Game_Unpack.h"
#include "tool/Tool.h"
#include "tool/UI_MsgBox.h"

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
    // The host builds its next battle on this stage, so it has to be set before loading starts
    // that build.
    calls().setNextStage(stage);
    calls().loading(2, 2, pickFirst);
}

void CopyWorldSeam::openPartnerHall() {
    if (!calls().openPartnerHall) {
        PLOG_W("UI_Copy", "no scene flow to open the partner hall");
        return;
    }
    calls().openPartnerHall();
}

bool CopyWorldSeam::checkReplayStamina(engine::Node* parent) {
    if (Game_Unpack::getTLZ() >= ATK_CK_NED_TLZ) return true;
    PLOG_I("UI_Copy", "not enough stamina to replay");
    UI_MsgBox* box = parent ? UI_MsgBox::createMsgBox() : nullptr;
    // With a null parent no box is made, yet the answer is still false.
    if (box) {
        box->initShowContentNoEvent(Tool::getStringFormat("TS_RESERT_NO_TLZ", {ATK_CK_NED_TLZ}),
                                    engine::TextHAlignment::CENTER);
        parent->addChild(box, kNoticeZ);
    }
    return false;
}
