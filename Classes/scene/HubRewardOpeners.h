#pragma once
// The reward popups the world hub opens from its reply listeners, as the
// hub sees them: the mailbox after an act-32 reply, the share dialog after
// an act-1045 reply, the mystery merchant on a reply child 131, the video
// dialog after an act-110 reply and the festival window after act-122 and
// act-121 replies. The shop installs them when the game library starts;
// with nothing installed no popup opens.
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
        // The child-131 listener's steps: when no merchant is open, a new one
        // is added to the hub (z 1000000, tag 118880) and filled with the
        // offer list; an open one refills itself. Returns the open merchant.
        std::function<engine::Node*(engine::Node* hub, const NetPayload& list)> merchantList;
        // The act-110 listener's step once the player asked for the dialog:
        // a video dialog for the server's views left, wait in minutes and
        // network, with onClose, added to the hub (z 1000000, tag 118880).
        std::function<engine::Node*(engine::Node* hub, int remain, int waitMinutes, int networkId,
                                    CloseCallBack onClose)>
            videoDialog;
        // The act-122 and act-121 listeners' steps (act: the request's): with
        // no festival window open, a new one with that activity's tab
        // selected is added to the hub (z 1000000), with the other
        // activity's tab when otherRunning; then the reply goes to the open
        // window. A null reply, or a late answer of a window that has closed,
        // opens nothing. Returns the open window.
        std::function<engine::Node*(engine::Node* hub, int act, const NetPayload& reply, bool otherRunning)>
            festivalReply;
    };

    static Hooks& hooks();

    static engine::Node* mailReply(engine::Node* hub, engine::Node* kept, CloseCallBack onClose);
    static engine::Node* shareReply(engine::Node* hub, const NetPayload& reply, CloseCallBack onClose);
    static engine::Node* merchantList(engine::Node* hub, const NetPayload& list);
    static engine::Node* videoDialog(engine::Node* hub, int remain, int waitMinutes, int networkId,
                                     CloseCallBack onClose);
    static engine::Node* festivalReply(engine::Node* hub, int act, const NetPayload& reply, bool otherRunning);
};
