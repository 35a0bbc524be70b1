#pragma once
// The reward popups the world hub opens from its reply listeners, as the
// hub sees them: the mailbox after an act-32 reply and the share dialog
// after an act-1045 reply. The shop installs them when the game library
// starts; with nothing installed no popup opens.
#include <functional>

class NetPayload;

namespace engine {
class Node;
}

class HubRewardOpeners {
public:
    // The close callback a popup calls when it has closed.
    using CloseCallBack = std::function<void(void*)>;
    static constexpr int kPopupTag = 118880;
    static constexpr int kMailboxZ = 4600;
    static constexpr int kShareZ = 1000000;

    struct Hooks {
        // The act-32 listener's steps: on the first reply (kept is null) the
        // mailbox is made with onClose and added to the hub (z 4600, tag
        // 118880); on every reply it is shown with a fresh list. Returns the
        // mailbox for the hub to keep, or null when none can be made.
        std::function<engine::Node*(engine::Node* hub, engine::Node* kept, CloseCallBack onClose)> mailReply;
        // The act-1045 listener's steps: the share texts, the code, the menu
        // flag and the invitation count are taken from the reply, and a new
        // share dialog with onClose is added to the hub (z 1000000, tag
        // 118880). Null when the payload is no share answer.
        std::function<engine::Node*(engine::Node* hub, const NetPayload& reply, CloseCallBack onClose)> shareReply;
    };

    static Hooks& hooks();

    static engine::Node* mailReply(engine::Node* hub, engine::Node* kept, CloseCallBack onClose);
    static engine::Node* shareReply(engine::Node* hub, const NetPayload& reply, CloseCallBack onClose);
};
