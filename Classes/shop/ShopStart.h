#pragma once
// What the shop gives the subsystems below it: the offer popups the server
// link closes and opens. Installed when the game library starts.
class ShopStart {
public:
    ShopStart() = delete;

    // Idempotent.
    static void install();
};
