#pragma once
// The enemy cave at the right end of a lane: enemies come out at its out
// point, heroes ordered onto it hit it from five attack points, it pays
// coins in tens as its HP falls, shows three crack stages and shatters at
// 0 HP.
#include <vector>

namespace engine {
class FactoryAccess;
}

#include "Colors.h"
#include "Node.h"
#include "Rect.h"
#include "RefPtr.h"

namespace engine {
class Armature;
class Sprite;
}
class CampaignField;
class FightNPC;
class MakeNumArmature;

class FightDoor : public engine::Node {
public:
    static constexpr int kBriefTag = 7;

    // Null when the node cannot be made. The caller adds it to the map layer.
    static FightDoor* createFightDoor(int lane, int mapId, const engine::Rect& rect, const engine::Vec2& outPoint,
                                      int hp, int money);
    ~FightDoor() override;
    const char* typeName() const override { return "FightDoor"; }
    std::string describe() const override;

    void initDoor();
    // One hit; false on the hit that breaks the cave.
    bool atkDoor(int damage);
    // Drops at most one pending coin.
    void checkDropMoney(float dt);
    void showTS();
    void hiddenTS();
    void showOnceTS();
    void showOnceTSCallBack();

    // Attack points 6..10.
    int getDefPointIdx(FightNPC* fighter, int current) const;
    std::vector<int> getShortestFX(FightNPC* fighter, const std::vector<int>& ids) const;
    engine::Vec2 getDefPoint(const engine::Rect& body, int id) const;

    // The battle screen that made it; its tear-down clears the link.
    void leaveField() { field_ = nullptr; }

    int doorIdx = 0;
    int mapId = 0;
    engine::Rect doorRect;
    engine::Vec2 outPoint;
    int hp = 0;
    int maxHP = 0;
    int dropMoney = 0;
    float dropPro = 1.0f;
    int dropMoneyNum = 0;
    int psIdx = -1;
    bool isAddColor = false;
    engine::Color3B atkColor = engine::Color3B(205, 225, 198);
    bool isShowTS = false;
    engine::Sprite* doorSprite = nullptr;    // child
    engine::Sprite* doorTSSprite = nullptr;  // child of doorSprite
    engine::Vec2 doorPos;
    MakeNumArmature* jtArmature = nullptr;   // child
    engine::Armature* psArmature = nullptr;  // child
    // On the battle screen's UI layer, not a child of the cave.
    engine::RefPtr<engine::Armature> fyArmature;

private:
    void removeColor(engine::Node* picture);
    CampaignField* field_ = nullptr;

private:
    friend class engine::FactoryAccess;
    FightDoor() = default;
};
