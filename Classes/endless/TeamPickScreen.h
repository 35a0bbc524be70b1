#pragma once
// What the team pick panel reads of the mode screen beyond the lobby
// frame's part: the names of the unit animations and sounds the screen has
// loaded for its fighters (name -> mark: 0 may be released before the next
// fight, 1 stays), and its hidden hero-in animation "Fight_N_In" (clip 0 a
// hero arrives, clip 1 one leaves). The lineup, the enemy side and the
// fight layer are the screen's battle field, which the mode's fighter
// class names (Fighter::currentField()); the mode screen implements this
// interface beside that field, and the panel finds it there.
#include <map>
#include <string>

#include "endless/LobbyScreen.h"

namespace engine {
class Armature;
}

class TeamPickScreen : public LobbyScreen {
public:
    virtual std::map<std::string, int>& armatureNames() = 0;
    virtual std::map<std::string, int>& soundNames() = 0;
    // Null when the screen has none.
    virtual engine::Armature* heroInArmature() const = 0;
};
