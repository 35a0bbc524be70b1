#pragma once
// The partner hall (least form): its instance while it is the running
// screen, its hero list, the rating reward and its tutorial steps.
#include <vector>

#include "data/GameRecords.h"
#include "Layer.h"
#include "tool/UI_HelpTarget.h"

namespace engine {
class Scene;
}

class UI_Help;

class Scene_HuoBan : public engine::Layer, public UI_HelpTarget {
public:
    // A new scene holding a new hall, or null.
    static engine::Scene* scene();
    // The hall while it is the running screen, else null.
    static Scene_HuoBan* getInstance();

    ~Scene_HuoBan() override;
    bool init() override;
    const char* typeName() const override { return "Scene_HuoBan"; }
    void onEnter() override;
    void onExit() override;

    // Gives the rating-reward hero when the hall lists it and it is not owned.
    void insertIntoPJGChangE();

    // Shows the hall's due tutorial step (trigger 2).
    void checkHelp();
    // While a step is shown the hall's list does not scroll.
    void updateHelpStateTouch(bool shown);

    std::vector<FIGHT_NPC_INFO>& getHeroList() { return heroList; }
    int getSelectedHero() const { return selectedHero; }
    UI_Help* getTutorialLayer() const { return tutorialLayer; }
    bool isHelpShown() const { return helpShown; }

    // What the tutorial reads of the hall.
    std::vector<FIGHT_NPC_INFO>* helpHeroList() override { return &heroList; }
    UI_Help* helpLayer() override { return tutorialLayer; }

protected:
    std::vector<FIGHT_NPC_INFO> heroList;
    int selectedHero = -1;
    UI_Help* tutorialLayer = nullptr;
    bool helpShown = false;
};
