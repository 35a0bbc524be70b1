#pragma once
// The hero property page of the partner hall: one hero of the hall's list at
// a time, with its figure, name and star, the four property rows with their
// tier lights and level-up panels, the worn items, pet and fifth item, and
// for a hero not owned the offer of its unlock kind. The player levels
// properties tier by tier or all at once, unlocks heroes, flips to the next
// hero of the same owned state and opens the equipment, reroll and codex
// screens. Built once by the hall (hidden) and opened by updatePro.
#include <deque>
#include <string>

#include "engine/Colors.h"
#include "data/GameRecords.h"
#include "engine/Layer.h"
#include "engine/Rect.h"
#include "engine/RefPtr.h"
#include "engine/Size.h"
#include "hero/HuoBanProHost.h"
#include "tool/UI_HelpTarget.h"

namespace engine {
class Armature;
class Event;
class EventListenerTouchOneByOne;
class Label;
class LayerColor;
class MenuItemSprite;
class Ref;
class Sprite;
class SpriteBatchNode;
class Touch;
enum class MovementEventType;
}

class HuoBanHallHost;
class NetCallBack;
class NetPayload;
class UI_HuoBan_Goods;
class UI_HuoBan_XF;

class UI_HuoBan_Pro : public engine::Layer, public HuoBanProHost, public UI_HelpTarget {
public:
    // Results of lvlUpNPCInfoPro.
    enum LvlResult {
        LVL_SHORT_COINS = 0,
        LVL_SHORT_PREMIUM = 1,
        LVL_BOUGHT = -1,
        LVL_AT_MAX = -2,
        LVL_ASKED = -3,        // above the level cap: the confirmation is open
        LVL_NOT_FOR_SALE = -4, // no price row of coins or premium currency
        LVL_NOT_SAVED = -5,    // a write failed: nothing bought
    };
    static constexpr int kTopLevel = 5 * 10;  // five tiers of PRO_CBASE_LVL
    static constexpr int kIconTagBase = 800;  // worn weapon, armour, ring
    static constexpr int kStarTag = 970;
    static constexpr float kLightStep = 52.0f;
    static constexpr float kRowStep = 86.0f;

    // The hidden page; null when the layer cannot initialise. `hall` is the
    // page's parent and outlives it.
    static UI_HuoBan_Pro* createHuoBanPro(int levelCap, HuoBanHallHost* hall);
    ~UI_HuoBan_Pro() override;
    const char* typeName() const override { return "UI_HuoBan_Pro"; }

    // ---- what the hall and the pages inside call
    void updatePro(FIGHT_NPC_INFO* hero, USER_GOODS_INFO* item) override;
    void changeNPCContent() override;
    void checkHelp() override;
    void unlockNPCCallBackNoArmChange();
    void closeUI(engine::Ref* sender);
    // The hall's frame loop rolls the top bar's numbers.
    void rollLabels();
    // The top bar's numbers set at once.
    void tbData();

    // ---- showing
    void updateNPCProContent(int clear);
    void showNPC();
    void showProData();
    void tbBaseData();
    void updateBaseData();
    void addDataChange(const std::string& text, const engine::Color3B& colour);
    void changeDataCallBack(engine::Node* finished);
    void checkFX();

    // ---- levelling
    int lvlUpNPCInfoPro(int property, bool forced);
    int checkLvl(int property) const;
    void updateLvlState(int row, int from, int to, bool instant);
    void updateLvlUpContent(engine::Node* costPanel, NPC_LVL_UP_CONFIG* cost);
    void updateLvlTS(int row, int nextLevel);
    void showUPStr(int row);
    void hiddenUPStr(int row);
    void qupLvl(engine::Ref* sender);
    bool oneMaxUp(void* unused);
    void checkNPCMaxLvlMenu();
    void addTSLvlUPOutMsgBox(int levelCap, int property);
    bool submitQZLvlUP(void* property);

