#pragma once
// The message boxes the server link opens: the retry box of a failed modal
// request and the server's notice box. Each is a UI_MsgBox added to the
// given parent.
#include <functional>
#include <string>

namespace engine {
class Node;
}

class NetMsgBox {
public:
    NetMsgBox() = delete;

    // retryOnClose false: OK runs resend, then the box closes; its close
    // button only closes it. true: resend runs once the box is gone, whichever
    // button closed it. Returns the box (null when none could be made).
    static engine::Node* showRetryBox(engine::Node* parent, int z, const std::string& text, bool retryOnClose,
                             std::function<void()> resend);
    // A box whose OK runs onOk, then closes.
    static void showNoticeBox(engine::Node* parent, int z, const std::string& text, std::function<void()> onOk);
    // A box that only shows the text; OK and close just close it.
    static void showErrorBox(engine::Node* parent, int z, const std::string& text);
};
