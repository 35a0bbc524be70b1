#pragma once
// The endless result on the result frame of both modes. After the frame's
// dim: a victory banner and title, or the defeat animations; a data panel
// with the fight's score, its rating bonus, the run's score rolling from its
// old to its new value and then the endless rank rolling to the current one.
// A win shows the one reward it gave (coins, premium currency or an item, by
// the fights won and the level-cap tier: drawn at the fight's end and given
// with its result, ModeOutcome) and slides in the buttons back to the ready
// screen and on to the run's next fight; a loss blinks the tap hint, and the
// tap leads back (offering a gift pack after more than two counted losses,
// the loss counted with its result). Both roads go through the endless
// screen's curtain.
#include <string>

#include "endless/EndlessResultRules.h"
#include "endless/ModeResultFrame.h"

namespace engine {
class FactoryAccess;
class Label;
class MenuItemSprite;
class Node;
class Ref;
class Sprite;
}

class UI_WJ_Result : public ModeResultFrame {
public:
    static constexpr float kButtonsIn = 0.2f;
    static constexpr float kPanelDelay = 0.4f;
    static constexpr float kPanelIn = 0.3f;
    static constexpr float kWaitAfterPanel = 0.5f;
    static constexpr float kRollInterval = 0.025f;
    static constexpr float kWaitAfterReward = 1.5f;

    // Hidden and empty until initResult; null when it cannot be made.
    static UI_WJ_Result* createCopyResult();
    ~UI_WJ_Result() override;
    const char* typeName() const override { return "UI_WJ_Result"; }

    // The fight's outcome, rating (0 best .. 4) and the reward it gave.
    void initResult(bool win, int rating, const EndlessResultRules::Reward& given);
    void showBG(engine::Node* layer) override;
    void winInDH(engine::Node* panel);
    void winInDH_GuangZhuanDong(engine::Armature* armature, engine::MovementEventType event, const std::string& name);
    // One step of the rolling figures.
    void dataThread(float dt);
    // The win's reward flown in.
    void boxPushGoods(float dt);
    void touchContinue_TS(float dt);
    void backToWJ(engine::Ref* sender);
    void nextToWJ(engine::Ref* sender);
    void leaveResult() override;
    // Back to hidden and empty while the curtain covers the screen.
    void closeResult();

    int shownScore = 0;
    int shownRank = 0;
    int rollStep = 1;
    // Places the rank moves per step (0 until its roll begins).
    int rankStep = 0;
    // The rank moves one place per step, but over a longer way it arrives
    // in this many steps (a served rank far out would roll for ever).
    static constexpr int kRankRollSteps = 200;
    engine::Sprite* title = nullptr;            // child
    engine::Armature* winBanner = nullptr;      // child
    engine::Armature* loseFront = nullptr;      // child
    engine::Armature* loseBack = nullptr;       // child
    engine::Label* fightScoreLabel = nullptr;   // on dataPanel
    engine::Label* runScoreLabel = nullptr;     // on dataPanel
    engine::Label* rankLabel = nullptr;         // on dataPanel
    engine::Label* ratingLabel = nullptr;       // on dataPanel
    engine::Sprite* dataPanel = nullptr;        // child
    engine::MenuItemSprite* backButton = nullptr;  // in the frame's menu
    engine::MenuItemSprite* nextButton = nullptr;  // in the frame's menu
    int rating = 0;
    // The reward the shown win gave (kind, amount or item id).
    EndlessResultRules::Reward lastReward;

private:
    friend class engine::FactoryAccess;
    UI_WJ_Result() = default;

    bool initBG();
    void initDataPanel();
    void placeButtonsOut();
    void placePanelOut();
    engine::Sprite* rewardIcon(const EndlessResultRules::Reward& reward);
    // Through the curtain in that mode (2 ready screen, 3 next fight).
    void leaveBy(int mode);
};
