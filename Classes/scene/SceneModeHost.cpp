/*
 * Builds a mode's screen through its registered factory and wraps the host in a tagged scene.
 * Factories and live hosts sit in two arrays indexed by Mode, so registerScreen must run before
 * hostScene for that mode. The factories outlast a reset, while the host pointers are cleared by
 * it.
 */
#include "scene/SceneModeHost.h"

#include "log/PlatformLog.h"
#include "engine/Scene.h"
#include "data/GameGlobal.h"
#include "tool/Tool.h"

#include <array>
#include <cstddef>
#include <map>

#include "globals/GlobalReset.h"

namespace {

constexpr size_t kModes = static_cast<size_t>(SceneModeHost::Mode::Count);

size_t indexOf(SceneModeHost::Mode mode) { return static_cast<size_t>(mode); }

// Indexed by the mode, as instances.
std::array<SceneModeHost::ScreenFactory, kModes>& screenFactories() {
    // Function-local, so the table exists for a registration during static initialisation,
    // whatever the order of the files.
    static std::array<SceneModeHost::ScreenFactory, kModes> factories;
    return factories;
}

std::array<SceneModeHost*, kModes> instances{};

ZAMO_RESET_KEEP(factories, "the modes register their screens when the game library loads");
ZAMO_RESET_WITH(instances, [] { instances.fill(nullptr); });

} // namespace

void SceneModeHost::registerScreen(Mode mode, ScreenFactory factory) {
    screenFactories()[indexOf(mode)] = std::move(factory);
}

SceneModeHost* SceneModeHost::instanceOf(Mode mode) { return instances[indexOf(mode)]; }

SceneModeHost::~SceneModeHost() {
    SceneModeHost*& slot = instances[indexOf(mode_)];
    // When a newer host of the same mode has taken the slot, the older one's destruction must not
    // clear it.
    if (slot == this) slot = nullptr;
}

bool SceneModeHost::initHost() {
    std::map<std::string, int> keepXml;
    std::map<std::string, int> keepSounds;
    Tool::removeMainCacheOfNoUse(mainXMLCache, mainMusicEffCache, keepXml, keepSounds, 0, 0);
    const ScreenFactory& factory = screenFactories()[indexOf(mode_)];
    screen_ = factory ? factory() : nullptr;
    if (!screen_) {
        PLOG_E("SceneModeHost", "the %s screen could not be built", name_);
        return false;
    }
    addChild(screen_, 0);
    return true;
}

engine::Scene* SceneModeHost::hostScene(SceneModeHost* host) {
    engine::Scene* scene = engine::Scene::create();
    if (!scene || !host || !host->initHost()) return nullptr;
    scene->addChild(host);
    scene->setTag(host->sceneTag_);
    // Recorded only after the screen was built, so instanceOf does not return a host whose
    // initHost failed.
    instances[indexOf(host->mode_)] = host;
    return scene;
}
