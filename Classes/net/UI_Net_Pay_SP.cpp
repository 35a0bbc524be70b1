/*
 * Builds notice plates, fetching their picture sheet on demand, and puts them in the waiting
 * state; nothing here advances the state or the hold time, which is left to the code that animates
 * the plate.
 */
#include "net/UI_Net_Pay_SP.h"

#include "engine/AutoreleasePool.h"
#include "log/PlatformLog.h"
#include "engine/SpriteFrameCache.h"
#include "tool/Tool.h"

#include <algorithm>

namespace {

// The sheet of the plates' pictures; no screen lists it, so the plates load
// it themselves, for the whole process.
void loadPlateSheet() {
    std::string sheet = "netPlist";
    Tool::initPlistCache(sheet, 1);
}

} // namespace

UI_Net_Pay_SP* UI_Net_Pay_SP::createNetPaySP(const std::string& frameName, float holdDuration) {
    engine::SpriteFrameCache* frames = engine::SpriteFrameCache::getInstance();
    // A first miss loads the sheet, so the second lookup decides; a frame still absent gives null,
    // which callers must check.
    if (!frames->getSpriteFrameByName(frameName)) loadPlateSheet();
    engine::SpriteFrame* frame = frames->getSpriteFrameByName(frameName);
    if (!frame) {
        PLOG_W("net", "notice plate frame %s is not loaded", frameName.c_str());
        return nullptr;
    }
    return engine::createWith<UI_Net_Pay_SP>([&](UI_Net_Pay_SP& plate) {
        if (!plate.init()) return false;
        plate.setAnchorPoint(engine::Vec2(0.5f, 0.5f));
        plate.setSpriteFrame(frame);
        plate.holdDuration = holdDuration;
        plate.initNetPaySP();
        return true;
    });
}

UI_Net_Pay_SP::~UI_Net_Pay_SP() = default;

void UI_Net_Pay_SP::initNetPaySP() {
    plateState = Waiting;
    holdElapsed = 0.0f;
}

void UI_Net_Pay_SP::updateOpa(engine::Node* node, int opacity) {
    if (!node) return;
    // Children get the same value, not a product of opacities: 300 becomes 255 on each node, -5
    // becomes 0.
    node->setOpacity(static_cast<uint8_t>(std::clamp(opacity, 0, 255)));
    for (engine::Node* child : node->getChildren()) updateOpa(child, opacity);
}
