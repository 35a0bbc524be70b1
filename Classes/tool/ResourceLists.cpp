/*
 * Loads and unloads the listed resources through the Tool caches. Mask 0 on release matches no
 * owner bit, so a name that another owner has recorded stays loaded.
 */
#include "tool/ResourceLists.h"

#include "tool/Tool.h"

void ResourceLists::load() {
    for (std::string& name : plists) Tool::initPlistCache(name, -1);
    // The load may replace a list entry by its localized name, which release() then uses.
    for (std::string& name : xmls) Tool::initXMLCache(name, -1);
    for (std::string& name : anXmls) Tool::initAnXMLCache(name);
    for (std::string& name : musicBGs) Tool::initMusicBGCache(name);
    for (std::string& name : musicEffs) Tool::initMusicEffCache(name, -1);
}

void ResourceLists::release() {
    for (std::string& name : plists) Tool::removePlistCache(name, 0);
    for (std::string& name : xmls) Tool::removeXMLCache(name, 0);
    for (std::string& name : anXmls) Tool::removeAnXMLCache(name);
    for (std::string& name : musicBGs) Tool::removeMusicBGCache(name);
    for (std::string& name : musicEffs) Tool::removeMusicEffCache(name, 0);
}
