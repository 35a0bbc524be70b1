#pragma once
// The network suite's set-up (a running scene, the packaged databases, the
// local game server answering with its plausible replies) with the unit
// tables, the sheets and the message boxes' animation that the mode screens
// load, the sound switched on so that sounds are recorded, and helpers to
// run frames and tap nodes.
#include "NetFixture.h"

#include <string>
#include <vector>

#include "engine/AudioEngine.h"
#include "log/PlatformLog.h"
#include "PlausibleReplies.h"
#include "PlayDriver.h"

namespace modetest {

using nettest::kFrame;

class ModeFixture : public nettest::NetFixture {
protected:
    void SetUp() override {
        NetFixture::SetUp();
        ASSERT_TRUE(gameserver::PlausibleReplies::install(*server_, gameserver::PlausibleReplies::defaultFolder()));
        loadHeroTables();
        for (std::string sheet : {"aPlist", "sthPlist", "gPlist", "wjPlist", "pvpPlist"}) Tool::initPlistCache(sheet, 1);
        for (std::string armature : {"HeShang"}) Tool::initXMLCache(armature, 1);  // the message boxes' monk
        Tool::stopBackGroundMusic();
        engine::AudioEngine::getInstance()->reset();
        userSetting.op_s = 1;
    }

    // The effects played since the last call, by name.
    static std::vector<std::string> takeSounds() {
        std::vector<std::string> out;
        for (const auto& r : engine::AudioEngine::getInstance()->records()) {
            if (r.call != "playEffect") continue;
            const size_t slash = r.path.rfind('/');
            const size_t dot = r.path.rfind('.');
            out.push_back(r.path.substr(slash + 1, dot - slash - 1));
        }
        engine::AudioEngine::getInstance()->clearRecords();
        return out;
    }

    // Frames of game time.
    static void seconds(float s) {
        for (float t = 0.0f; t < s; t += kFrame) step();
    }

    // A finger's tap at a point in design coordinates; true when a listener took it.
    static bool tapAt(const engine::Vec2& point) {
        testsupport::PlayDriver finger;
        return finger.tap(testsupport::Where(point)) && finger.lastPressClaimed();
    }

    // A tap on the centre of a node as it stands on screen.
    static bool tap(const engine::Node* node) {
        if (!node) return false;
        const engine::Size size = node->getContentSize();
        return tapAt(node->convertToWorldSpace(engine::Vec2(size.width / 2, size.height / 2)));
    }

    // Log lines of a resource the code asked for and the package lacks.
    static std::string missingResources(const platform::LogCapture& log) {
        std::string out;
        for (const platform::LogLine& line : log.lines()) {
            if (line.level < platform::LogLevel::Warn) continue;
            for (const char* part : {"not found", "picture missing", "cannot read", "is not loaded", "no movement",
                                     "no animation"})
                if (line.text.find(part) != std::string::npos) out += line.tag + ": " + line.text + "\n";
        }
        return out;
    }
};

} // namespace modetest
