#pragma once
// The forge's experience bar: the forge experience of the item being
// improved toward its next level, a preview of what the selected materials
// would make of it (a fill running through every level crossed), the
// forging effect, the master forging's fill to the next level, and the
// useful part of the selected experience that sets the normal price. It
// reports to the forge through ForgeHost.
#include <string>

#include "engine/Layer.h"
#include "engine/Vec2.h"

struct USER_GOODS_INFO;
class ForgeHost;
namespace engine {
class Armature;
class Label;
class ProgressTimer;
class Sprite;
enum class MovementEventType;
}

class UI_DZ_EXP : public engine::Layer {
public:
    static constexpr int kMaxLevel = 5;
    // The master fill waits this long after a level-up below the maximum.
    static constexpr int kDSWaitMs = 800;

    // A hidden bar centred on position; null when it cannot be made.
    static UI_DZ_EXP* createDZEXP(const engine::Vec2& position, ForgeHost* host);
    const char* typeName() const override { return "UI_DZ_EXP"; }

    // The item's own state; any preview is dropped.
    void showExp(USER_GOODS_INFO* item);
    // Adds (negative: removes) a material's experience to the preview.
    void addTmpExpNum(int amount);
    // The part of the selected experience the item can still absorb before
    // its last level, at least 1 (0 with nothing selected).
    int getUserChoGoodsYXExp() const;
    static int usefulExp(int quality, int level, int exp, int added);

    void tbTmpExp(float dt);
    void tbDSExp(float dt);
    // Starts the master fill (the forge calls it when its blacksmith is done).
    void startDSExp();
    // The forging effect shows and plays a movement; a movement that cannot
    // end is taken as ended at once.
    void playEffect(const std::string& movement);
    void expArmCheck(engine::Armature* armature, engine::MovementEventType event, const std::string& movement);
    void initExpCountFont(int level, int exp, int need);

    // ---- what the forge writes and reads when a forging starts
    int getAddExp() const { return addExp; }
    void setAddExp(int value) { addExp = value; }
    int getTmpExp() const { return tmpExp; }
    int getTmpLvl() const { return tmpLvl; }
    void setTmp(int exp, int level) {
        tmpExp = exp;
        tmpLvl = level;
    }
    int getShowExp() const { return showExpValue; }
    int getShowLvl() const { return showLvl; }
    void setShown(int exp, int level) {
        showExpValue = exp;
        showLvl = level;
    }
    void setDSWait(int ms) { dsWait = ms; }
    int getDSWait() const { return dsWait; }
    int getStep() const { return step; }

    // ---- state for tests
    USER_GOODS_INFO* getItem() const { return item; }
    engine::ProgressTimer* getItemBar() const { return itemBar; }
    engine::ProgressTimer* getTmpBar() const { return tmpBar; }
    engine::Label* getCountLabel() const { return countLabel; }
    engine::Sprite* getMaxPicture() const { return maxPicture; }
    engine::Armature* getEffect() const { return effect; }
    bool isPreviewing() const;
    bool isFilling() const;

protected:
    friend class engine::FactoryAccess;
    UI_DZ_EXP() = default;
    bool initDZExp();

private:
    int quality() const;
    int need(int level) const;
    void floatAmount(int amount);
    void setBars(float itemPercent, float tmpPercent);
    // Moves the shown experience one step toward the preview experience in
    // the last level; true when it got there.
    bool stepTowardTarget();
    // One frame of a fill rising through the shown level: the percent to
    // show; crossed when the level was completed.
    float fillUpStep(bool& crossed);
    // One frame at the target level: the percent to show; true when done.
    bool lastLevelStep(float& percent);

    ForgeHost* host = nullptr;
    engine::Size winSize;
    engine::Vec2 position;
    // Children.
    engine::ProgressTimer* itemBar = nullptr;
    engine::ProgressTimer* tmpBar = nullptr;
    engine::Label* countLabel = nullptr;
    engine::Sprite* maxPicture = nullptr;
    engine::Armature* effect = nullptr;

    int addExp = 0;
    USER_GOODS_INFO* item = nullptr;  // into userGoodsList, not owned
    int tmpExp = 0;
    int tmpLvl = 0;
    int showExpValue = 0;
    int showLvl = 0;
    int step = 1;
    int dsWait = kDSWaitMs;
};
