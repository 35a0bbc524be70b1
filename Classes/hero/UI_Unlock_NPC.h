#pragma once
// The summon dialog: in random mode (hero id 0) the player summons a hero at
// random for premium currency, by tapping the summon circle and then with a
// summon-again button while another summon is possible; in reveal mode the
// caller has already given a hero and the dialog only presents it. The owner
// says what a summon does with two callbacks; the choice of the hero is
// getRandomUnlockNPC's.
#include <functional>
#include <string>
#include <vector>

#include "data/GameRecords.h"
#include "engine/Layer.h"
#include "engine/Rect.h"
#include "engine/RefPtr.h"
#include "engine/Size.h"
#include "scene/SceneIds.h"
#include "tool/UI_HelpTarget.h"

namespace engine {
class Armature;
class Event;
class EventListenerTouchOneByOne;
class Label;
class MenuItemSprite;
class Sprite;
class Touch;
enum class MovementEventType;
}

class UI_Help;

class UI_Unlock_NPC : public engine::Layer, public UI_HelpTarget {
public:
    static constexpr int kFigureTag = 100;
    static constexpr int kStarTag = 101;

    using SummonCallBack = std::function<int()>;
    using CanSummonCallBack = std::function<bool()>;
    using ClosedCallBack = std::function<void()>;

    // The hidden dialog, or null.
    static UI_Unlock_NPC* createUnlockNPC();
    ~UI_Unlock_NPC() override;
    const char* typeName() const override { return "UI_Unlock_NPC"; }

    // Set by the owner before it shows the dialog in random mode.
    void setSummonCallBack(SummonCallBack callBack) { summonCallBack = std::move(callBack); }
    void setCanSummonCallBack(CanSummonCallBack callBack) { canSummonCallBack = std::move(callBack); }
    // The screen the shop returns to from the shortage popup (the owner's).
    void setBackSceneId(int id) { backSceneId = id; }

    // 0 opens random mode; another id presents that hero.
    void showUnlockNPC(int heroId, ClosedCallBack closed);

    // The hero a summon gives from the owner's list: the first of heroes 4
    // and 6 not owned yet, else one of the two greatest summon weights among
    // the heroes not owned that are bought with coins or summoned. Null when
    // the premium currency is short of the price or no hero qualifies.
    // Nothing is charged here: the owner's summon callback charges and gives
    // the hero together.
    FIGHT_NPC_INFO* getRandomUnlockNPC(std::vector<FIGHT_NPC_INFO>& heroes);
    // Whether some hero of the list is not owned and is bought with coins
    // or summoned (an owner's summon check).
    static bool hasSummonable(const std::vector<FIGHT_NPC_INFO>& heroes);

    // ---- buttons, touches and the animation
    void touchRandomUnlockNPC(engine::Ref* sender);
    void removeThis(engine::Ref* sender);
    void touchFristRanUnlock();
    void unlockCheck(engine::Armature* armature, engine::MovementEventType event, const std::string& movement);
    void showNPC();
    void checkHelp();
    void updateHelpStateTouch(bool shown);
    virtual bool onTouchBegan(engine::Touch* touch, engine::Event* event);
    virtual void onTouchMoved(engine::Touch* touch, engine::Event* event);
    virtual void onTouchEnded(engine::Touch* touch, engine::Event* event);

    // The owner's frame loop writes the balance here.
    void setPremiumText(int amount);

    // ---- what the tutorial reads (trigger 13)
    bool helpSummonArea(engine::Rect* out) override;
    engine::Node* helpRandomSummonButton() override;
    engine::Node* helpBackButton() override;
    UI_Help* helpLayer() override { return tutorialLayer; }

    // ---- state for tests and the owner
    int getHeroId() const { return heroId; }
    bool isRandomMode() const { return randomMode; }
    bool isFirstSummonDone() const { return firstSummonDone; }
    bool getCanSummon() const { return canSummon; }
    engine::Armature* getSummonAnimation() const { return summonArm; }
    engine::MenuItemSprite* getCloseButton() const { return closeButton; }
    engine::MenuItemSprite* getAgainButton() const { return againButton; }
    engine::MenuItemSprite* getBackButton() const { return backButton; }
    engine::Label* getPriceText() const { return priceText; }
    engine::Label* getNoneText() const { return noneText; }
    engine::Label* getResultText() const { return resultText; }
    engine::Label* getPremiumLabel() const { return premiumLabel; }
    engine::Sprite* getPricePlate() const { return pricePlate; }
    const engine::Rect& getSummonRect() const { return summonRect; }

protected:
    friend class engine::FactoryAccess;
    UI_Unlock_NPC();
    bool initUnlockNPC();

private:
    void initResCache();
    void removeResCache();
    void buildLayout();
    // Plays the summoning movement; the reveal follows when it ends (at once
    // when it cannot end).
    void playSummoning();
    // After a summon callback gave nothing: the shortage popup when the
    // premium currency is short.
    void summonRefused();
    bool askCanSummon() const;
    void removeShownHero();

    std::vector<std::string> plists;
    std::vector<std::string> xmls;

    engine::Size winSize;
    UI_Help* tutorialLayer = nullptr;  // child
    int heroId = 0;
    bool firstSummonDone = false;
    bool randomMode = false;
    engine::Rect summonRect;
    engine::RefPtr<engine::EventListenerTouchOneByOne> touchListener;
    ClosedCallBack closedCallBack;
    SummonCallBack summonCallBack;
    CanSummonCallBack canSummonCallBack;
    std::vector<NPC_INFO> summonList;
    int backSceneId = SceneId::kPartnerHall;

    // Children.
    engine::Armature* summonArm = nullptr;
    engine::Label* priceText = nullptr;
    engine::Label* noneText = nullptr;
    engine::Label* premiumLabel = nullptr;
    engine::Label* resultText = nullptr;
    engine::Sprite* title = nullptr;
    engine::MenuItemSprite* againButton = nullptr;
    engine::MenuItemSprite* closeButton = nullptr;
    engine::MenuItemSprite* backButton = nullptr;
    engine::Sprite* pricePlate = nullptr;
    bool canSummon = false;
};
