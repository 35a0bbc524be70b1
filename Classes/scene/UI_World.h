#pragma once
// The world hub (least form): the layer the world scene hosts between
// battles. Built by the world scene and by the door curtain; ready as soon
// as it is built.
#include "Layer.h"

namespace engine {
class FactoryAccess;
}

class UI_World : public engine::Layer {
public:
    // Null when the layer cannot be initialised.
    static UI_World* createWorld(int kind, int stage);
    static UI_World* getInstance();
    ~UI_World() override;
    const char* typeName() const override { return "UI_World"; }
    std::string describe() const override;

    int worldKind = 0;
    int stageId = 0;
    bool isInitOver = false;

private:
    bool initWorld(int kind, int stage);

private:
    friend class engine::FactoryAccess;
    UI_World() = default;
};
