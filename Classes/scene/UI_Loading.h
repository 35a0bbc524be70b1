#pragma once
// The door curtain between the world hub and a campaign battle: two doors
// slide in from the edges, a dust cloud plays over the closed doors, the
// layer underneath is removed and the new one built, and the doors slide
// open again on it. A child of the world scene's host (tag 10), hidden while
// idle; it swallows every touch while a transition runs, and a call while one
// runs is ignored. It reaches the hub and the battle only through the host.
#include <string>

namespace engine {
class FactoryAccess;
}

#include "engine/ArmatureAnimation.h"
#include "scene/CurtainDoors.h"

namespace engine {
class Armature;
class EventListenerTouchOneByOne;
}
class Scene_World;

class UI_Loading : public CurtainDoors {
public:
    static UI_Loading* create();
    ~UI_Loading() override;
    const char* typeName() const override { return "UI_Loading"; }
    std::string describe() const override;
    bool init() override;

    // target 1 the world hub, 2 a campaign battle of the host's next stage;
    // oldTag the host's child removed once the doors are closed (1 hub, 2
    // battle); pickFirst opens the battle on its team pick.
    void loading(int target, int oldTag, bool pickFirst);

    void close(float dt);
    void armatureCheck(engine::Armature* armature, engine::MovementEventType event, const std::string& name);
    void checkLoading(float dt);
    void toOpen(float dt);
    void open(float dt);

    bool isShowCho = false;
    int target = 0;
    int removeTag = 0;
    bool isTargetBuilt = false;
    engine::Armature* dust = nullptr;       // child
    engine::EventListenerTouchOneByOne* touchListener = nullptr;

private:
    Scene_World* host() const;
    void afterDust();
    bool buildTarget(Scene_World* world);
    void startOpening();
    void removeTouchListener();

    std::string sheetName_ = "loadPlist";
    std::string dustName_ = "HuiChen";

private:
    friend class engine::FactoryAccess;
    UI_Loading();
};
