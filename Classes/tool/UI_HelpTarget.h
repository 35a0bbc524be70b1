#pragma once
// What a screen shows the guided tutorial: the nodes, lists and game state
// its step rules point at. A screen that runs tutorial steps implements the
// part for its own trigger; everything else keeps the empty defaults, which
// make the rules find no target.
#include <map>
#include <vector>

#include "data/GameRecords.h"
#include "engine/Rect.h"
#include "engine/Vec2.h"

namespace engine {
class Node;
class ScrollView;
}

class UI_TV;

class UI_HelpTarget {
public:
    // One unit of a battle field as the battle rules see it.
    struct Unit {
        int kind = 0;            // 1 hero, 3 captive, other values other units
        int typeId = 0;          // fighter type (`NPC_INFO` id)
        int rtype = -1;          // role of the type record
        engine::Vec2 position;   // on the battle layer
        float bodyHeight = 0.0f;
        bool active = false;     // on the field, not busy, not dead, not in a special skill
        bool ownedHero = false;  // a hero of the player brought to the battle
        FIGHT_NPC_INFO* info = nullptr;
    };
    // One hero button of the battle's bottom bar.
    struct SkillButton {
        bool hasUnit = false;
        bool canFireSkill = false;
        engine::Vec2 portrait;  // the portrait's point on the battle layer
    };
    // One enemy cave.
    struct Cave {
        int hp = 0;
        engine::Rect touchRect;
    };

    virtual ~UI_HelpTarget() = default;

    // ---- world hub (trigger 0)
    virtual engine::ScrollView* helpMapScrollView() { return nullptr; }
    // The map point of a stage icon; false when the map has none.
    virtual bool helpStagePoint(CK_INFO*, engine::Vec2*) { return false; }
    virtual bool helpAchNoticeOn() { return false; }
    virtual bool helpPartnerNoticeOn() { return false; }
    virtual engine::Node* helpMenuOpenButton() { return nullptr; }
    virtual engine::Node* helpAchMenuItem() { return nullptr; }
    virtual engine::Node* helpAchMenuClip() { return nullptr; }
    virtual engine::Node* helpHallEntrance() { return nullptr; }

    // ---- hero lists (the hub's and the hall's)
    virtual std::vector<FIGHT_NPC_INFO>* helpHeroList() { return nullptr; }

    // ---- achievements (trigger 1)
    virtual std::vector<USER_ACH_INFO*>* helpAchEntries() { return nullptr; }
    virtual UI_TV* helpAchList() { return nullptr; }

    // ---- close buttons (achievements, hall, hero pages)
    virtual engine::Node* helpCloseButton() { return nullptr; }

    // ---- partner hall (trigger 2)
    virtual engine::Node* helpRosterLayer() { return nullptr; }
    virtual engine::ScrollView* helpHallScrollView() { return nullptr; }
    virtual engine::Node* helpSummonGate() { return nullptr; }

    // ---- hero property page (trigger 3)
    virtual FIGHT_NPC_INFO* helpShownHero() { return nullptr; }
    // Slot rectangles: 0 weapon, 1 armour, 2 ring.
    virtual bool helpSlotRect(int, engine::Rect*) { return false; }
    // The level-up rows: x, top y and spacing; false when the page has none.
    virtual bool helpLevelRows(float*, float*, float*) { return false; }

    // ---- hero item page (trigger 4)
    virtual std::vector<USER_GOODS_INFO*>* helpItemEntries() { return nullptr; }
    virtual UI_TV* helpItemList() { return nullptr; }
    virtual USER_GOODS_INFO* helpSelectedItem() { return nullptr; }
    virtual engine::Node* helpEquipButton() { return nullptr; }

    // ---- summon screen (trigger 13)
    virtual bool helpSummonArea(engine::Rect*) { return false; }
    virtual engine::Node* helpRandomSummonButton() { return nullptr; }
    virtual engine::Node* helpBackButton() { return nullptr; }

    // ---- pre-battle pick (trigger 7)
    virtual std::vector<FIGHT_NPC_INFO>* helpPickList() { return nullptr; }
    virtual UI_TV* helpPickTV() { return nullptr; }
    virtual engine::Node* helpStartButton() { return nullptr; }

    // ---- battle (triggers 7 to 16)
    virtual std::vector<Unit> helpOwnUnits() { return {}; }
    virtual std::vector<Unit> helpEnemyUnits() { return {}; }
    virtual std::vector<SkillButton> helpSkillButtons() { return {}; }
    virtual std::map<int, Cave> helpCaves() { return {}; }
    virtual engine::Rect helpBattleRect() { return engine::Rect(); }
    virtual std::vector<engine::Vec2> helpGoodsPoints() { return {}; }
    // Owned heroes brought to the battle.
    virtual int helpOwnedHeroCount() { return 0; }
    // The battle's tutorial layer, for rules that end the step it shows.
    virtual class UI_Help* helpLayer() { return nullptr; }
};
