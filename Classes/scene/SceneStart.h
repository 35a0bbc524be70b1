#pragma once
// What the scene flow gives the subsystems below it: the start scene the
// application's launch runs and the transition scene the UI kit opens screens
// with. Installed when the game library starts.
class SceneStart {
public:
    SceneStart() = delete;

    // Idempotent.
    static void install();
};
