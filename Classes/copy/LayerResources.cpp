/*
 * Loads a layer's sheets and animations and lets them go again, with loaded_ turning a repeated
 * load or release into a no-op. Named sprites are then made from the loaded frames, with an empty
 * sprite standing in for a missing one so that callers need no null check.
 */
#include "copy/LayerResources.h"

#include "log/PlatformLog.h"
#include "engine/Sprite.h"

#include "tool/Tool.h"

LayerResources::LayerResources(std::vector<std::string> plists, std::vector<std::string> xmls)
    : plists_(std::move(plists)), xmls_(std::move(xmls)) {
    // Done before any load, so that load and release work on the same names.
    Tool::setArrayLanguage(plists_.data(), static_cast<int>(plists_.size()));
    Tool::setArrayLanguage(xmls_.data(), static_cast<int>(xmls_.size()));
}

void LayerResources::load() {
    if (loaded_) return;
    loaded_ = true;
    for (std::string& name : plists_) Tool::initPlistCache(name, -1);
    for (std::string& name : xmls_) Tool::initXMLCache(name, -1);
}

void LayerResources::release() {
    if (!loaded_) return;
    loaded_ = false;
    for (std::string& name : plists_) Tool::removePlistCache(name, 0);
    for (std::string& name : xmls_) Tool::removeXMLCache(name, 0);
}

engine::Sprite* LayerResources::picture(const char* owner, const std::string& name) {
    engine::Sprite* s = Tool::getPNG(name);
    if (!s) {
        PLOG_W(owner, "picture %s is not loaded", name.c_str());
        s = engine::Sprite::create();
    }
    s->setName(name);
    return s;
}