    // ---- buttons
    void editWQ(engine::Ref* sender);
    void editZB(engine::Ref* sender);
    void editJZ(engine::Ref* sender);
    void editBB(engine::Ref* sender);
    void editXF(engine::Ref* sender);
    void rwxx(engine::Ref* sender);
    void unlockNPC(engine::Ref* sender);
    // The presentation of hero `heroId`'s unlock is done.
    void unlockNPCCallBack(int heroId);
    void toNetHuoBanXFCallBack(const NetPayload& payload);

    virtual bool onTouchBegan(engine::Touch* touch, engine::Event* event);
    virtual void onTouchMoved(engine::Touch* touch, engine::Event* event);
    virtual void onTouchEnded(engine::Touch* touch, engine::Event* event);

    // ---- what the tutorial reads (trigger 3)
    FIGHT_NPC_INFO* helpShownHero() override { return shownHero; }
    bool helpSlotRect(int slot, engine::Rect* out) override;
    bool helpLevelRows(float* x, float* top, float* spacing) override;
    engine::Node* helpCloseButton() override;

    // ---- state for the hall and tests
    FIGHT_NPC_INFO* getShownHero() const { return shownHero; }
    int getLevelCap() const { return levelCap; }
    int getSelectedRow() const { return selectedRow; }
    bool getArrowsInUse() const { return arrowsInUse; }
    engine::Layer* getContentLayer() const { return contentLayer; }
    engine::Node* getTierLight(int row, int tier) const;
    engine::Node* getRowPanel(int row, int kind) const;  // 0 face, 1 cost, 2 maximum
    // The row's level-up hit box, in content-layer coordinates.
    engine::Rect getRowRect(int row) const;
    engine::Rect getSlotRect(int slot) const { return slot >= 0 && slot < 3 ? slotRects[slot] : engine::Rect(); }
    engine::Rect getArrowRect(bool forward) const { return forward ? nextRect : prevRect; }
    engine::Label* getValueLabel(int row) const { return valueLabels[row]; }
    engine::Label* getGainLabel(int row) const { return gainLabels[row]; }
    engine::Label* getLockText() const { return lockText; }
    engine::Label* getNameLabel() const { return nameLabel; }
    engine::Label* getCoinLabel() const { return coinLabel; }
    engine::Label* getPremiumLabel() const { return premiumLabel; }
    engine::MenuItemSprite* getUnlockButton() const { return unlockButton; }
    engine::MenuItemSprite* getMaxButton() const { return maxButton; }
    engine::MenuItemSprite* getSlotButton(int slot) const { return slot >= 0 && slot < 3 ? slotButtons[slot] : nullptr; }
    engine::MenuItemSprite* getCloseButton() const { return closeButton; }
    engine::MenuItemSprite* getCodexButton() const { return codexButton; }
    engine::Sprite* getArrow(bool forward) const { return forward ? nextArrow : prevArrow; }
    engine::Armature* getHeroFigure() const { return heroFigure; }
    engine::Armature* getPetFigure() const { return petFigure; }
    engine::Armature* getHappy() const { return happy; }
    bool hasCelebrationBlocker() const { return happyBlocker != nullptr; }
    const std::deque<engine::Label*>& getChangeQueue() const { return changeQueue; }
    UI_HuoBan_Goods* getGoodsPage() const { return goodsPage; }
    UI_HuoBan_XF* getXFPage() const { return xfPage; }

protected:
    friend class engine::FactoryAccess;
    UI_HuoBan_Pro() = default;
    bool initPro();

private:
    // Building.
    void buildBackground();
    void buildRows();
    void buildButtons();
    void buildBottomMenu();
    void buildTopBar();
    void buildArrows();
    engine::Armature* addHidingArmature(const std::string& name, const engine::Vec2& at, int z);
    // Showing.
    void showFigure();
    void showOwned();
    void showNotOwned();
    void showRows();
    void showWornIcons();
    void layBottomButtons(bool withMax);
    void updateFifthGlow();
    void clearHero();
    void playPet();
    void setFXAction(engine::Node* arrow, float delay);
    void fxActionCallBack(engine::Node* arrow);
    void closeUICallBack();
    void flip(bool forward);
    // The equipment slot page on slot 0 weapon, 1 armour, 2 ring or 3 pet.
    void editSlot(int slot);
    // Levelling.
    bool touchRow(const engine::Vec2& point);
    // The price of every tier left, each of coins or premium currency.
    bool allTiersForSale() const;
    // Charges `price` of `currency` and saves `next`'s levels in one
    // transaction; the shown hero takes the levels after the commit.
    bool saveLevels(const FIGHT_NPC_INFO& next, int currency, int price);
    void tierBought(int property, int level);
    void startCelebration();
    void happyCheck(engine::Armature* armature, engine::MovementEventType event, const std::string& movement);
    void endCelebration();
    void shortOf(int currency);

