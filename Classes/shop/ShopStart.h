#pragma once
// What the shop gives the subsystems below it: the screens the transition
// scene builds (shop 13, achievements 14, login bonus 20), and the offer
// popups the server link closes and that the quick top-up, the hub, the map
// and the result screens open. Installed when the game library starts.
class ShopStart {
public:
    ShopStart() = delete;

    // Idempotent.
    static void install();
};
