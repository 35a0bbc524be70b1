#pragma once
// The popups the world hub opens from its reply listeners, as the hub sees
// them: the mailbox after an act-32 reply, the share dialog after an
// act-1045 reply, the video dialog after an act-110 reply the player asked
// for, the festival window after an act-121 or 122 reply and the merchant's
// shop after a list of act 131. The shop installs them when the game library
// starts; with nothing installed no popup opens. (The gift packs, the
// promotion and the month card are the shop's offers: net/OfferPopups.h.)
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
        // These give a new popup that the hub adds itself, or null when none
        // is to be added (one is open, it cannot be made).
        // The video dialog: videos left today, minutes between two, the
        // advert network; onClose runs when it has closed.
        std::function<engine::Node*(int remain, int waitMinutes, int networkId, CloseCallBack onClose)> videoAd;
        // The open festival window, or null; a new one; a tab of an
        // activity (121 lottery, 122 eggs); an activity's reply for the window.
        std::function<engine::Node*()> openFestival;
        std::function<engine::Node*()> festival;
        std::function<void(engine::Node* window, int act, bool selected)> festivalTab;
        std::function<void(engine::Node* window, int act, const NetPayload& reply)> festivalData;
        // The open merchant shop, or null; a new one; the list for it.
        std::function<engine::Node*()> openMerchant;
        std::function<engine::Node*()> merchant;
        std::function<void(engine::Node* shop, const NetPayload& reply)> merchantData;
    };

    static Hooks& hooks();

    static engine::Node* mailReply(engine::Node* hub, engine::Node* kept, CloseCallBack onClose);
    static engine::Node* shareReply(engine::Node* hub, const NetPayload& reply, CloseCallBack onClose);
    static engine::Node* videoAd(int remain, int waitMinutes, int networkId, CloseCallBack onClose);
    static engine::Node* openFestival();
    static engine::Node* festival();
    static void festivalTab(engine::Node* window, int act, bool selected);
    static void festivalData(engine::Node* window, int act, const NetPayload& reply);
    static engine::Node* openMerchant();
    static engine::Node* merchant();
    static void merchantData(engine::Node* shop, const NetPayload& reply);
};
