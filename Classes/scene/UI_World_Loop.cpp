// The world hub's loop every 0.1 s, the stamina purchase, the level-need
// notice and the two currency entries of the top bar.
#include "scene/UI_World.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/Armature.h"
#include "engine/Label.h"
#include "engine/MenuItemSprite.h"

#include "data/GameGlobal.h"
#include "data/Game_Unpack.h"
#include "net/QuickPayTool.h"
#include "scene/SceneIds.h"
#include "scene/UI_Map.h"
#include "tool/Tool.h"
#include "tool/UI_MsgBox.h"

namespace {

const char* kFirstPack = "lib_menu_cz_bg";
const char* kSecondPack = "lib_menu_hh_bg";

// Gives null when no child has the tag or the child is not a label. The tags are the ones
// buildTopBar gives its labels.
engine::Label* labelOf(engine::Node* hub, int tag) { return dynamic_cast<engine::Label*>(hub->getChildByTag(tag)); }

} // namespace

// ---------------------------------------------------------------- the loop

void UI_World::mainThread(float dt) {
    // The show values are what the top bar displays, kept apart from the real amounts so that they
    // can roll towards them. Only stamina passes its maximum as the last argument, because its
    // label reads current/maximum; the two currencies pass -1.
    Tool::tbNumberData(showGold, 5, Game_Unpack::getGold(), labelOf(this, kLabelGoldTag), -1);
    Tool::tbNumberData(showMoney, 100, Game_Unpack::getMoney(), labelOf(this, kLabelMoneyTag), -1);
    Tool::tbNumberData(showTLZ, 1, Game_Unpack::getTLZ(), labelOf(this, kLabelTLZTag), userSetting.m_tlz);
    const bool covered = isPopupOpen();
    updateFestivalEntry();
    updateMerchant(dt);
    // The map's step waits while the tutorial, the touch blocker or a popup is on. The festival,
    // merchant and pack steps around it go on under all three.
    if (!isHelpShown && !isNoTouch && !covered && map) map->updatePassCk(dt);
    updatePackCountdown(dt);
    if (USER_CX_P_INFO* record = Game_Unpack::getUserCXPInfo(false)) {
        // State 0 is a promotion still to be introduced, which waits for a free screen. State 1 is
        // a running one, whose clock must go on even under a popup.
        if (record->state == 0 && !isNoTouch && !covered) {
            startPromotionIntro();
        } else if (record->state == 1) {
            updatePromotion(record);
        }
    }
    updateStaminaTick(dt);
    updateAdvertCheck();
}

void UI_World::updateFestivalEntry() {
    // This step only shows the entry, which buildCornerEntries leaves hidden. With both switches
    // off it changes nothing.
    if (!userSetting.egg_on && !userSetting.lottery_on) return;
    showEntry("lib_menu_fhj_bg", true);
}

// While the merchant visits, the campaign fights since the last merchant
// are counted from 0 again.
void UI_World::updateMerchant(float dt) {
    if (merchant_state == 1 && merchant_time > 0) {
        // The time may fall below 0 here: with 0.05 s left and a dt of 0.1 the merchant still
        // shows for this pass, and the next one sets the time to 0 and hides him.
        merchant_time -= dt;
        setSMShopVisible(true);
        t_fight_num = 0;
        return;
    }
    merchant_time = 0.0;
    setSMShopVisible(false);
}

void UI_World::updatePackCountdown(float dt) {
    // After the end the row is laid out again on each pass for as long as a starter pack is still
    // visible. Both entries are used without a null check, so they must be built before the loop
    // starts.
    if (packCountdown <= 0) {
        if (getEntry(kFirstPack)->isVisible() || getEntry(kSecondPack)->isVisible()) checkFDMenuPos(false);
        return;
    }
    packCountdown -= dt;
    // Rounding up keeps a started second on display: 3725.4 s becomes 3726 and reads 01:02:06. The
    // last step can go below 0, and the lower bound then gives 00:00:00.
    const int s = std::max(static_cast<int>(std::ceil(packCountdown)), 0);
    char text[32];
    std::snprintf(text, sizeof(text), "%02i:%02i:%02i", s / 3600, (s % 3600) / 60, s % 60);
    const char* const owners[2] = {kFirstPack, kSecondPack};
    const float heights[2] = {10.0f, 0.0f};
    for (int i = 0; i < 2; ++i) {
        // Each label is made on the first pass that has time to show and reused afterwards. As a
        // child of its entry it moves with the entry when the row is laid out.
        if (!packLabels[i]) {
            engine::Node* entry = getEntry(owners[i]);
            packLabels[i] = Tool::getTxtLable(text, 22, engine::Color3B::WHITE, engine::TextHAlignment::CENTER,
                                              engine::TextVAlignment::CENTER);
            packLabels[i]->setPosition(entry->getContentSize().width / 2, heights[i]);
            entry->addChild(packLabels[i]);
        }
        packLabels[i]->setString(text);
    }
}

