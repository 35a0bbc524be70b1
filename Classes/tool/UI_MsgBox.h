#pragma once
// The modal message box of every screen (kinds 1 to 202), and the rating
// follow-up run when the app returns to the foreground.
#include "tool/UI_MsgBoxBase.h"

class UI_MsgBox : public UI_MsgBoxBase {
public:
    // A new laid-out box with no kind yet; null when the layer cannot be made.
    static UI_MsgBox* createMsgBox();
    // The rating follow-up, run on each return to the foreground.
    static void checkTCAutoPJCallBackMsgBox();
    const char* typeName() const override { return "UI_MsgBox"; }

protected:
    friend class engine::FactoryAccess;
    UI_MsgBox() = default;
};
