#pragma once
// The layer that ends a PVP fight, on the result frame both modes share.
// A win pops the victory banner with the rank gain and the hero's victory
// animation and flies in three rewards (an item, stamina, premium currency
// or coins, better against a stronger opponent's slot and a higher level-cap
// tier); a loss shows the defeat banner and the strengthen (to the partner
// hall) and continue buttons. A tap leads back through the door curtain
// (mode 3) to a new lobby, after the frame's gift-pack rule.
//
// What a win gives (the fight counted and three rewards) is drawn when the
// fight ends and written when the server has its report (ModeOutcome);
// the result only shows the rewards it was given. A loss spends no fight.
#include <string>
#include <vector>

#include "endless/ModeResultFrame.h"
#include "pvp/PvpResultRules.h"

namespace engine {
class Armature;
class FactoryAccess;
class Label;
class MenuItemSprite;
class Ref;
}

class UI_PVP_Result : public ModeResultFrame {
public:
    static constexpr int kBurstZ = 3;
    static constexpr int kRewards = 3;
    static constexpr float kRewardStep = 0.4f;

    static UI_PVP_Result* createCopyResult();
    const char* typeName() const override { return "UI_PVP_Result"; }

    void initBG();
    // rankGain: the player's rank minus the opponent's at the challenge (a
    // negative gain shows 0); opponentIndex: the opponent's slot 0-2; given:
    // the rewards the win gave, flown in one after the other.
    void initResult(bool win, int rankGain, int opponentIndex, const std::vector<PvpResultRules::Reward>& given);
    void showBG(engine::Node* layer) override;
    void winRoleArmCheck(engine::Armature* armature, engine::MovementEventType event, const std::string& movement);
    void loseRoleArmCheck(engine::Armature* armature, engine::MovementEventType event, const std::string& movement);
    void boxPushGoods(float dt);
    // One reward amount of that kind (0 coins, 1 premium currency, 2
    // stamina) or, for kind 3, an item id (0 none), at the screen's tier
    // and the opponent's slot.
    int getBonus(int kind);
    void touchContinue_TS(float dt);
    void goHBScene(engine::Ref* button);
    void resertGame(engine::Ref* button);
    void leaveResult() override;
    void closeResult();

    // The rewards this win gave (empty after a loss).
    const std::vector<PvpResultRules::Reward>& grantedRewards() const { return rewards; }

    int pushedCount = 0;
    engine::Armature* heroArm = nullptr;       // child; null when "JieSuan_RenWu" is not loaded
    engine::Armature* winBanner = nullptr;     // child
    engine::Armature* loseBanner = nullptr;    // child
    engine::Label* rankGainLabel = nullptr;    // on winBanner
    int opponentIndex = 0;
    engine::MenuItemSprite* strengthenButton = nullptr;  // in the frame's menu
    engine::MenuItemSprite* continueButton = nullptr;    // in the frame's menu
    engine::Armature* strengthenArm = nullptr;           // on strengthenButton

private:
    friend class engine::FactoryAccess;
    UI_PVP_Result() = default;

    // The level-cap tier of the PVP screen (1 without one).
    static int tier();
    // The hero's first movement is over (or missing): the rewards follow.
    void heroCheered();
    void flyInReward(const PvpResultRules::Reward& reward);
    void resetButtons();

    std::vector<PvpResultRules::Reward> rewards;
};
