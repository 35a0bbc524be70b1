#include "scene/SceneModeHost.h"

#include "PlatformLog.h"
#include "data/GameGlobal.h"
#include "tool/Tool.h"

#include <map>

bool SceneModeHost::initHost(const ScreenFactory& factory, const char* what) {
    std::map<std::string, int> keepXml;
    std::map<std::string, int> keepSounds;
    Tool::removeMainCacheOfNoUse(mainXMLCache, mainMusicEffCache, keepXml, keepSounds, 0, 0);
    screen_ = factory ? factory() : nullptr;
    if (!screen_) {
        PLOG_E("SceneModeHost", "the %s screen could not be built", what);
        return false;
    }
    addChild(screen_, 0);
    return true;
}
