#pragma once
// The message box with two answers: a confirm and a cancel button side by
// side, each with its own callback (kind 203), on one of three frames
// (0 plain, 1 download, 2 upload). The close button closes without an answer.
#include <functional>

#include "tool/UI_MsgBoxBase.h"

class UI_MsgBoxConfirm : public UI_MsgBoxBase {
public:
    using Answer = std::function<void()>;
    static constexpr int KIND_CONFIRM = 203;

    // A new laid-out box on the frame of frameKind; null when it cannot be made.
    static UI_MsgBoxConfirm* createMsgBox(int frameKind);
    // Nothing to follow up for this box.
    static void checkTCAutoPJCallBackMsgBox() {}
    const char* typeName() const override { return "UI_MsgBoxConfirm"; }

    void initShowContentConfirmUseEvent(const std::string& text, Answer cancel, Answer confirm);

    engine::MenuItemSprite* getCancelItem() const { return cancelItem; }
    int getFrameKind() const { return frameKind; }
    engine::Sprite* getHeader() const { return header; }

protected:
    friend class engine::FactoryAccess;
    UI_MsgBoxConfirm() = default;
    std::string frameName() const override;
    void decorateFrame() override;
    void addAnswerButtons() override;
    bool submitOwnKind(engine::Ref* sender) override;
    void disableButtons() override;

    Answer cancelCallback;
    Answer confirmCallback;
    engine::MenuItemSprite* cancelItem = nullptr;
    int frameKind = 0;
    engine::Sprite* header = nullptr;
};
