// The world hub's offers: the floating row (share, gift packs, daily gifts,
// month card), the promotion with its intro and countdown, and the merchant.
#include "scene/UI_World.h"

#include "engine/Armature.h"
#include "engine/Director.h"
#include "engine/Label.h"
#include "engine/MenuItemSprite.h"
#include "engine/Sprite.h"

#include "data/GameGlobal.h"
#include "data/Game_Unpack.h"
#include "net/CurlHttp.h"
#include "net/NetActTable.h"
#include "net/ToolBridge.h"
#include "net/OfferPopups.h"
#include "scene/CXTimeText.h"
#include "tool/Countdown_Label.h"
#include "tool/Tool.h"

namespace {

// These names are the keys for getEntry, showEntry and the icon map, and some of them also serve
// as picture names.
const char* kShare = "menu_fx_t";
const char* kSecondPack = "lib_menu_hh_bg";
const char* kFirstPack = "lib_menu_cz_bg";
const char* kUltimatePack = "lib_menu_cz_bg_zg";
const char* kDailyGifts = "menu_cz_t_mrfl";
const char* kMonthCard = "menu_cz_t_yk";
const char* kRecharge = "menu_cz_t";
const char* kPromotion = "menu_cx_t";
const char* kMerchant = "lib_menu_fhj_bg_sr";

// The scale applies to both the pack entry and its icon, so the two keep matching sizes.
constexpr float kPackScale = 0.8f;
constexpr int kFirstPackPayId = 70;
constexpr int kSecondPackPayId = 80;
constexpr int kUltimatePackPayId = 82;

// Being listed is not enough: the hero with this id must also be marked owned. An empty list gives
// false.
bool ownsHero(const std::vector<FIGHT_NPC_INFO>& heroes, int id) {
    for (const FIGHT_NPC_INFO& hero : heroes)
        if (hero.id == id && hero.owned) return true;
    return false;
}

bool advertReady() {
    return Tool::isChartboostADAvailable() || Tool::isVungleADAvailable() || Tool::isUnityAdsAvailable();
}

} // namespace

// ---------------------------------------------------------------- the floating row

void UI_World::buildFloatingRow() {
    // The flag keeps checkFDMenuPos from building the entries twice. The recharge, mail and bonus
    // entries must exist by now, since their positions anchor the row.
    rowBuilt = true;
    engine::Node* recharge = getEntry(kRecharge);
    engine::Node* mail = getEntry("menu_yj_t");
    engine::Node* bonus = getEntry("menu_lb_t");
    rowY = bonus->getPositionY() + 11;

    engine::MenuItemSprite* share = addEntry(topMenu, kShare, kShare, &UI_World::menuToFenXiang);
    share->setPosition(recharge->getPositionX() - fdSpacing, mail->getPositionY());
    addIcon(kShare, "W_FenXiang", engine::Vec2(), 1.0f);
    playIcon("W_FenXiang", isFXTs ? "e" : "b");

    struct Pack {
        const char* picture;
        const char* name;
        void (UI_World::*tap)(engine::Ref*);
        const char* icon;
        engine::Vec2 offset;
    };
    // The ultimate pack borrows the first pack's picture, so it needs a name of its own to remain
    // a separate entry.
    const Pack packs[] = {
        {kSecondPack, kSecondPack, &UI_World::menuPayBLB, "TB_HHLB", engine::Vec2()},
        {kFirstPack, kFirstPack, &UI_World::menuPaySLB, "TB_CZLB", engine::Vec2()},
        {kFirstPack, kUltimatePack, &UI_World::menuPayDLB, "TB_ZGLB", engine::Vec2(0, -11)},
    };
    // Building runs leftwards in steps of fdSpacing. With recharge at 500 and a spacing of 60,
    // share stands at 440 and the packs at 380, 320 and 260.
    float x = share->getPositionX();
    for (const Pack& pack : packs) {
        x -= fdSpacing;
        engine::MenuItemSprite* entry = addEntry(topMenu, pack.picture, pack.picture, pack.tap, pack.name);
        entry->setScale(kPackScale);
        entry->setPosition(x, rowY);
        addIcon(pack.name, pack.icon, pack.offset, kPackScale);
        playIcon(pack.icon, 0);
    }

    x -= fdSpacing;
    engine::MenuItemSprite* daily = addEntry(topMenu, kRecharge, kRecharge, &UI_World::menuVideoAD, kDailyGifts);
    daily->setPosition(x, rowY);
    addIcon(kDailyGifts, "TB_MRFL", engine::Vec2(0, -15), 0.7f);
    playIcon("TB_MRFL", 0);
    // isDailyGlow records which of the two TB_MRFL animations was last asked for, so it has to
    // change together with the playIcon call.
    isDailyGlow = false;
    showEntry(kDailyGifts, false);

    // The card starts on the same x as the daily gifts. That is harmless because layRowEntry gives
    // each shown entry its own slot.
    engine::MenuItemSprite* card = addEntry(topMenu, kRecharge, kRecharge, &UI_World::vipClick, kMonthCard);
    card->setPosition(x, rowY);
    addIcon(kMonthCard, "TB_YK", engine::Vec2(0, -11), 1.0f);
    playIcon("TB_YK", 0);
}

