#pragma once
// What the platform bridge needs of the request layer, the network worker and
// the offer popups. Those classes install their part here when they are
// created; an empty member means the part is not there (no request layer, no
// worker, no popup), and the bridge then does what the game does without it.
#include <functional>
#include <string>

class BridgeSeams {
public:
    struct Hooks {
        // Sends act 101 (mode 8) with p1 = account type and text 1 = account
        // code through a request layer of its own.
        std::function<void(int uniquetype, const std::string& uniqueno)> sendBackupQuery;
        // The current worker shows the share result notice 0.1 s later;
        // false when there is no worker.
        std::function<bool(bool success)> showShareResultNotice;
        // The current worker shows the pay-wait notice 0.1 s later; false
        // when there is no worker.
        std::function<bool()> showPayWaitNotice;
        // Closes the gift-pack, promotion and month-card offers that are open.
        std::function<void()> closeOfferPopups;
    };

    static Hooks& hooks();
    static void reset();

    static void sendBackupQuery(int uniquetype, const std::string& uniqueno);
    static bool showShareResultNotice(bool success);
    static bool showPayWaitNotice();
    static void closeOfferPopups();
};
