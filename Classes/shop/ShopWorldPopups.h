#pragma once
// Fills the world hub's popup factories (scene/WorldPopups.h) with the
// shop's popups. Run from ShopStart::install.
class ShopWorldPopups {
public:
    ShopWorldPopups() = delete;

    // Idempotent.
    static void install();
};
