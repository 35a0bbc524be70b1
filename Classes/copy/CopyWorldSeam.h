#pragma once
// How the campaign battle leaves: back to the world hub, or into a new
// battle on a stage with the team pick first or not. The world scene, which
// hosts the battle and its door curtain, installs the calls when it is
// built; without them (a battle on its own) leaving does nothing.
#include <functional>

struct CK_INFO;
namespace engine {
class Node;
}

class CopyWorldSeam {
public:
    struct Calls {
        // Closes the curtain and builds the target (1 world hub, 2 battle)
        // in place of the host's child with tag oldTag.
        std::function<void(int target, int oldTag, bool pickFirst)> loading;
        // The stage the host builds its next battle on.
        std::function<void(CK_INFO* stage)> setNextStage;
        // Replaces the running scene by the partner hall.
        std::function<void()> openPartnerHall;
    };

    static constexpr int kNoticeZ = 1000000;

    CopyWorldSeam() = delete;

    static void install(Calls calls);
    static void uninstall();
    static bool installed();

    static void leaveToWorld();
    static void replayStage(CK_INFO* stage, bool pickFirst);
    static void openPartnerHall();
    // A replay needs the stamina a stage entry needs on the map: true when
    // there is enough, else a notice opens on `parent` (at the top).
    static bool checkReplayStamina(engine::Node* parent);
};
