#pragma once
// The campaign battle's result layer: made hidden with the battle screen;
// the end of the battle shows it and hands it the outcome. initResult
// decides everything at once: the battle's coins and premium currency, the
// stamina a win spends, the stars, the enemy codex, achievement progress,
// the stage state and the next stage, one box reward per star and the
// formation, all saved in one user-database transaction before anything is
// shown (memory follows the commit; a failed save gives and takes nothing).
// The presentation then only shows what was granted, and the prompt to tap
// on always comes, also when a result animation is missing or loops.
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "engine/ArmatureAnimation.h"
#include "engine/LayerColor.h"
#include "engine/RefPtr.h"
#include "engine/Size.h"

namespace engine {
class Armature;
class Event;
class EventListenerTouchOneByOne;
class FactoryAccess;
class Label;
class MenuItemSprite;
class Ref;
class Sprite;
class Touch;
}
class UI_Copy;

class UI_Copy_Result : public engine::LayerColor {
public:
    // A box reward as rolled: 0 stamina, 1 premium currency, 2 an item, 3 coins.
    struct BoxReward {
        enum Kind { Stamina = 0, Premium = 1, Item = 2, Coins = 3 };
        int kind = Coins;
        int amount = 0;   // stamina, premium currency or coins (0 for an item)
        int goodsId = 0;  // an item's template
        int level = 0;    // an item's forge level
        bool operator==(const BoxReward& o) const {
            return kind == o.kind && amount == o.amount && goodsId == o.goodsId && level == o.level;
        }
    };

    // What the result saved, for reports and tests.
    struct Saved {
        bool written = false;  // the transaction committed
        int coins = 0;         // battle coins plus box coins
        int premium = 0;
        int staminaSpent = 0;
        int staminaGiven = 0;
        std::vector<std::pair<int, int>> items;  // (template id, level)
        std::string formation;
    };

    static constexpr int kOfferZ = 1000000;
    static constexpr float kBoxTick = 0.4f;
    static constexpr float kStarTick = 0.3f;

    static UI_Copy_Result* createCopyResult();
    ~UI_Copy_Result() override;
    const char* typeName() const override { return "UI_Copy_Result"; }
    std::string describe() const override;
    void onEnter() override;
    void onExit() override;

    // Called once, when the battle has ended (a second call is ignored).
    void initResult(bool win);
    // One box reward shown per call (scheduled every 0.4 s once the box is open).
    void boxPushGoods(float dt);

    bool onTouchBegan(engine::Touch* touch, engine::Event* event);
    void onTouchMoved(engine::Touch* touch, engine::Event* event);
    void onTouchEnded(engine::Touch* touch, engine::Event* event);
    void onTouchCancelled(engine::Touch* touch, engine::Event* event);
    // The heroes and retry buttons shown after a defeat.
    void goHBScene(engine::Ref* sender);
    void resertGame(engine::Ref* sender);

    // ---- presentation
    void initBG();
    void showBG(engine::Node* node);
    void winInDH(engine::Node* node);
    void addStar(float dt);
    void winRoleArmCheck(engine::Armature* arm, engine::MovementEventType event, const std::string& name);
    void boxArmCheck(engine::Armature* arm, engine::MovementEventType event, const std::string& name);
    void pushGoodsArmCheck(engine::Armature* arm, engine::MovementEventType event, const std::string& name);
    void winInDH_GuangZhuanDong(engine::Armature* arm, engine::MovementEventType event, const std::string& name);
    void boxPushGoodsCallBack(engine::Node* icon);
    void touchContinue_TS(float dt);

    // ---- state
    engine::Size winSize;
    bool isWin = false;
    bool hasResult = false;
    bool isLiBaoShow = false;
    engine::RefPtr<engine::EventListenerTouchOneByOne> touchListener;
    int starNum = 0;
    int addStarNum = 0;
    int boxGoodsNum = 0;
    bool isTouchContinue = false;
    std::map<int, int> getGoodsMap;
    // The box rewards granted, one per star in order (empty when the save failed).
    std::vector<BoxReward> boxRewards;
    Saved saved;
    // The milestone event is due: this result made the ninth stage record.
    bool milestoneDue = false;
    // The way out taken: 0 none yet, 1 the world hub, 2 the partner hall, 3 a replay.
    int leftBy = 0;

    // ---- display (children of the layer or of overBg)
    engine::Label* djjxLabel = nullptr;
    // Shown when the save failed: the result could not be saved.
    engine::Label* notSavedLabel = nullptr;
    engine::Armature* shengLiArm = nullptr;
    engine::Armature* guangArm = nullptr;
    engine::Armature* roleArm = nullptr;
    engine::Sprite* overBg = nullptr;
    engine::Sprite* xingBg[3] = {nullptr, nullptr, nullptr};
    engine::Armature* shiBaiBgArm = nullptr;
    engine::Armature* shiBaiArm = nullptr;
    engine::Armature* xingArm[3] = {nullptr, nullptr, nullptr};
    engine::Armature* boxArm = nullptr;
    engine::Armature* goodsXingArm = nullptr;
    engine::MenuItemSprite* hbItem = nullptr;
    engine::Armature* zengQiangArm = nullptr;
    engine::MenuItemSprite* resertItem = nullptr;

private:
    bool initCopyResult();
    UI_Copy* battle() const;
    void rollBoxRewards(const UI_Copy& screen);
    BoxReward rollBoxReward(const UI_Copy& screen);
    bool saveOutcome(const UI_Copy& screen);
    void showBox();
    void startBoxRewards();
    engine::Node* makeRewardIcon(const BoxReward& reward);
    void sendMilestone();
    bool offerPack();
    void leave();
    float promptDeadline() const;
    engine::Armature* addArmature(const std::string& name, engine::Node* parent, int z);

    bool saveFailed_ = false;
    bool boxOpened_ = false;
    bool boxFinished_ = false;
    int stageId_ = 0;
    int ckMaxStar_ = 0;

private:
    friend class engine::FactoryAccess;
    UI_Copy_Result() = default;
};