// The icon is a node apart from its entry, so it has to be moved along with it, keeping its own
// offset. Only x changes; the height stays as built.
void UI_World::placeRowEntry(const std::string& name, float x) {
    engine::Node* entry = getEntry(name);
    if (!entry) return;
    entry->setPositionX(x);
    auto icon = entryIcons.find(name);
    if (icon == entryIcons.end()) return;
    if (engine::Armature* arm = getIcon(icon->second)) arm->setPosition(entry->getPosition() + iconOffsets[icon->second]);
}

// A hidden entry leaves nextX untouched, so the next shown one closes the gap.
void UI_World::layRowEntry(const std::string& name, bool shown, float& nextX) {
    showEntry(name, shown);
    if (!shown) return;
    placeRowEntry(name, nextX);
    nextX -= fdSpacing;
}

// Lays the row out again from the current player state. With create false it does nothing until
// the row has been built. The order of the layRowEntry calls is the order on screen, from right to
// left.
void UI_World::checkFDMenuPos(bool create) {
    if (create && !rowBuilt) buildFloatingRow();
    if (!rowBuilt) return;
    const float rechargeX = getEntry(kRecharge)->getPositionX();
    float x0 = rechargeX;
    const bool share = maxProLvl > 1 && userSetting.s_h_gn != 0;
    showEntry(kShare, share);
    if (share) {
        placeRowEntry(kShare, rechargeX - fdSpacing);
        x0 = rechargeX - fdSpacing;
    }
    // With recharge at 500 and a spacing of 60, the first free slot is 380 beside a shown share
    // button, or 440 when share is hidden.
    float next = x0 - fdSpacing;

    const std::vector<FIGHT_NPC_INFO> heroes = Game_Unpack::unpackFightNPCInfoList(1, 0);
    const bool own5 = ownsHero(heroes, CZLB_SEND_NPC_ID);
    const bool own16 = ownsHero(heroes, HHLB_SEND_NPC_ID);
    const bool own30 = ownsHero(heroes, ZGDLB_SEND_NPC_ID);
    // Either of the first two heroes unlocks this offer, and owning the third ends it. Unlike the
    // other packs, it does not depend on packCountdown.
    layRowEntry(kUltimatePack, (own5 || own16) && !own30, next);
    const bool packTime = maxProLvl < 3 && packCountdown > 0;
    layRowEntry(kSecondPack, packTime && userSetting.pay_b_lb == 0, next);
    layRowEntry(kFirstPack, packTime && userSetting.pay_s_lb == 0, next);

    const bool daily = adViewNum >= 1 && game_pc.userCKList.size() > 4;
    layRowEntry(kDailyGifts, daily, next);
    if (daily) {
        // The wait must be exceeded, not just met: with scapMin at 10, 600 seconds is too early
        // and 601 will do. The advert networks are asked only once the wait is over.
        const bool glow = Tool::getCurrentTimeForSec() - lastAdViewTime > static_cast<int64_t>(scapMin) * 60 &&
                          advertReady();
        // The animation is touched only when the state flips, so repeated passes leave the running
        // one alone.
        if (glow != isDailyGlow) {
            isDailyGlow = glow;
            playIcon("TB_MRFL", glow ? 1 : 0);
        }
    }
    layRowEntry(kMonthCard, Game_Unpack::isHasVip(), next);
}

// ---------------------------------------------------------------- gift packs, daily gifts, month card, share

void UI_World::menuPaySLB(engine::Ref* item) { openGiftPack("lib_cz_bg.png", kFirstPackPayId, item); }

void UI_World::menuPayBLB(engine::Ref* item) { openGiftPack("lib_hh_bg.png", kSecondPackPayId, item); }

void UI_World::menuPayDLB(engine::Ref* item) { openGiftPack("lib_ultimate_bg.png", kUltimatePackPayId, item); }

// item is the tapped entry, or null when the map offers the pack by itself;
// a pack offered over a popup that shows is skipped.
void UI_World::openGiftPack(const std::string& background, int payId, engine::Ref* item) {
    if (!item && isPopupOpen()) return;
    Tool::playSoundEffect("a_UiTC");
    popup(OfferPopups::openGiftPack(background, payId, item ? 1 : 0));
}

// The tap only sends the status request and notes that it was made; no popup is opened here.
void UI_World::menuVideoAD(engine::Ref*) {
    isVideoADRequested = true;
    Tool::playSoundEffect("a_UiTC");
    if (requestLayer) requestLayer->sendData(NetAct::kVideoStatus, NetMode::kModal);
}

// Both must be reset together. Were the flag left true, the next checkFDMenuPos would see no
// change and never start the glow again.
void UI_World::resetDailyGiftsState() {
    playIcon("TB_MRFL", 0);
    isDailyGlow = false;
}

void UI_World::vipClick(engine::Ref*) { popup(OfferPopups::openMonthCard()); }

