#pragma once
// The world scene's host layer: it owns the world hub (tag 1), the door
// curtain of campaign battles (tag 10) and, while a battle runs, the battle
// screen (tag 2), and it keeps the stage the next battle is built on. The
// curtain reaches the hub and the battle only through it: it builds the
// target, adds it once it is ready and removes the old one by tag.
#include <functional>

#include "engine/Layer.h"
#include "engine/RefPtr.h"

namespace engine {
class FactoryAccess;
class Scene;
}
struct CK_INFO;
class ReadyLayer;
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
    static constexpr int kTargetWorld = 1;
    static constexpr int kTargetBattle = 2;

    // Builds a battle layer on the stage, the team pick first or not; null
    // when it cannot be built.
    using BattleFactory = std::function<ReadyLayer*(CK_INFO* stage, bool pickFirst)>;

    // A new scene (tag 1) holding a new host with its hub and curtain.
    static engine::Scene* createSceneWorld(int kind, int stage);
    static Scene_World* create();
    static Scene_World* getInstance();
    // The battles' factory (tests); an empty one restores UI_Copy::create.
    static void setBattleFactory(BattleFactory factory);
    ~Scene_World() override;
    const char* typeName() const override { return "Scene_World"; }

    void initSceneWorld();
    UI_Loading* getLoading() const { return loading; }

    // ---- what the curtain asks
    // Builds the target (1 a plain hub, 2 a battle on nextCK); false when
    // nothing was built.
    bool buildTarget(int target, bool pickFirst);
    // Adds the built target once it is ready; true when it is in place.
    bool addTargetWhenReady(int target);
    // Removes the child with the tag (with clean-up) and lets go of it.
    void removeLayerWithTag(int tag);

    int worldKind = 0;
    int stageId = 0;
    // Held from their building on: the curtain adds them once they are ready
    // (a layer not yet added must survive the frame's drain); let go at removal.
    engine::RefPtr<UI_World> ui_World;
    engine::RefPtr<ReadyLayer> copyLayer;
    UI_Loading* loading = nullptr;  // child
    CK_INFO* nextCK = nullptr;      // game data: the stage of the next battle

private:
    friend class engine::FactoryAccess;
    Scene_World() = default;

    void addLayer(ReadyLayer* layer, int z, int tag);
};
