#pragma once
// The world scene's host layer: it owns the world hub (tag 1), the door
// curtain of campaign battles (tag 10) and, while a battle runs, the battle
// screen (tag 2), and it keeps the stage the next battle is built on.
#include "Layer.h"
#include "RefPtr.h"

namespace engine {
class FactoryAccess;
}

namespace engine {
class Scene;
}
struct CK_INFO;
class UI_Copy;
class UI_Loading;
class UI_World;

class Scene_World : public engine::Layer {
public:
    static constexpr int kSceneTag = 1;
    static constexpr int kWorldTag = 1;
    static constexpr int kBattleTag = 2;
    static constexpr int kCurtainTag = 10;
    static constexpr int kWorldZ = 2;
    static constexpr int kBattleZ = 3;
    static constexpr int kCurtainZ = 10;

    // A new scene (tag 1) holding a new host with its hub and curtain.
    static engine::Scene* createSceneWorld(int kind, int stage);
    static Scene_World* create();
    static Scene_World* getInstance();
    ~Scene_World() override;
    const char* typeName() const override { return "Scene_World"; }

    void initSceneWorld();
    UI_Loading* getLoading() const { return loading; }

    // Puts a built layer in place; drops the one a transition removed.
    void addWorld(UI_World* world);
    void addBattle(UI_Copy* battle);
    void removeLayerWithTag(int tag);

    int worldKind = 0;
    int stageId = 0;
    // Held while built; the curtain adds them once they are ready.
    engine::RefPtr<UI_World> ui_World;
    engine::RefPtr<UI_Copy> copyLayer;
    UI_Loading* loading = nullptr;  // child
    CK_INFO* nextCK = nullptr;      // game data: the stage of the next battle

private:
    friend class engine::FactoryAccess;
    Scene_World() = default;
};
