#include "pvp/UI_PVP_Result.h"

#include "engine/Armature.h"
#include "engine/ArmatureAnimation.h"
#include "engine/AutoreleasePool.h"

#include "pvp/UI_Loading_PVP.h"
#include "pvp/UI_PVP.h"
#include "tool/Tool.h"

UI_PVP_Result* UI_PVP_Result::createCopyResult() {
    return engine::createWith<UI_PVP_Result>([](UI_PVP_Result& r) {
        if (!r.initResultLayer()) return false;
        r.initBG();
        return true;
    });
}

void UI_PVP_Result::initBG() { initFrameChildren(kBurstZ); }

void UI_PVP_Result::initResult(bool win, int gain, int idx) {
    rankGain = gain;
    opponentIdx = idx;
    enterResult(win);
}

void UI_PVP_Result::showBG(engine::Node*) {
    outcomeArm = engine::Armature::create(Tool::getResNameWithLanguage(isWin ? "P_F_Win" : "P_F_Lose"));
    if (outcomeArm) {
        outcomeArm->setName("pvp_result");
        outcomeArm->setPosition(engine::Vec2(winSize.width / 2, winSize.height / 2 + 60));
        outcomeArm->getAnimation()->playWithIndex(0);
        addChild(outcomeArm, 2);
    }
    startTapHint();
}

void UI_PVP_Result::leaveResult() {
    UI_PVP* screen = UI_PVP::getInstance();
    if (screen && screen->loadingLayer) screen->loadingLayer->loading(3);
}

void UI_PVP_Result::closeResult() {
    if (outcomeArm) {
        outcomeArm->removeFromParentAndCleanup(true);
        outcomeArm = nullptr;
    }
    closeFrame();
}
