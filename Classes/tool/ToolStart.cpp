/*
 * Fills two tables of function pointers, those of ToolSeam and StartPlatform, with functions of
 * Tool, ToolBasics and UI_MsgBox, so that code holding only the tables can call them. The
 * initialiser of the global zamo_start_tool runs install, so the entries are set during static
 * initialisation.
 */
#include "tool/ToolStart.h"

#include "data/StartPlatform.h"
#include "data/ToolSeam.h"
#include "tool/Tool.h"
#include "tool/UI_MsgBox.h"

void ToolStart::install() {
    ToolSeam::Calls& data = ToolSeam::installed();
    data.random = &ToolBasics::random;
    data.a2ll = &ToolBasics::a2ll;
    data.split = &ToolBasics::split;
    data.getSystemTimeS = &ToolBasics::getSystemTimeS;
    data.getcurrTime = &ToolBasics::getcurrTime;
    data.getDaysIntervalofDate = &ToolBasics::getDaysIntervalofDate;
    data.getString = &ToolBasics::getString;
    data.getStringFormat = &ToolBasics::getStringFormat;

    StartPlatform::Calls& start = StartPlatform::owners();
    start.gamePauseInEnterBackground = &Tool::gamePauseInEnterBackground;
    start.checkTCAutoPJCallBackMsgBox = &UI_MsgBox::checkTCAutoPJCallBackMsgBox;
}

// Runs when the game library is loaded; the link keeps this file (the
// subsystem's START in Classes/CMakeLists.txt).
extern "C" {
bool zamo_start_tool = (ToolStart::install(), true);
}
