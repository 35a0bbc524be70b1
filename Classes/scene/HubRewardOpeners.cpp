#include "scene/HubRewardOpeners.h"

#include "GlobalReset.h"

HubRewardOpeners::Hooks& HubRewardOpeners::hooks() {
    static Hooks installed;
    return installed;
}

ZAMO_RESET_KEEP(installed, "the shop installs it when the game library loads");

engine::Node* HubRewardOpeners::mailReply(engine::Node* hub, engine::Node* kept, CloseCallBack onClose) {
    return hooks().mailReply ? hooks().mailReply(hub, kept, std::move(onClose)) : nullptr;
}

engine::Node* HubRewardOpeners::shareReply(engine::Node* hub, const NetPayload& reply, CloseCallBack onClose) {
    return hooks().shareReply ? hooks().shareReply(hub, reply, std::move(onClose)) : nullptr;
}

engine::Node* HubRewardOpeners::videoAd(int remain, int waitMinutes, int networkId, CloseCallBack onClose) {
    return hooks().videoAd ? hooks().videoAd(remain, waitMinutes, networkId, std::move(onClose)) : nullptr;
}

engine::Node* HubRewardOpeners::openFestival() { return hooks().openFestival ? hooks().openFestival() : nullptr; }

engine::Node* HubRewardOpeners::festival() { return hooks().festival ? hooks().festival() : nullptr; }

void HubRewardOpeners::festivalTab(engine::Node* window, int act, bool selected) {
    if (window && hooks().festivalTab) hooks().festivalTab(window, act, selected);
}

void HubRewardOpeners::festivalData(engine::Node* window, int act, const NetPayload& reply) {
    if (window && hooks().festivalData) hooks().festivalData(window, act, reply);
}

engine::Node* HubRewardOpeners::openMerchant() { return hooks().openMerchant ? hooks().openMerchant() : nullptr; }

engine::Node* HubRewardOpeners::merchant() { return hooks().merchant ? hooks().merchant() : nullptr; }

void HubRewardOpeners::merchantData(engine::Node* shop, const NetPayload& reply) {
    if (shop && hooks().merchantData) hooks().merchantData(shop, reply);
}
