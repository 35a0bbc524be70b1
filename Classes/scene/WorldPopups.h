#pragma once
// The popups the world hub opens that belong to the shop: gift pack,
// promotion, month card, mailbox, share, video advert, festival window and
// merchant shop. The shop fills the factories when the game library starts.
// A factory gives a new node that the hub adds itself, or null when nothing
// is to be added (one is open already, it is unavailable, nothing is
// installed); the hub then adds nothing.
#include <functional>
#include <string>

struct USER_CX_P_INFO;
class NetPayload;

namespace engine {
class Node;
}

class WorldPopups {
public:
    using Closed = std::function<void()>;

    struct Factories {
        // UI_LiBao::createLiBao(bgFrame, payId), then showLiBao(openedByPlayer).
        std::function<engine::Node*(const std::string& bgFrame, int payId, bool openedByPlayer)> giftPack;
        // UI_CX::createCX(record).
        std::function<engine::Node*(USER_CX_P_INFO* record)> promotion;
        // The month-card offer.
        std::function<engine::Node*()> monthCard;
        // UI_YJ::createUIYJ(closed); showMail: UI_YJ::showUIYJ on it.
        std::function<engine::Node*(Closed closed)> mail;
        std::function<void(engine::Node* mailbox)> showMail;
        // UI_FX::createFX(code, smenu, closed).
        std::function<engine::Node*(const std::string& code, int smenu, Closed closed)> share;
        // UI_VideoAD::createUI(remain, waitMinutes, networkId) with setFuncCallback(closed).
        std::function<engine::Node*(int remain, int waitMinutes, int networkId, Closed closed)> videoAd;
        // The open festival window (UI_FestivalActivity::getInstance), a new
        // one (createUI), a tab of an activity (createActivityUI) and the
        // reply of an activity handed to the window (updateDataByActivityId).
        std::function<engine::Node*()> openFestival;
        std::function<engine::Node*()> festival;
        std::function<void(engine::Node* window, int act, bool selected)> festivalTab;
        std::function<void(engine::Node* window, int act, const NetPayload& payload)> festivalData;
        // The open merchant shop (UI_MysteryShop::getInstance), a new one
        // (create) and its list (updateData).
        std::function<engine::Node*()> openMerchant;
        std::function<engine::Node*()> merchant;
        std::function<void(engine::Node* shop, const NetPayload& payload)> merchantData;
    };

    WorldPopups() = delete;

    static Factories& factories();

    static engine::Node* giftPack(const std::string& bgFrame, int payId, bool openedByPlayer);
    static engine::Node* promotion(USER_CX_P_INFO* record);
    static engine::Node* monthCard();
    static engine::Node* mail(Closed closed);
    static void showMail(engine::Node* mailbox);
    static engine::Node* share(const std::string& code, int smenu, Closed closed);
    static engine::Node* videoAd(int remain, int waitMinutes, int networkId, Closed closed);
    static engine::Node* openFestival();
    static engine::Node* festival();
    static void festivalTab(engine::Node* window, int act, bool selected);
    static void festivalData(engine::Node* window, int act, const NetPayload& payload);
    static engine::Node* openMerchant();
    static engine::Node* merchant();
    static void merchantData(engine::Node* shop, const NetPayload& payload);
};
