/*
 * Adds two answer buttons to the base message box; both go through touchSubmit and are told apart
 * by which item sent the event. frameKind, set before the box is built, selects the frame picture
 * and an optional header. initShowContentConfirmUseEvent then has to supply the text and both
 * answers, since submitOwnKind acts only once kind is KIND_CONFIRM.
 */
#include "tool/UI_MsgBoxConfirm.h"

#include "engine/AutoreleasePool.h"
#include "engine/MenuItemSprite.h"
#include "engine/RefPtr.h"
#include "engine/Sprite.h"
#include "tool/Tool.h"

UI_MsgBoxConfirm* UI_MsgBoxConfirm::createMsgBox(int kind) {
    return engine::createWith<UI_MsgBoxConfirm>([kind](UI_MsgBoxConfirm& box) {
        // frameName and decorateFrame read frameKind, so it is set before initBox runs.
        box.frameKind = kind;
        return box.initBox();
    });
}

std::string UI_MsgBoxConfirm::frameName() const { return frameKind == 1 || frameKind == 2 ? "l_file_bg" : "msg_bg"; }

void UI_MsgBoxConfirm::decorateFrame() {
    if (frameKind != 1 && frameKind != 2) return;
    header = Tool::getPNG(frameKind == 1 ? "l_file_download" : "l_file_upload");
    if (!header) return;
    const engine::Size& frame = frameSprite->getContentSize();
    // Measured from the top of the frame: a frame 300 high and a header 40 high give y = 300 - 40
    // + 3 = 263.
    header->setPosition(frame.width / 2, frame.height - header->getContentSize().height + 3);
    frameSprite->addChild(header);
}

void UI_MsgBoxConfirm::addAnswerButtons() {
    const float y = frameY() - frameH() / 2 + 13;
    okItem = makeButton("menu_msg_sub", "menu_msg_sub_t", [this](engine::Ref* sender) { touchSubmit(sender); });
    okItem->setPosition(frameX() + 110, y);
    cancelItem =
        makeButton("menu_msg_cancel", "menu_msg_cancel_t", [this](engine::Ref* sender) { touchSubmit(sender); });
    cancelItem->setPosition(frameX() - 110, y);
}

void UI_MsgBoxConfirm::initShowContentConfirmUseEvent(const std::string& text, Answer cancel, Answer confirm) {
    initShowContentNoEvent(text, engine::TextHAlignment::LEFT);
    kind = KIND_CONFIRM;
    cancelCallback = std::move(cancel);
    confirmCallback = std::move(confirm);
}

bool UI_MsgBoxConfirm::submitOwnKind(engine::Ref* sender) {
    if (kind != KIND_CONFIRM) return false;
    // Each answer is taken out before it runs, so it runs at most once.
    Answer answer;
    if (sender == cancelItem) answer = std::move(cancelCallback);
    else if (sender == okItem) answer = std::move(confirmCallback);
    // Both are cleared, so the answer that was not chosen is dropped as well.
    cancelCallback = nullptr;
    confirmCallback = nullptr;
    // The answer may remove the box; this reference keeps it alive until bkSH has run.
    engine::RefPtr<UI_MsgBoxConfirm> keep(this);
    if (answer) answer();
    bkSH(sender);
    return true;
}

void UI_MsgBoxConfirm::disableButtons() {
    UI_MsgBoxBase::disableButtons();
    if (cancelItem) cancelItem->setEnabled(false);
}