void UI_World::menuToFenXiang(engine::Ref*) {
    Tool::playSoundEffect("a_TouchButton");
    if (requestLayer) requestLayer->sendData(NetAct::kShareInfo, NetMode::kModal);
}

// ---------------------------------------------------------------- promotion

void UI_World::updatePayOrCX(USER_CX_P_INFO* record) {
    const bool running = record && record->state == 1;
    showEntry(kPromotion, running);
    showEntry(kRecharge, !running);
    cxTimeLabel->setVisible(running);
    cxTimeBg->setVisible(running);
    if (running) {
        updateCXTimeFont(cxTimeLabel, record->mtime, record->ctime - record->time);
        playIcon("W_CuXiao", "e");
    } else {
        playIcon("TB_PAYW", 0);
    }
}

// The label may be null; the result still tells whether time is left.
bool UI_World::updateCXTimeFont(engine::Label* label, int durationSeconds, int64_t elapsedMs) {
    const CXTimeText shown = cxTimeText(durationSeconds, elapsedMs);
    if (label) label->setString(shown.text);
    return shown.running;
}

// Touches stay blocked from here until cxArmCheck handles the end of movement "c". Movement "b"
// plays at the centre of the screen first.
void UI_World::startPromotionIntro() {
    updateNoTouchLayer(true);
    engine::Armature* icon = getIcon("W_CuXiao");
    if (!icon) {
        // Without its animation the intro cannot run: the offer starts at once.
        cxArmCheck(nullptr, engine::MovementEventType::COMPLETE, "c");
        return;
    }
    icon->setVisible(true);
    icon->setPosition(winSize.width / 2, winSize.height / 2);
    icon->getAnimation()->play("b");
}

// Steps the intro on: the end of "b" moves the icon to the promotion entry and plays "c", and the
// end of "c" starts the offer. Other movements are ignored.
void UI_World::cxArmCheck(engine::Armature*, engine::MovementEventType event, const std::string& movement) {
    if (event != engine::MovementEventType::COMPLETE) return;
    if (movement == "b") {
        playIcon("W_CuXiao", "c");
        if (engine::Armature* icon = getIcon("W_CuXiao")) icon->setPosition(getEntry(kPromotion)->getPosition());
        showEntry(kRecharge, false);
        return;
    }
    if (movement != "c") return;
    USER_CX_P_INFO* record = Game_Unpack::getUserCXPInfo(true);
    // Only a record in state 0 is started, so a replayed intro cannot restart the clock. Equal
    // time and ctime make the elapsed time zero.
    if (record && record->state == 0) {
        record->time = Tool::getSystemTimeS();
        record->ctime = record->time;
        record->state = 1;
        Game_Unpack::tbUserCXPInfo(record);
        updateCXTimeFont(cxTimeLabel, record->mtime, 0);
        cxTimeLabel->setVisible(true);
        cxTimeBg->setVisible(true);
    }
    // This runs even without a record, since otherwise the touch block would stay on.
    showEntry(kPromotion, true);
    playIcon("W_CuXiao", "e");
    updateNoTouchLayer(false);
}

void UI_World::menuToCXPay(engine::Ref*) {
    Tool::playSoundEffect("a_UiTC");
    USER_CX_P_INFO* record = Game_Unpack::getUserCXPInfo(true);
    // A record that is missing or not running leaves the tap with its sound only.
    if (record && record->state == 1) popup(OfferPopups::openPromotion(record));
}

// ---------------------------------------------------------------- merchant

void UI_World::setSMShopVisible(bool visible) {
    engine::Armature* icon = getIcon("Sr");
    // Visibility is read before showEntry can change it. Only a switch from hidden to shown starts
    // the arrival, so repeated calls do not restart the countdown.
    const bool appearing = visible && icon && !icon->isVisible();
    showEntry(kMerchant, visible);
    if (!smShopTime) return;
    if (!visible) smShopTime->setVisible(false);
    if (!appearing) return;
    smShopTime->setVisible(false);
    // The cast drops the fraction: 90.7 seconds left starts the countdown at 90.
    smShopTime->setTime(static_cast<int>(merchant_time));
    smShopTime->setEndCallFunc(&UI_World::smShopTimeRunEndFunc, this);
    // The lambda keeps a bare this, so it must not fire after this object is gone.
    icon->getAnimation()->setMovementEventCallFunc(
        [this](engine::Armature* a, engine::MovementEventType e, const std::string& m) { smshopArmCallFunc(a, e, m); });
    icon->getAnimation()->playWithIndex(0);
}

// The countdown stays hidden until the arrival movement "b" has finished; then "e" takes over.
void UI_World::smshopArmCallFunc(engine::Armature*, engine::MovementEventType event, const std::string& movement) {
    if (event != engine::MovementEventType::COMPLETE || movement != "b") return;
    if (smShopTime) smShopTime->setVisible(true);
    playIcon("Sr", "e");
}

// The countdown shows whole seconds and ends before the visit's time does;
// the visit ends with it, or the next pass would bring the merchant back.
void UI_World::smShopTimeRunEndFunc() {
    merchant_time = 0.0;
    setSMShopVisible(false);
}
