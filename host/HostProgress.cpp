#include "HostProgress.h"

#include "engine/Director.h"
#include "log/PlatformLog.h"
#include "engine/Scene.h"

#include "data/GameReport.h"

namespace {

const char* kTag = "host";

// The type of the running scene's front-most screen (a child named
// Scene_...): the screen a person sees, without the toasts and popups the
// scene holds over it.
std::string frontScreen() {
    engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    if (!scene) return std::string();
    const auto& children = scene->getChildren();
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        const std::string type = (*it)->typeName();
        if (type.rfind("Scene_", 0) == 0) return type;
    }
    return std::string();
}

std::string counted(long n, const char* what) { return std::to_string(n) + " " + what + (n == 1 ? "" : "s"); }

} // namespace

void HostProgress::afterFrame(long frame) {
    const std::string screen = frontScreen();
    // The transition picture stands between two screens for a frame or two.
    if (!screen.empty() && screen != screen_ && screen != "Scene_Loading") {
        screen_ = screen;
        PLOG_I(kTag, "frame %ld: screen %s", frame, screen.c_str());
    }
    fights_.afterFrame(frame);
    const long battles = GameReport::battleCount();
    if (battles != battles_) {
        battles_ = battles;
        PLOG_I(kTag, "frame %ld: %s", frame, battleLine(battles).c_str());
    }
}

void HostProgress::atStop(long frame) { fights_.atStop(frame); }

std::string HostProgress::battleLine(long battle) {
    const GameReport::Battle* b = GameReport::lastBattle();
    if (!b) return std::string();
    std::string line = "battle " + std::to_string(battle) + ": " + (b->hard ? "hard stage " : "stage ") +
                       std::to_string(b->stage) + (b->win ? " won" : " lost");
    if (b->win) line += ", " + counted(b->stars, "star");
    line += ", " + std::to_string(b->coins) + " coins, " + std::to_string(b->premium) + " jade";
    if (!b->items.empty()) line += ", " + counted(static_cast<long>(b->items.size()), "item");
    return line + ", " + std::to_string(b->frames) + " frames";
}
