/*
 * Builds the seven-day popup, grants the reward of the next unclaimed day and moves the bar and
 * the glow afterwards. The stored count userSetting.d7_num drives it all: it picks the reward, the
 * glow's cell and the bar's length. A claim runs from getBonus() through the grant to a reward
 * box, and the box's callback, updateGetBonusCallBack(), starts the timer that fills the bar.
 * create7D() leaves the content at scale 0, so show7D() must follow before anything can be seen.
 */
#include "shop/UI_7D.h"

#include <algorithm>

#include "engine/Armature.h"
#include "engine/ArmatureAnimation.h"
#include "engine/AutoreleasePool.h"
#include "engine/EventListenerTouchOneByOne.h"
#include "engine/Layer.h"
#include "engine/Menu.h"
#include "engine/MenuItemSprite.h"
#include "log/PlatformLog.h"
#include "engine/ProgressTimer.h"
#include "engine/RefPtr.h"
#include "engine/Sprite.h"
#include "data/GameGlobal.h"
#include "data/Game_Unpack.h"
#include "data/LoginBonusRules.h"
#include "net/ToolBridge.h"
#include "shop/Scene_Login_Bonus.h"
#include "shop/ShopArt.h"
#include "tool/Tool.h"
#include "tool/UI_MsgBox.h"
#include "tool/UiKitSeams.h"

namespace {

const char* const kTag = "UI_7D";
const char* const kBarTimer = "d7_bar";

constexpr float kBarY = -114.0f;
constexpr float kClaimY = -202.0f;
constexpr float kCloseX = 430.0f;
constexpr float kCloseY = 165.0f;
constexpr float kFirstCellX = -338.0f;
constexpr float kCellStep = 113.0f;
constexpr float kBarSpeed = 80.0f;  // percentage points a second
constexpr int kSevenDayEvent = 2;   // analytics "get_7d"
constexpr int kEvolutionItem = 68;
constexpr int kLastDayHero = 1;
const engine::Color3B kFloatColour(255, 230, 0);

// The reward of a claim by the number claimed before it, with what the
// reward box shows (kinds 0 coins, 1 premium currency, 2 hero, 3 item).
struct DayReward {
    Game_Unpack::GrantKind grant;
    int value;
    int boxKind;
};
// Indexed by the count before the claim: 0 gives 1000 coins, 1 the item, 6 the hero. boxKind must
// be kept in step with grant by hand, since nothing checks that the box shows what was granted.
const DayReward kRewards[LoginBonusRules::kSevenDayRewards] = {
    {Game_Unpack::GrantCoins, 1000, 0},        {Game_Unpack::GrantItem, kEvolutionItem, 3},
    {Game_Unpack::GrantPremium, 40, 1},        {Game_Unpack::GrantCoins, 6000, 0},
    {Game_Unpack::GrantPremium, 60, 1},        {Game_Unpack::GrantCoins, 15000, 0},
    {Game_Unpack::GrantHero, kLastDayHero, 2}};

} // namespace

UI_7D* UI_7D::create7D() {
    return engine::createWith<UI_7D>([](UI_7D& popup) {
        if (!popup.initPopup(blackLayerNum)) return false;
        popup.init7D();
        return true;
    });
}

bool UI_7D::checkCanGet7DBonus() { return LoginBonusRules::isSevenDayDue(); }

UI_7D::~UI_7D() = default;

