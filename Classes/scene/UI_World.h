#pragma once
// The world hub: the layer between battles. A top bar with coins, premium
// currency, stamina and stars; the chapter map underneath; menus along the
// edges and a drawer from the lower right (some gated by progress, with lock
// hints and red dots); the offers row, the promotion and the merchant; and a
// loop every 0.1 s that rolls the numbers, refills stamina and runs the
// countdowns. It owns the scene's request layer and network worker and
// answers the replies that lead from the hub to other scenes and popups.
//
// Buttons are named after their picture; where two share a picture the
// later ones carry the icon's short name after it: "lib_menu_fhj_bg" the
// festival and "lib_menu_fhj_bg_sr" the merchant, "lib_menu_cz_bg" the first
// starter pack and "lib_menu_cz_bg_zg" the ultimate pack, "menu_cz_t" the
// recharge, "menu_cz_t_mrfl" the daily gifts and "menu_cz_t_yk" the month
// card; the three "+" are "menu_pay_money", "menu_pay_gold", "menu_pay_tlz".
#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "engine/ArmatureAnimation.h"
#include "engine/Layer.h"
#include "engine/RefPtr.h"
#include "engine/Size.h"
#include "engine/Vec2.h"

#include "data/GameRecords.h"
#include "scene/MapHost.h"
#include "tool/ReadyLayer.h"
#include "tool/ResourceLists.h"
#include "tool/UI_HelpTarget.h"

namespace engine {
class Armature;
class ClippingNode;
class EventListenerTouchOneByOne;
class FactoryAccess;
class Label;
class Layer;
class Menu;
class MenuItemSprite;
class Node;
class Ref;
class Sprite;
}
class Countdown_Label;
class CurlHttp;
class NetCallBack;
class NetPayload;
class UI_Help;
class UI_Map;
class UI_Net_Main_Thread;

class UI_World : public ReadyLayer, public UI_HelpTarget, public MapHost {
public:
    static constexpr int kPopupTag = 118880;  // a child with it: a popup covers the hub
    static constexpr int kPopupZ = 1000000;
    static constexpr int kMailZ = 4600;
    static constexpr int kIconZ = 4300;
    static constexpr int kCXBgZ = 4301;
    static constexpr int kCXLabelZ = 4302;
    static constexpr int kHintZ = 4500;
    static constexpr int kNoTouchZ = 300000;
    static constexpr int kHelpPictureZ = 1200000;
    static constexpr int kMapZ = 1;
    static constexpr int kDrawerZ = 8;
    static constexpr int kMenuZ = 10;
    static constexpr int kRedDotTag = 1000;
    static constexpr int kLabelMoneyTag = 8;
    static constexpr int kLabelGoldTag = 9;
    static constexpr int kLabelTLZTag = 10;
    static constexpr int kLabelStarTag = 11;
    static constexpr float kRowSpacing = 95.0f;
    static constexpr double kPackSeconds = 7200.0;
    static constexpr int kTLZTickStart = 30000;
    static constexpr int kTLZTickPeriod = 14999;
    static constexpr int kAdCheckSeconds = 31;
    static constexpr float kLoopInterval = 0.1f;
    static constexpr float kLoopDelay = 0.5f;
    static constexpr float kDrawerSlide = 0.12f;
    static constexpr float kDrawerWidth = 722.0f;
    static constexpr float kDrawerHeight = 88.0f;

    // Null when the layer cannot be initialised.
    static UI_World* createWorld(int kind, int stage);
    static UI_World* getInstance();
    ~UI_World() override;
    const char* typeName() const override { return "UI_World"; }
    std::string describe() const override;

    // ---- building and resources
    bool initWorld();
    void initResCache();
    void removeResCache();
    void addSysResCacheMark(std::string name) override;
    void addSysPlistResCacheMark(std::string name) override;
    void addSysPicResCacheMark(std::string name) override;

    // ---- touch blocker, tutorial, worker
    void updateNoTouchLayer(bool on) override;
    bool isNoTouchLayerOn() const override { return isNoTouch; }
    void checkHelp() override;
    void autoNetThreadCallBack(int event, const NetPayload& payload);

