/*
 * Passes requests for popups on to functions held in one shared table, so callers need no
 * knowledge of the code that builds the windows. Calls that open or look up a window return the
 * factory's node, or null when that factory is not installed. Calls that update a window do
 * nothing if the window is null or the function is absent. The table has to be filled through
 * factories() before any window can appear.
 */
#include "scene/WorldPopups.h"

#include <utility>

#include "GlobalReset.h"

namespace {

// The table is created on first use, so it is ready even for code that fills it during start-up.
WorldPopups::Factories& table() {
    static WorldPopups::Factories installed;
    return installed;
}

ZAMO_RESET_KEEP(installed, "the shop installs the factories when the library loads");

// Callers must expect null, as an empty slot is not treated as an error.
template <typename F, typename... Args>
engine::Node* made(const F& factory, Args&&... args) {
    return factory ? factory(std::forward<Args>(args)...) : nullptr;
}

template <typename F, typename... Args>
void run(const F& f, Args&&... args) {
    if (f) f(std::forward<Args>(args)...);
}

} // namespace

// Returned by reference, so assigning to its members installs the factories for every later call.
WorldPopups::Factories& WorldPopups::factories() { return table(); }

engine::Node* WorldPopups::giftPack(const std::string& bgFrame, int payId, bool openedByPlayer) {
    return made(table().giftPack, bgFrame, payId, openedByPlayer);
}

engine::Node* WorldPopups::promotion(USER_CX_P_INFO* record) { return made(table().promotion, record); }

engine::Node* WorldPopups::monthCard() { return made(table().monthCard); }

engine::Node* WorldPopups::mail(Closed closed) { return made(table().mail, std::move(closed)); }

void WorldPopups::showMail(engine::Node* mailbox) {
    if (mailbox) run(table().showMail, mailbox);
}

engine::Node* WorldPopups::share(const std::string& code, int smenu, Closed closed) {
    return made(table().share, code, smenu, std::move(closed));
}

engine::Node* WorldPopups::videoAd(int remain, int waitMinutes, int networkId, Closed closed) {
    return made(table().videoAd, remain, waitMinutes, networkId, std::move(closed));
}

engine::Node* WorldPopups::openFestival() { return made(table().openFestival); }

engine::Node* WorldPopups::festival() { return made(table().festival); }

void WorldPopups::festivalTab(engine::Node* window, int act, bool selected) {
    if (window) run(table().festivalTab, window, act, selected);
}

void WorldPopups::festivalData(engine::Node* window, int act, const NetPayload& payload) {
    if (window) run(table().festivalData, window, act, payload);
}

engine::Node* WorldPopups::openMerchant() { return made(table().openMerchant); }

engine::Node* WorldPopups::merchant() { return made(table().merchant); }

void WorldPopups::merchantData(engine::Node* shop, const NetPayload& payload) {
    if (shop) run(table().merchantData, shop, payload);
}
