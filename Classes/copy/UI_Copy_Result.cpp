#include "copy/UI_Copy_Result.h"

#include "AutoreleasePool.h"
#include "Director.h"
#include "PlatformLog.h"

UI_Copy_Result* UI_Copy_Result::createCopyResult() {
    return engine::createWith<UI_Copy_Result>([](UI_Copy_Result& r) { return r.initCopyResult(); });
}

UI_Copy_Result::~UI_Copy_Result() = default;

bool UI_Copy_Result::initCopyResult() {
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    return initWithColor(engine::Color4B(0, 0, 0, 0), win.width, win.height);
}

std::string UI_Copy_Result::describe() const {
    if (!hasResult) return "no result";
    return isWin ? "result=win" : "result=lose";
}

void UI_Copy_Result::initResult(bool win) {
    if (hasResult) {
        PLOG_W("UI_Copy_Result", "outcome already recorded; the second one is ignored");
        return;
    }
    isWin = win;
    hasResult = true;
}
