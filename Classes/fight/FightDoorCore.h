#pragma once
// What every cave at the right end of a battle's lane does: enemies come out
// at its out point under its spawn arrow, it carries its seal on the
// screen's UI layer and the lock marker over its picture, and a fighter
// ordered onto it finds its attack points 6..10 there. Self is the concrete
// cave (the campaign's adds hit points and coins), Fighter the concrete
// fighter. Definitions in FightDoorCore.ipp.
#include <string>
#include <vector>

#include "engine/Colors.h"
#include "engine/Node.h"
#include "engine/Rect.h"
#include "engine/RefPtr.h"
#include "fight/FighterTypes.h"

namespace engine {
class Armature;
class Sprite;
}
class MakeNumArmature;

template <class Self, class Fighter>
class FightDoorCore : public engine::Node {
public:
    using Field = typename FighterTypes<Fighter>::Field;
    static constexpr int kBriefTag = 7;

    const char* typeName() const override { return "FightDoor"; }
    std::string describe() const override;

    void initDoor();
    void showTS();
    void hiddenTS();
    void showOnceTS();
    void showOnceTSCallBack();

    // Attack points 6..10.
    int getDefPointIdx(Fighter* fighter, int current) const;
    std::vector<int> getShortestFX(Fighter* fighter, const std::vector<int>& ids) const;
    engine::Vec2 getDefPoint(const engine::Rect& body, int id) const;

    // The battle screen that made it; its tear-down clears the link.
    void leaveField() { field_ = nullptr; }
    Field* fightField() const { return field_; }

    int doorIdx = 0;
    int mapId = 0;
    engine::Rect doorRect;
    engine::Vec2 outPoint;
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

protected:
    FightDoorCore() = default;
    // The node, its lane, its number, its touch rectangle and its out point,
    // then its pictures and animations.
    bool initDoorCore(int lane, int number, const engine::Rect& rect, const engine::Vec2& out);
    // Ends the tint of a hit on the picture.
    void removeColor(engine::Node* picture);

private:
    Field* field_ = nullptr;
};
