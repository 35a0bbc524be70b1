#pragma once
// What the server link and the platform bridge give the subsystems below
// them: the device id and store prices the data layer reads, the services
// the application's launch and lifecycle call, and the store page the UI kit
// opens. Installed when the game library starts.
class NetStart {
public:
    NetStart() = delete;

    // Idempotent.
    static void install();
};
