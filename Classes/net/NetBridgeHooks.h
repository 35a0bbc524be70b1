#pragma once
// Installs what the platform bridge needs of the server link (the backup
// query, the worker's notices, closing the offer popups) into its seams.
#include <string>

class NetBridgeHooks {
public:
    NetBridgeHooks() = delete;

    // Idempotent; run when a request layer or a worker is created.
    static void install();

    static void sendBackupQuery(int uniquetype, const std::string& uniqueno);
    static bool showShareResultNotice(bool success);
    static bool showPayWaitNotice();
    static void closeOfferPopups();
};