    // ---- replies
    void toNetLoginBonusCallBack(const NetPayload& payload);
    void toNetYJCallBack(const NetPayload& payload);
    void toNetPVPCallBack(const NetPayload& payload);
    void toNetFXCallBack(const NetPayload& payload);
    void toNetWJCallBack(const NetPayload& payload);
    void toNetVideoADCallBack(const NetPayload& payload);
    void toNetEasterCallBack(const NetPayload& payload);
    void toNetLotteryCallBack(const NetPayload& payload);
    void toNetGetShopList(const NetPayload& payload);

    // ---- menus and gates
    void menuCallBack_To_KNMS(engine::Ref* item);
    void menuCallBack_To_PTMS(engine::Ref* item);
    void menuCallBack_To_Logo(engine::Ref* item);
    void menuCallBack_To_HB(engine::Ref* item);
    void menuCallBack_To_HuoDong(engine::Ref* item);
    void menuCallBack_To_SMShop(engine::Ref* item);
    void menuCallBack_To_TCMenu(engine::Ref* item);
    void menuCallBack_To_SHMenu(engine::Ref* item);
    void menuCallBack_To_LB(engine::Ref* item);
    void menuCallBack_To_YJ(engine::Ref* item);
    void menuCallBack_To_SHANGREN(engine::Ref* item);
    void menuCallBack_To_TTT(engine::Ref* item);
    void menuCallBack_To_WUJIN(engine::Ref* item);
    void menuCallBack_To_PVP(engine::Ref* item);
    void menuCallBack_To_SHJ(engine::Ref* item);
    void menuCallBack_To_ACH(engine::Ref* item);
    void menuCallBack_To_DZ(engine::Ref* item);
    void initClipMenu();
    void menuTCCallback(engine::Node* node);
    void menuSHCallback(engine::Node* node);
    void addWorldMenuTS(int group, int feature) override;
    void addWorldNextGNTS(int feature) override;
    void worldMenuTSAction(engine::Node* node);
    bool checkHBMenuItemTs();
    bool checkACHMenuItemTs();
    bool checkLBMenuItemTs();
    bool checkYJMenuItemTs();
    bool checkFXMenuItemTs();
    void updateTCMenuRedTS() override;
    void addMenuRedTS(engine::Node* node, const engine::Vec2& position);
    void yjCloseUICallBack(void* data);
    void fxCloseUICallBack(void* data);

    // ---- offers
    void checkFDMenuPos(bool create) override;
    void updatePayOrCX(USER_CX_P_INFO* record);
    void cxArmCheck(engine::Armature* armature, engine::MovementEventType event, const std::string& movement);
    bool updateCXTimeFont(engine::Label* label, int durationSeconds, int64_t elapsedMs);
    void menuToCXPay(engine::Ref* item);
    void menuPaySLB(engine::Ref* item) override;
    void menuPayBLB(engine::Ref* item) override;
    void menuPayDLB(engine::Ref* item);
    void menuVideoAD(engine::Ref* item);
    void vipClick(engine::Ref* item);
    void menuToFenXiang(engine::Ref* item);
    void resetDailyGiftsState();
    void setSMShopVisible(bool visible);
    void smshopArmCallFunc(engine::Armature* armature, engine::MovementEventType event, const std::string& movement);
    void smShopTimeRunEndFunc();

    // ---- main loop, stamina and currencies
    void mainThread(float dt);
    void menuToMoneyPay(engine::Ref* item);
    void menuToGoldPay(engine::Ref* item);
    void menuToTLZMsg(engine::Ref* item);
    void showTLZNoFull() override;
    bool goToPayTLZ(void* data);
    void tsTZCkNedLvlUp(int level) override;
    bool goToHuoBanNedLvl(void* data);

