#pragma once
// The campaign's enemy cave: what every cave does (FightDoorCore), and its
// hit points: heroes ordered onto it in bonus time hit it from five attack
// points, it pays coins in tens as its HP falls, shows three crack stages
// and shatters at 0 HP.
#include "fight/FightNPCTypes.h"
#include "fight/FightDoorCore.h"

namespace engine {
class FactoryAccess;
}


class FightDoor : public FightDoorCore<FightDoor, FightNPC> {
public:
    // Null when the node cannot be made. The caller adds it to the map layer.
    static FightDoor* createFightDoor(int lane, int mapId, const engine::Rect& rect, const engine::Vec2& outPoint,
                                      int hp, int money);
    ~FightDoor() override;
    std::string describe() const override;

    // One hit; false on the hit that breaks the cave.
    bool atkDoor(int damage);
    // Drops at most one pending coin.
    void checkDropMoney(float dt);

    int hp = 0;
    int maxHP = 0;
    int dropMoney = 0;
    float dropPro = 1.0f;
    int dropMoneyNum = 0;

private:
    friend class engine::FactoryAccess;
    FightDoor() = default;
};

extern template class FightDoorCore<FightDoor, FightNPC>;
