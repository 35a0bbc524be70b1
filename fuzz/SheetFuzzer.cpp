// A sprite sheet (a property-list descriptor) loaded into the sprite-frame
// cache from a file, its frames looked up, then unloaded.
#include "FuzzSupport.h"
#include "engine/FileUtils.h"
#include "engine/SpriteFrame.h"
#include "engine/SpriteFrameCache.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzzsupport::quietLog();
    engine::FileUtils::getInstance()->setSearchPaths({fuzzsupport::assetsDir()});
    engine::FileUtils::getInstance()->setWritablePath(fuzzsupport::scratchFolder() + "/");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string path = fuzzsupport::scratchFolder() + "/sheet.plist";
    fuzzsupport::putFile(path, std::string(reinterpret_cast<const char*>(data), size));
    engine::SpriteFrameCache* cache = engine::SpriteFrameCache::getInstance();
    if (cache->addSpriteFramesWithFile(path)) cache->getSpriteFrameByName("a.png");
    cache->removeSpriteFramesFromFile(path);
    cache->removeSpriteFrames();
    fuzzsupport::drainAutoreleased();
    return 0;
}
