#pragma once
// The shop's offer popups as the server link sees them: a delivered purchase
// or the Java side closes them, the quick top-up opens the gift-pack offer.
// The shop installs these when the game library starts; with nothing
// installed no popup is open and none opens.
#include <functional>
#include <string>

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
        // A new gift-pack offer for payId on that background, shown as opened
        // by the player and not yet added to a parent; null when none opens.
        std::function<engine::Node*(const std::string& bgFrame, int payId)> openGiftPack;
    };

    static Hooks& hooks();

    static void closeAll();
    static void closePromotionWithOffer();
    static void closeGiftPack(int payId);
    static void closeMonthCard();
    static engine::Node* openGiftPack(const std::string& bgFrame, int payId);
};
