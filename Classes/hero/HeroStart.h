#pragma once
// What the heroes give the subsystems below them: the partner hall and the
// item description the UI kit shows. Installed when the game library starts.
class HeroStart {
public:
    HeroStart() = delete;

    // Idempotent.
    static void install();
};
