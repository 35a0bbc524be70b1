#pragma once
// The partner hall (least form): its instance while it is the running
// screen, its hero list and the rating reward.
#include <vector>

#include "GameRecords.h"
#include "Layer.h"

namespace engine {
class Scene;
}

class Scene_HuoBan : public engine::Layer {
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

    std::vector<FIGHT_NPC_INFO>& getHeroList() { return heroList; }
    int getSelectedHero() const { return selectedHero; }

protected:
    std::vector<FIGHT_NPC_INFO> heroList;
    int selectedHero = -1;
};