// The order matters: updateLoadPos() needs the bar and its tip, and updateGuangHuanPos() needs the
// background and the glow. The bar and the glow may be missing when their creation fails, and
// later code tests for that.
void UI_7D::init7D() {
    glow = nullptr;
    background = ShopArt::frame("lb_7d_bg.png");
    ShopArt::addAt(contentLayer, background, winSize.width / 2, winSize.height / 2, 0);
    const engine::Vec2 b = background->getPosition();
    bar = engine::ProgressTimer::create(ShopArt::frame("lb_7d_load.png"));
    if (bar) {
        bar->setType(engine::ProgressTimer::Type::BAR);
        bar->setPercentage(0);
        bar->setMidpoint(engine::Vec2(0, 1));
        bar->setBarChangeRate(engine::Vec2(1, 0));
        ShopArt::addAt(contentLayer, bar, b.x, b.y + kBarY, 1);
    }
    ShopArt::addAt(contentLayer, ShopArt::frame("lb_7d_load_bk.png"), b.x, b.y + kBarY, 2);
    barTip = ShopArt::frame("lb_7d_load_tb.png");
    ShopArt::addAt(contentLayer, barTip, b.x, b.y + kBarY, 3);
    const int claimed = userSetting.d7_num;
    // Six steps fill the bar, so six and seven claims both show it full. Two claims give 33.33,
    // and the whole-number target becomes 33.
    shownProgress = claimed > 6 ? 100.0f : static_cast<float>(claimed) * kDayPercent;
    targetProgress = static_cast<int>(shownProgress);
    updateLoadPos(shownProgress);
    if (claimed < LoginBonusRules::kSevenDayRewards) {
        glow = engine::Armature::create("DL_GuangHuan");
        if (glow) {
            ShopArt::addAt(contentLayer, glow, b.x, b.y, 5);
            glow->getAnimation()->playWithIndex(0);
        }
        updateGuangHuanPos();
    } else {
        floatOnScreen("TS_MDAY_LQ_LOGIN_BONUS_MAX");
    }
    engine::Menu* menu = engine::Menu::create();
    ShopArt::addAt(contentLayer, menu, 0, 0, 10);
    claimButton = ShopArt::button("lb_7d_gb_menu.png", "lb_7d_gb_menu_t.png", [this](engine::Ref* s) { getBonus(s); });
    claimButton->setName("lb_7d_gb_menu");
    ShopArt::addAt(menu, claimButton, b.x, b.y + kClaimY, 0);
    closeButton = ShopArt::button("menu_close.png", "menu_close_t.png", [this](engine::Ref* s) { closeUI(s); });
    closeButton->setName("menu_close");
    ShopArt::addAt(menu, closeButton, b.x + kCloseX, b.y + kCloseY, 0);
    // The popup can be opened with nothing due; the button is then hidden until showClaimButton()
    // or a new popup brings it back.
    if (!checkCanGet7DBonus()) showClaim(false);
    contentLayer->setScale(0);
}

void UI_7D::show7D() {
    Tool::playSoundEffect("a_UiTC", false);
    ShopArt::popIn(contentLayer);
}

void UI_7D::showClaim(bool shown) {
    if (!claimButton) return;
    claimButton->setVisible(shown);
    claimButton->setEnabled(shown);
}

void UI_7D::showClaimButton() {
    if (claimButton && !claimButton->isVisible()) showClaim(true);
}

void UI_7D::floatOnScreen(const char* textKey) {
    if (Scene_Login_Bonus* screen = Scene_Login_Bonus::getInstance())
        screen->addDataChange(Tool::getString(textKey), kFloatColour);
}

// Checks the day, collects the reward and the new day counter in one order, and grants them
// together. The button is hidden only once the grant has succeeded or when nothing can be claimed.
void UI_7D::getBonus(engine::Ref*) {
    Tool::playSoundEffect("a_TouchButton", false);
    const int claimed = userSetting.d7_num;
    if (claimed > 6) return;
    if (!checkCanGet7DBonus()) {  // the server day is unknown, or this day's reward is taken
        showClaim(false);
        return;
    }
    // A negative count passes the test above and would read before the start of kRewards.
    if (claimed < 0) {
        PLOG_E(kTag, "stored seven-day count %d is not a day; nothing claimed", claimed);
        showClaim(false);
        return;
    }
    const DayReward& reward = kRewards[claimed];
    const int day = netTimeConfigInfo.serverDay;
    bool give = true;
    bool tip = false;
    Game_Unpack::GrantOrder order("seven-day bonus");
    if (reward.grant == Game_Unpack::GrantItem) {
        tip = true;
        auto goods = npcGoodsInfoMap.find(reward.value);
        if (goods == npcGoodsInfoMap.end()) {
            give = false;
        } else if (Game_Unpack::checkGoodsCanAdd(&goods->second)) {
            order.reward(reward.grant, reward.value);
        }
    } else if (reward.grant == Game_Unpack::GrantHero) {
        if (Game_Unpack::getNPCInfo(reward.value))
            order.reward(reward.grant, reward.value);
        else
            give = false;
    } else {
        order.reward(reward.grant, reward.value);
    }
    // The count and the day are captured as values, so the order writes what was checked above.
    // With claimed 2 it stores 3 and the current server day, which belongs in the same order as
    // the reward.
    order.settings([claimed, day](USER_SETTING& s) {
        s.d7_num = claimed + 1;
        s.d7_time = day;
    });
    Scene_Login_Bonus* screen = Scene_Login_Bonus::getInstance();
    // Boxes go on the login-bonus screen, or on this popup's own parent when that screen is not
    // there.
    engine::Node* boxParent = screen ? static_cast<engine::Node*>(screen) : getParent();
    // After a failed grant the claim button stays usable, so the player can try again.
    if (Game_Unpack::grant(order) != Game_Unpack::GrantOutcome::Granted) {
        if (UI_MsgBox* box = UI_MsgBox::createMsgBox()) {
            box->initShowContentNoEvent(Tool::getString("STR_TS_SAVE_FAILED"), engine::TextHAlignment::CENTER);
            if (boxParent) boxParent->addChild(box, Scene_Login_Bonus::kPopupZ);
        }
        return;
    }
    evolutionTipPending = tip;
    if (screen && reward.grant == Game_Unpack::GrantCoins) screen->addMemMoney(reward.value);
    if (screen && reward.grant == Game_Unpack::GrantPremium) screen->addMemGold(reward.value);
    if (give) {
        if (UI_MsgBox* box = UI_MsgBox::createMsgBox()) {
            // The box's callback holds a reference, so this popup still exists when the box is
            // confirmed, even if it has left its parent.
            engine::RefPtr<UI_7D> self(this);
            box->initGetBonusMsgBox(reward.boxKind, reward.value,
                                    [self](void*) { return self->updateGetBonusCallBack(nullptr); });
            if (boxParent) boxParent->addChild(box, Scene_Login_Bonus::kPopupZ);
        }
    }
    Tool::tbEventToTalkingData(kSevenDayEvent, userSetting.d7_num);
    showClaim(false);
}

