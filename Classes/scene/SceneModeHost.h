#pragma once
// What the PVP and the endless host layers share: before its screen is
// built the host releases the skeletal animations and sound effects that no
// screen keeps, then it adds the screen at z 0; its scene carries the mode's
// tag and the host is the mode's static instance while it lives. The
// screens belong to subsystems above the scene flow, which register their
// factories when they start.
#include "engine/Layer.h"

#include <functional>
#include <string>

namespace engine {
class Scene;
}

class SceneModeHost : public engine::Layer {
public:
    using ScreenFactory = std::function<engine::Layer*()>;
    // The modes that have a host. A new mode goes before Count; its host
    // passes its scene's tag and its name to this class.
    enum class Mode { PVP, Endless, Count };

    engine::Layer* getScreen() const { return screen_; }
    ~SceneModeHost() override;

protected:
    // name: the mode in the log ("the <name> screen could not be built").
    SceneModeHost(Mode mode, int sceneTag, const char* name) : mode_(mode), sceneTag_(sceneTag), name_(name) {}

    static void registerScreen(Mode mode, ScreenFactory factory);
    // The live host of the mode, or null.
    static SceneModeHost* instanceOf(Mode mode);
    // False (logged) when no screen could be built.
    bool initHost();
    // A new scene of the mode's tag holding the host once it built its
    // screen; null when the host or its screen could not be made.
    static engine::Scene* hostScene(SceneModeHost* host);

private:
    Mode mode_;
    int sceneTag_;
    const char* name_;
    engine::Layer* screen_ = nullptr;  // child
};
