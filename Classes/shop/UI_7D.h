#pragma once
// The seven-day bonus popup of the login-bonus screen: seven day cells on
// its background, a bar over the days, a glow on the next day to claim, a
// claim button and a close button. One fixed reward per server day, seven
// in all; a claim writes its reward and the day counter in one grant. It
// claims every touch while it is open.
#include "shop/ShopPopup.h"

namespace engine {
class Armature;
class MenuItemSprite;
class ProgressTimer;
class Ref;
class Sprite;
}

class UI_7D : public ShopPopup {
public:
    static constexpr int kEvolutionTipZ = 100;
    // The bar per claimed day (single precision).
    static constexpr float kDayPercent = 16.666666f;

    // A new built popup whose content starts at scale 0; null when the layer
    // cannot be made. The caller shows it and adds it (z 500, tag 2350).
    static UI_7D* create7D();
    // Whether a reward is due (LoginBonusRules::isSevenDayDue).
    static bool checkCanGet7DBonus();
    ~UI_7D() override;
    const char* typeName() const override { return "UI_7D"; }

    void init7D();
    void show7D();
    void getBonus(engine::Ref* sender);
    void closeUI(engine::Ref* sender);
    bool updateGetBonusCallBack(void* data);
    void updateLoadPos(float percent);
    void updateGuangHuanPos();
    void timerAct(float dt);
    void closeUICallBack() override;
    // Shows and enables the claim button when it is hidden (a reward became due).
    void showClaimButton();

    float getShownProgress() const { return shownProgress; }
    int getTargetProgress() const { return targetProgress; }
    bool isEvolutionTipPending() const { return evolutionTipPending; }
    engine::ProgressTimer* getBar() const { return bar; }
    engine::Sprite* getBarTip() const { return barTip; }
    engine::Sprite* getBackground() const { return background; }
    engine::Armature* getGlow() const { return glow; }
    engine::MenuItemSprite* getClaimButton() const { return claimButton; }
    engine::MenuItemSprite* getCloseButton() const { return closeButton; }

private:
    friend class engine::FactoryAccess;
    UI_7D() = default;

    void showClaim(bool shown);
    void floatOnScreen(const char* textKey);

    engine::ProgressTimer* bar = nullptr;
    engine::Sprite* barTip = nullptr;
    engine::Sprite* background = nullptr;
    bool evolutionTipPending = false;
    engine::Armature* glow = nullptr;
    float shownProgress = 0.0f;
    int targetProgress = 0;
    engine::MenuItemSprite* claimButton = nullptr;
    engine::MenuItemSprite* closeButton = nullptr;
};
