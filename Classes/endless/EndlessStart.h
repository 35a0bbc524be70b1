#pragma once
// What the endless mode gives the subsystems below it: the screen the
// endless host scene shows. Installed when the game library starts.
class EndlessStart {
public:
    EndlessStart() = delete;

    // Idempotent.
    static void install();
};
