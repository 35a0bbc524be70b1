#pragma once
// The battle's top bar: the pause button, the two pictures of the speed
// button, the stage type's icon (with the rescue percentage on rescue
// stages), the waves' progress bar with its marker and icons, and the coin
// panel with its rolling counter. It keeps the battle's totals of coins and
// premium currency and the count of rescued captives, which the result
// reads, and pauses the battle on "phone_Calling".
#include <map>

#include "engine/Layer.h"
#include "engine/Size.h"
#include "engine/Vec2.h"

namespace engine {
class EventListenerCustom;
class FactoryAccess;
class Label;
class Node;
class ProgressTimer;
class Ref;
class Sprite;
}

class UI_Copy_TopLayer : public engine::Layer {
public:
    static constexpr float kIconOffsetX = 19.0f;  // tsIconOffsetX

    // helpTotal below 1 counts as 1.
    static UI_Copy_TopLayer* createLayer(int helpTotal);
    ~UI_Copy_TopLayer() override;
    const char* typeName() const override { return "UI_Copy_TopLayer"; }
    std::string describe() const override;

    void updateMoney(int amount);
    void updateGold(int amount);
    // One captive reached safety (the position is not used).
    void addHelpNum(const engine::Vec2& position);
    // The pause button (and the background pause): the battle stops and the
    // pause panel opens.
    void touchPause(engine::Ref* sender);
    // The last running wave and its elapsed ms.
    void updateTsPosx(int wave, long& time);
    // A coin dropped: the panel comes down.
    void showMoney();
    // A coin reached the panel: it goes, the shown count rises.
    void updateShowMoney(engine::Node* coin, int amount);
    void updateMoneyThread(float dt);
    void closeMoney();
    // The immortal assist (no button of the bar calls it).
    void zhaohuanCallback(engine::Ref* sender);

    engine::Size winSize;
    int gType = 0;
    int helpNum = 0;
    int helpTotal = 1;
    int money = 0;
    int gold = 0;
    int moneyShowNum = 0;
    int moneyTargetNum = 0;
    int moneyStep = 1;
    bool isMoneyShow = false;
    int moneyShowTime = 0;
    int ckpNum = 0;
    std::map<int, int> tsTimeMap;
    bool isPauseNoAnim = false;
    engine::Sprite* typeIcon = nullptr;
    engine::Label* helpLabel = nullptr;
    engine::Sprite* tsFrame = nullptr;
    engine::ProgressTimer* tsBar = nullptr;
    engine::Sprite* tsHead = nullptr;
    engine::Sprite* moneyBg = nullptr;
    engine::Label* moneyLabel = nullptr;
    engine::Sprite* kjSprite = nullptr;
    engine::Sprite* kjTSprite = nullptr;
    engine::Node* pauseButton = nullptr;
    engine::EventListenerCustom* phoneListener = nullptr;

private:
    bool initLayer(int total);
    void layoutTypeIcon();
    void layoutProgress();
    void addWaveIcons(float barWidth, float barLeft);
    void layoutMoney();
    float barWidth() const;

private:
    friend class engine::FactoryAccess;
    UI_Copy_TopLayer() = default;
};
