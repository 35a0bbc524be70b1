/*
 * Forwards each popup call to the hook installed for it, and does nothing or returns null while
 * that hook is empty.
 */
#include "net/OfferPopups.h"

#include "globals/GlobalReset.h"

OfferPopups::Hooks& OfferPopups::hooks() {
    // Built on the first call, so an installer that runs during another file's static
    // initialisation already finds it constructed.
    static Hooks installed;
    return installed;
}

ZAMO_RESET_KEEP(installed, "the owners install it when the game library loads");

void OfferPopups::closeAll() {
    if (hooks().closeAll) hooks().closeAll();
}

void OfferPopups::closePromotionWithOffer() {
    if (hooks().closePromotionWithOffer) hooks().closePromotionWithOffer();
}

void OfferPopups::closeGiftPack(int payId) {
    if (hooks().closeGiftPack) hooks().closeGiftPack(payId);
}

void OfferPopups::closeMonthCard() {
    if (hooks().closeMonthCard) hooks().closeMonthCard();
}

engine::Node* OfferPopups::openGiftPack(const std::string& bgFrame, int payId, int openedByPlayer) {
    // Null can come from a missing hook or from the hook itself, so callers test the result before
    // adding it.
    return hooks().openGiftPack ? hooks().openGiftPack(bgFrame, payId, openedByPlayer) : nullptr;
}

engine::Node* OfferPopups::openMonthCard() { return hooks().openMonthCard ? hooks().openMonthCard() : nullptr; }

engine::Node* OfferPopups::openPromotion(USER_CX_P_INFO* offer) {
    return hooks().openPromotion ? hooks().openPromotion(offer) : nullptr;
}
