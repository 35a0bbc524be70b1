// A frame-animation file loaded by AnimatePacker (its sheets, frames and
// delays), an action of each animation made, then the file freed. Every
// delay kept is a number of seconds a sequence can get through.
#include "FuzzSupport.h"
#include "engine/Animate.h"
#include "engine/FileUtils.h"
#include "tool/AnimatePacker.h"
#include "tool/AnimateSaxDelegator.h"
#include "engine/SAXParser.h"
#include "tool/Singleton.h"

#include <cmath>
#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzzsupport::quietLog();
    engine::FileUtils::getInstance()->setSearchPaths({fuzzsupport::assetsDir(), fuzzsupport::scratchFolder()});
    engine::FileUtils::getInstance()->setWritablePath(fuzzsupport::scratchFolder() + "/");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const std::string path = fuzzsupport::scratchFolder() + "/fuzz_act.xml";
    fuzzsupport::putFile(path, text);
    AnimatePacker* packer = Singleton<AnimatePacker>::getInstance();
    packer->loadAnimations(path.c_str());
    AnimateSaxDelegator delegator;
    engine::SAXParser parser;
    if (parser.init("UTF-8")) {
        parser.setDelegator(&delegator);
        parser.parseText(text.data(), text.size());
    }
    for (const AnimateXML& record : delegator.animates) {
        if (!(record.delay >= 0.0f && record.delay <= AnimateSaxDelegator::kMaxDelay)) std::abort();
        if (engine::Animate* animate = packer->getAnimate(record.name.c_str(), true)) animate->getDuration();
    }
    packer->freeAnimations(path.c_str());
    fuzzsupport::drainAutoreleased();
    return 0;
}