    HuoBanHallHost* hall = nullptr;  // the parent
    int levelCap = 0;
    FIGHT_NPC_INFO* shownHero = nullptr;
    // From closeUI to the next showing: the page takes no touch.
    bool isClosing = false;
    int selectedRow = -1;
    // The values shown last; gains are measured against them.
    int baseHp = 0, baseAp = 0, baseDef = 0, baseGs = 0;
    float baseTx = 0.0f;
    int shownCoins = 0, shownPremium = 0;
    int coinStep = 100, premiumStep = 40;
    std::deque<engine::Label*> changeQueue;  // children of the page
    bool arrowsInUse = false;
    engine::RefPtr<engine::EventListenerTouchOneByOne> touchListener;
    engine::RefPtr<engine::EventListenerTouchOneByOne> happyBlocker;
    NetCallBack* xfListener = nullptr;

    // Nodes (children of the page or of its layers).
    engine::Size winSize;
    engine::Layer* contentLayer = nullptr;
    engine::Layer* topLayer = nullptr;
    engine::Layer* bottomLayer = nullptr;
    engine::Sprite* background = nullptr;
    engine::Sprite* underPanel = nullptr;
    engine::SpriteBatchNode* batch = nullptr;
    engine::Armature* heroFigure = nullptr;
    engine::Armature* petFigure = nullptr;
    engine::Armature* changeArm = nullptr;    // "F_Ch_Arm"
    engine::Armature* levelUpArm = nullptr;   // "ShengJi"
    engine::Armature* nextTierArm = nullptr;  // "HB_U_TS"
    engine::Armature* happy = nullptr;
    engine::Armature* fifthGlow = nullptr;    // "HB_XF_DH"
    engine::Sprite* blink = nullptr;
    engine::Sprite* transformBadge = nullptr;
    engine::Sprite* lockPicture = nullptr;
    engine::Label* lockText = nullptr;
    engine::Label* nameLabel = nullptr;
    engine::Label* fifthLabel = nullptr;
    engine::Label* valueLabels[4] = {nullptr, nullptr, nullptr, nullptr};
    engine::Label* gainLabels[4] = {nullptr, nullptr, nullptr, nullptr};
    engine::Label* coinLabel = nullptr;
    engine::Label* premiumLabel = nullptr;
    engine::MenuItemSprite* closeButton = nullptr;
    engine::MenuItemSprite* unlockButton = nullptr;
    engine::MenuItemSprite* fifthButton = nullptr;
    engine::MenuItemSprite* codexButton = nullptr;
    engine::MenuItemSprite* petButton = nullptr;
    engine::MenuItemSprite* slotButtons[3] = {nullptr, nullptr, nullptr};
    engine::MenuItemSprite* maxButton = nullptr;
    engine::Sprite* prevArrow = nullptr;
    engine::Sprite* nextArrow = nullptr;
    UI_HuoBan_Goods* goodsPage = nullptr;
    UI_HuoBan_XF* xfPage = nullptr;

    // Geometry (content-layer coordinates).
    engine::Rect slotRects[3];
    engine::Rect prevRect, nextRect;
    float panelEdgeX = 0.0f;
    float firstLightX = 0.0f;
    float rowZeroY = 0.0f;
};
