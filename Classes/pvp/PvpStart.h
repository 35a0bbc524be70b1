#pragma once
// What the PVP mode gives the subsystems below it: the gate beasts the UI
// kit's lists show. Installed when the game library starts.
class PvpStart {
public:
    PvpStart() = delete;

    // Idempotent.
    static void install();
};