void UI_World::updatePromotion(USER_CX_P_INFO* record) {
    // A true result leaves the promotion running. On false, state 2 is stored before the next
    // record is asked for, so that the lookup meets the finished state.
    if (updateCXTimeFont(cxTimeLabel, record->mtime, record->ctime - record->time)) return;
    record->state = 2;
    Game_Unpack::tbUserCXPInfo(record);
    USER_CX_P_INFO* next = Game_Unpack::getUserCXPInfo(true);
    if (!next || next->state == 0) updatePayOrCX(nullptr);
}

void UI_World::updateStaminaTick(float dt) {
    if (isNoTouch) return;
    // The tick counts milliseconds and starts at 30000, so the first free pass refills at once.
    // After that it starts from 0, and 150 passes of 100 ms reach 15000, just over the period. The
    // blocker stops the count without resetting it.
    tlzTick += static_cast<int>(dt * 1000);
    if (tlzTick <= kTLZTickPeriod) return;
    tlzTick = 0;
    Game_Unpack::sysTimeAddTLZ();
}

void UI_World::updateAdvertCheck() {
    if (adViewNum < 1) return;
    const int64_t now = Tool::getCurrentTimeForSec();
    // With adverts left to view, the row is laid out again once at least 31 s have passed since
    // the last check.
    if (now - lastadchecktime < kAdCheckSeconds) return;
    lastadchecktime = now;
    checkFDMenuPos(false);
}

// ---------------------------------------------------------------- currencies

void UI_World::menuToMoneyPay(engine::Ref*) {
    Tool::playSoundEffect("a_TouchButton");
    toScene(SceneId::kShop, 0, SceneId::kWorld, true);
}

// The recharge entry menu_cz_t uses this tap too, not just the "+" beside the premium currency.
void UI_World::menuToGoldPay(engine::Ref*) {
    Tool::playSoundEffect("a_TouchButton");
    toScene(SceneId::kShop, 1, SceneId::kWorld, true);
}

// ---------------------------------------------------------------- stamina purchase

void UI_World::openMessageBox(const std::string& text, bool (UI_World::*ok)(void*)) {
    UI_MsgBox* box = UI_MsgBox::createMsgBox();
    if (!box) return;
    // The box may outlive a rebuilt hub; its answer goes to the hub of the moment.
    box->initShowContentUseEvent(
        text,
        [ok](void* data) {
            UI_World* hub = UI_World::getInstance();
            // Without a hub the answer is dropped and true returned, the same value both goTo
            // handlers give.
            return hub ? (hub->*ok)(data) : true;
        },
        engine::TextHAlignment::LEFT);
    popup(box);
}

void UI_World::menuToTLZMsg(engine::Ref*) {
    openMessageBox(Tool::getStringFormat("WORLD_TS_TLZ_MSG",
                                         {"\n", ATK_CK_NED_TLZ, "\n", "\n", DH_TLZ_ADD_NUM, DH_TLZ_NED_GOLD, "\n"}),
                   &UI_World::goToPayTLZ);
}

void UI_World::showTLZNoFull() {
    // Leads to the same purchase as menuToTLZMsg, but the text leaves out the stamina a stage
    // costs.
    openMessageBox(Tool::getStringFormat("TS_DH_TLZ", {"\n", DH_TLZ_ADD_NUM, DH_TLZ_NED_GOLD, "\n"}),
                   &UI_World::goToPayTLZ);
}

// Through the grant path: a failed write takes nothing and gives nothing;
// short of premium currency, the quick-pay box opens instead.
bool UI_World::goToPayTLZ(void*) {
    Game_Unpack::GrantOrder order("stamina purchase");
    order.charge(Game_Unpack::GrantPremium, DH_TLZ_NED_GOLD).reward(Game_Unpack::GrantStamina, DH_TLZ_ADD_NUM);
    // Only the Short outcome opens quick pay. The others need no further step here, and true is
    // returned for each of them.
    if (Game_Unpack::grant(order) == Game_Unpack::GrantOutcome::Short)
        Tool::showQuickPayUI(this, 1, SceneId::kWorld, kPopupTag, kPopupTag);
    return true;
}

// ---------------------------------------------------------------- level need

void UI_World::tsTZCkNedLvlUp(int level) {
    openMessageBox(Tool::getStringFormat("TS_USER_LVL_UP_IN_CK", {"\n", level, "\n", "\n"}),
                   &UI_World::goToHuoBanNedLvl);
}

bool UI_World::goToHuoBanNedLvl(void*) {
    toScene(SceneId::kPartnerHall, 0, 1, true);
    return true;
}
