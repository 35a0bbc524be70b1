#pragma once
// The shop's offer popups as the subsystems below the shop see them: a
// delivered purchase or the Java side closes them; the quick top-up, and the
// hub, map and result screens when they come, open them. The shop installs
// these when the game library starts; with nothing installed no popup is
// open and none opens. An opened popup is not yet added to a parent: the
// opener adds it (at z 1000000).
#include <functional>
#include <string>

struct USER_CX_P_INFO;

namespace engine {
class Node;
}

class OfferPopups {
public:
    struct Hooks {
        // Closes the gift-pack, promotion and month-card popups that are open.
        std::function<void()> closeAll;
        // Closes the promotion popup when it shows an offer.
        std::function<void()> closePromotionWithOffer;
        // Closes the gift-pack popup when it sells the product of payId.
        std::function<void(int payId)> closeGiftPack;
        std::function<void()> closeMonthCard;
        // A new gift-pack offer for payId on that background, shown with the
        // opened-by-player flag (1 the player opened it); null when none opens.
        std::function<engine::Node*(const std::string& bgFrame, int payId, int openedByPlayer)> openGiftPack;
        // A new month-card offer; null when none opens.
        std::function<engine::Node*()> openMonthCard;
        // A new promotion popup for the offer; null when none opens.
        std::function<engine::Node*(USER_CX_P_INFO* offer)> openPromotion;
    };

    static Hooks& hooks();

    static void closeAll();
    static void closePromotionWithOffer();
    static void closeGiftPack(int payId);
    static void closeMonthCard();
    static engine::Node* openGiftPack(const std::string& bgFrame, int payId, int openedByPlayer = 1);
    static engine::Node* openMonthCard();
    static engine::Node* openPromotion(USER_CX_P_INFO* offer);
};
