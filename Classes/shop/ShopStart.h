#pragma once
// What the shop gives the subsystems below it: the shop screen (id 13) for
// the transition scene, and the offer popups the server link closes and that
// the quick top-up, the hub, the map and the result screens open. Installed
// when the game library starts.
class ShopStart {
public:
    ShopStart() = delete;

    // Idempotent.
    static void install();
};