    // ---- the rest of what the map asks
    int getMaxProLvl() const override { return maxProLvl; }
    void setMaxProLvl(int chapters) override { maxProLvl = chapters; }
    void setPVPUnlocked(bool unlocked) override { isPVPUnlock = unlocked; }
    void setWJUnlocked(bool unlocked) override { isWJUnlock = unlocked; }
    UI_Help* getHelpLayer() const override { return helpUI; }
    std::vector<FIGHT_NPC_INFO>& getNPCList() override { return npcList; }
    // The host of the world scene closes its curtain on the stage's battle.
    void enterStage(CK_INFO* stage) override;

    // ---- what the tutorial's rules of the hub look at
    engine::ScrollView* helpMapScrollView() override;
    bool helpStagePoint(CK_INFO* stage, engine::Vec2* point) override;
    bool helpAchNoticeOn() override { return isACHTs; }
    bool helpPartnerNoticeOn() override { return isHBTs; }
    engine::Node* helpMenuOpenButton() override;
    engine::Node* helpAchMenuItem() override;
    engine::Node* helpAchMenuClip() override;
    engine::Node* helpHallEntrance() override;
    std::vector<FIGHT_NPC_INFO>* helpHeroList() override { return &npcList; }

    // ---- state, for the curtain, the map and tests
    int worldKind = 0;
    int stageId = 0;
    bool isInitOver = false;
    bool isReady() const override { return isInitOver; }

    // A popup shows on the hub (a visible child with kPopupTag).
    bool isPopupOpen() const;
    UI_Map* getMap() const { return map; }
    CurlHttp* getRequestLayer() const { return requestLayer; }
    UI_Net_Main_Thread* getNetWorker() const { return worker; }
    engine::Menu* getTopMenu() const { return topMenu; }
    engine::Node* getEntry(const std::string& name) const;
    engine::Armature* getIcon(const std::string& name) const;
    engine::Label* getCXTimeLabel() const { return cxTimeLabel; }
    engine::Sprite* getCXTimeBg() const { return cxTimeBg; }
    engine::Label* getPackLabel(int index) const { return packLabels[index]; }
    Countdown_Label* getSMShopCountdown() const { return smShopTime; }
    engine::ClippingNode* getClipNode() const { return clipNode; }
    engine::Layer* getClipLayer() const { return clipLayer; }
    bool getIsSliding() const { return isSliding; }
    bool getIsHelpShown() const { return isHelpShown; }
    bool getIsDailyGlow() const { return isDailyGlow; }
    double getPackCountdown() const { return packCountdown; }
    int getTLZTick() const { return tlzTick; }
    int getTSCounter() const { return tsCounter; }
    bool getRedDot(int which) const;  // 0 hall, 1 achievements, 2 mail, 3 share, 4 login bonus
    bool getIsPVPUnlock() const { return isPVPUnlock; }
    bool getIsWJUnlock() const { return isWJUnlock; }
    const std::map<std::string, int>& getSysXMLMarks() const { return sysXMLCache; }
    const std::map<std::string, int>& getSysPlistMarks() const { return sysPlistCache; }
    const std::map<std::string, int>& getSysPicMarks() const { return sysPicCache; }

private:
    friend class engine::FactoryAccess;
    UI_World();

    // ---- building
    void registerListeners();
    void removeListeners();
    void buildTopBar();
    void buildMenus();
    void buildModeButtons();
    void buildCornerEntries();
    void buildRightEntries();
    void buildPromotionEntry();
    void buildMerchantEntry(const engine::Vec2& hallPosition);
    void buildFloatingRow();
    void computeRedDots();
    void sendFightReport();
    void showBindingPrompt();

