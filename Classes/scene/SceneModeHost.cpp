#include "scene/SceneModeHost.h"

#include "log/PlatformLog.h"
#include "engine/Scene.h"
#include "data/GameGlobal.h"
#include "tool/Tool.h"

#include <map>

#include "globals/GlobalReset.h"

namespace {

constexpr int kModes = 2;
// Scene tags of the modes.
constexpr int kTags[kModes] = {4, 5};
const char* const kNames[kModes] = {"PVP", "endless"};

int indexOf(SceneModeHost::Mode mode) { return mode == SceneModeHost::Mode::PVP ? 0 : 1; }

SceneModeHost::ScreenFactory (&screenFactories())[kModes] {
    static SceneModeHost::ScreenFactory factories[kModes];
    return factories;
}

SceneModeHost* instances[kModes] = {nullptr, nullptr};

ZAMO_RESET_KEEP(factories, "the modes register their screens when the game library loads");
ZAMO_RESET_WITH(instances, [] { instances[0] = instances[1] = nullptr; });

} // namespace

void SceneModeHost::registerScreen(Mode mode, ScreenFactory factory) {
    screenFactories()[indexOf(mode)] = std::move(factory);
}

SceneModeHost* SceneModeHost::instanceOf(Mode mode) { return instances[indexOf(mode)]; }

SceneModeHost::~SceneModeHost() {
    SceneModeHost*& slot = instances[indexOf(mode_)];
    if (slot == this) slot = nullptr;
}

bool SceneModeHost::initHost() {
    std::map<std::string, int> keepXml;
    std::map<std::string, int> keepSounds;
    Tool::removeMainCacheOfNoUse(mainXMLCache, mainMusicEffCache, keepXml, keepSounds, 0, 0);
    const ScreenFactory& factory = screenFactories()[indexOf(mode_)];
    screen_ = factory ? factory() : nullptr;
    if (!screen_) {
        PLOG_E("SceneModeHost", "the %s screen could not be built", kNames[indexOf(mode_)]);
        return false;
    }
    addChild(screen_, 0);
    return true;
}

engine::Scene* SceneModeHost::hostScene(SceneModeHost* host) {
    engine::Scene* scene = engine::Scene::create();
    if (!scene || !host || !host->initHost()) return nullptr;
    scene->addChild(host);
    const int index = indexOf(host->mode_);
    scene->setTag(kTags[index]);
    instances[index] = host;
    return scene;
}
