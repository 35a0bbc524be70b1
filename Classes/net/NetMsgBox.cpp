/*
 * Opens UI_MsgBox boxes on a parent node, differing in what their buttons run. Each method makes
 * the box, gives it text and callback, and adds it to the parent last; without a box or a parent
 * nothing is shown and no callback is kept.
 */
#include "net/NetMsgBox.h"

#include "engine/LabelAlignment.h"
#include "engine/Node.h"
#include "tool/UI_MsgBox.h"

engine::Node* NetMsgBox::showRetryBox(engine::Node* parent, int z, const std::string& text, bool retryOnClose,
                                      std::function<void()> resend) {
    UI_MsgBox* box = UI_MsgBox::createMsgBox();
    if (!box || !parent) return nullptr;
    // Holds its own copy of resend, since the box calls it after this method has returned. An
    // empty resend is skipped.
    auto callback = [resend](void*) -> bool {
        if (resend) resend();
        return true;
    };
    if (retryOnClose)
        box->initShowContentUseEvent2(text, callback, engine::TextHAlignment::CENTER);
    else
        box->initShowContentUseEvent(text, callback, engine::TextHAlignment::CENTER);
    parent->addChild(box, z);
    return box;
}

void NetMsgBox::showNoticeBox(engine::Node* parent, int z, const std::string& text, std::function<void()> onOk) {
    UI_MsgBox* box = UI_MsgBox::createMsgBox();
    if (!box || !parent) return;
    box->initShowContentUseEvent(
        text,
        [onOk](void*) -> bool {
            if (onOk) onOk();
            return true;
        },
        engine::TextHAlignment::CENTER);
    parent->addChild(box, z);
}

void NetMsgBox::showErrorBox(engine::Node* parent, int z, const std::string& text) {
    UI_MsgBox* box = UI_MsgBox::createMsgBox();
    if (!box || !parent) return;
    box->initShowContentNoEvent(text, engine::TextHAlignment::CENTER);
    parent->addChild(box, z);
}