    // ---- helpers
    // A button of picture (pressed: its pressed twin) in the menu, named name
    // (the picture when empty), whose tap calls tap.
    engine::MenuItemSprite* addEntry(engine::Menu* menu, const std::string& picture, const std::string& pressed,
                                     void (UI_World::*tap)(engine::Ref*), const std::string& name = "");
    engine::Armature* addIcon(const std::string& entry, const std::string& animation, const engine::Vec2& offset,
                              float scale);
    void showEntry(const std::string& name, bool shown);
    // Moves a floating-row entry (and its icon, keeping its offset) to x.
    void placeRowEntry(const std::string& name, float x);
    void layRowEntry(const std::string& name, bool shown, float& nextX);
    void popup(engine::Node* node, int z = kPopupZ);
    void openGiftPack(const std::string& background, int payId, engine::Ref* item);
    void playIcon(const std::string& name, int index);
    void playIcon(const std::string& name, const std::string& movement);
    void toScene(int id, int a, int b, bool stopMusic);
    void lockedFeature(int feature);
    void addHintNodes(const std::string& text, int counter);
    void showHelpPicture(const std::string& picture);
    void switchMode(int touchK);
    void updateRedDot(engine::Node* entry, bool on, const engine::Vec2& position);
    void openMessageBox(const std::string& text, bool (UI_World::*ok)(void*));
    void updateFestivalEntry();
    void updateMerchant(float dt);
    void updatePackCountdown(float dt);
    void updatePromotion(USER_CX_P_INFO* record);
    void startPromotionIntro();
    void updateStaminaTick(float dt);
    void updateAdvertCheck();
    void openFestivalWindow(int act, const NetPayload& payload);

    // ---- resource lists (language names)
    ResourceLists resources_;
    std::map<std::string, int> sysXMLCache;
    std::map<std::string, int> sysPlistCache;
    std::map<std::string, int> sysPicCache;

    // ---- server link
    CurlHttp* requestLayer = nullptr;      // child
    UI_Net_Main_Thread* worker = nullptr;  // child
    std::vector<std::pair<int, NetCallBack*>> listeners;
    NetCallBack* shopListListener = nullptr;

    // ---- progress and flags
    std::vector<FIGHT_NPC_INFO> npcList;
    int maxProLvl = 0;
    bool isHard = false;
    bool isHBTs = false;
    bool isACHTs = false;
    bool isYJTs = false;
    bool isFXTs = false;
    bool isLBTs = false;
    bool isPVPUnlock = false;
    bool isWJUnlock = false;
    bool isDailyGlow = false;
    bool isVideoADRequested = false;
    bool isMerchantRequested = false;
    int showMoney = 0;
    int showGold = 0;
    int showTLZ = 0;
    int tlzTick = kTLZTickStart;
    double packCountdown = 0.0;
    int tsCounter = 0;

    // ---- nodes
    engine::Size winSize;
    float topY = 0.0f;
    engine::Menu* topMenu = nullptr;  // child
    std::map<std::string, engine::MenuItemSprite*> entries;  // in topMenu or the drawer's menu
    std::map<std::string, engine::Armature*> icons;          // children, by animation base name
    std::map<std::string, engine::Vec2> iconOffsets;         // icon place relative to its entry
    std::map<std::string, std::string> entryIcons;           // entry name -> icon name
    engine::Sprite* starBg = nullptr;            // child
    engine::Label* cxTimeLabel = nullptr;        // child
    engine::Sprite* cxTimeBg = nullptr;          // child
    engine::Label* packLabels[2] = {nullptr, nullptr};  // children of the starter-pack entries
    Countdown_Label* smShopTime = nullptr;       // child
    bool rowBuilt = false;
    float rowY = 0.0f;
    float fdSpacing = kRowSpacing;

    // ---- drawer
    engine::ClippingNode* clipNode = nullptr;  // child
    engine::Layer* clipLayer = nullptr;        // child of clipNode
    engine::Menu* clipMenu = nullptr;          // in clipLayer: the drawer's entries
    float clipBgWidth = 0.0f;
    bool isSliding = false;

    // ---- blocker, tutorial, map, popups
    engine::Layer* noTouchLayer = nullptr;  // child
    engine::RefPtr<engine::EventListenerTouchOneByOne> noTouchListener;
    bool isNoTouch = false;
    UI_Help* helpUI = nullptr;  // child, made on first need
    bool isHelpShown = false;
    UI_Map* map = nullptr;  // child
    engine::RefPtr<engine::Node> mailUI;
};
