#pragma once
// Fills the world hub's video, festival and merchant openers
// (scene/HubRewardOpeners.h) with the shop's popups. Run from
// ShopStart::install.
class ShopHubPopups {
public:
    ShopHubPopups() = delete;

    // Idempotent.
    static void install();
};