// Reads the stored count again, so it must run after the grant. The evolution tip follows only a
// claim of the item reward, and only for language 1.
bool UI_7D::updateGetBonusCallBack(void*) {
    updateGuangHuanPos();
    const int claimed = userSetting.d7_num;
    // Fractions are cut off: one claim gives 16, two give 33, five give 83. From six on the target
    // is set to 100 directly.
    targetProgress = claimed <= 5 ? static_cast<int>(static_cast<float>(claimed) * kDayPercent) : 100;
    floatOnScreen(claimed > 6 ? "TS_MDAY_LQ_LOGIN_BONUS_MAX" : "TS_MDAY_LQ_LOGIN_BONUS");
    schedule([this](float dt) { timerAct(dt); }, kBarTimer);
    if (languageType == 1 && evolutionTipPending) {
        if (engine::Node* tipPopup = UiKitSeams::evolutionTip()) addChild(tipPopup, kEvolutionTipZ);
    }
    return true;
}

// Adds 80 points a second, about 0.2 s from 16.67 to 33. The step is capped at the target, so the
// bar cannot overshoot and the timer ends on reaching it.
void UI_7D::timerAct(float dt) {
    if (shownProgress < static_cast<float>(targetProgress)) {
        shownProgress = std::min(shownProgress + kBarSpeed * dt, static_cast<float>(targetProgress));
        updateLoadPos(shownProgress);
    }
    if (shownProgress >= static_cast<float>(targetProgress)) unschedule(kBarTimer);
}

void UI_7D::updateLoadPos(float percent) {
    const float p = std::min(percent, 100.0f);
    if (!bar) return;
    bar->setPercentage(p);
    const float width = bar->getSprite() ? bar->getSprite()->getContentSize().width : 0.0f;
    // Puts the tip at the filled end, counted from the bar's left edge. With the bar at x 480, 600
    // wide and 25 percent full, that is 480 - 300 + 150 = 330.
    if (barTip) barTip->setPositionX(bar->getPositionX() - width / 2 + width * p / 100);
}

void UI_7D::updateGuangHuanPos() {
    if (!glow) return;
    if (userSetting.d7_num > 6) {
        glow->setVisible(false);
        return;
    }
    // The count is also the index of the next cell: 0 gives an offset of -338, 3 gives 1 and 6
    // gives 340. After seven claims there is no next cell, so the glow was hidden above.
    glow->setPositionX(background->getPositionX() + kFirstCellX + kCellStep * static_cast<float>(userSetting.d7_num));
}

void UI_7D::closeUI(engine::Ref*) { closeWithPopOut(); }

// leaveParent() stays last, because the popup may be destroyed when it returns; no member may be
// used after it.
void UI_7D::closeUICallBack() {
    if (!startClosing()) return;
    unschedule(kBarTimer);
    removeTouchListener();
    leaveParent();
}
