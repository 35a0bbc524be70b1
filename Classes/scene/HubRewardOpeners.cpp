/*
 * Each opener passes its arguments to the matching function in one shared Hooks table, so the hub
 * can ask for a popup without depending on the shop's classes. A hook that is not installed gives
 * null, and its close callback is dropped without being called.
 */
#include "scene/HubRewardOpeners.h"

#include "globals/GlobalReset.h"

HubRewardOpeners::Hooks& HubRewardOpeners::hooks() {
    static Hooks installed;
    return installed;
}

// Keeps the hooks through a reset: they are installed at library load, so clearing them would
// leave the openers returning null.
ZAMO_RESET_KEEP(installed, "the shop installs it when the game library loads");

engine::Node* HubRewardOpeners::mailReply(engine::Node* hub, engine::Node* kept, CloseCallBack onClose) {
    return hooks().mailReply ? hooks().mailReply(hub, kept, std::move(onClose)) : nullptr;
}

engine::Node* HubRewardOpeners::shareReply(engine::Node* hub, const NetPayload& reply, CloseCallBack onClose) {
    return hooks().shareReply ? hooks().shareReply(hub, reply, std::move(onClose)) : nullptr;
}

engine::Node* HubRewardOpeners::merchantList(engine::Node* hub, const NetPayload& list) {
    return hooks().merchantList ? hooks().merchantList(hub, list) : nullptr;
}

engine::Node* HubRewardOpeners::videoDialog(engine::Node* hub, int remain, int waitMinutes, int networkId,
                                            CloseCallBack onClose) {
    return hooks().videoDialog ? hooks().videoDialog(hub, remain, waitMinutes, networkId, std::move(onClose)) : nullptr;
}

engine::Node* HubRewardOpeners::festivalReply(engine::Node* hub, int act, const NetPayload& reply, bool otherRunning) {
    return hooks().festivalReply ? hooks().festivalReply(hub, act, reply, otherRunning) : nullptr;
}
