#pragma once
// Where the game is: the running scene as JSON, for the host's report and
// the touch driver's report command.
//   {"type":"Scene","name":"","tag":2,"children":1,"top":"Scene_Logo","layers":["Scene_Logo"]}
// "layers" are the types of the scene's children in drawing order; "top" is
// the front-most one (null without children). null without a running scene.
#include <string>

namespace play {

class SceneReport {
public:
    static std::string runningSceneJson();
    // {"frames":N,"scene":...}
    static std::string framesAndSceneJson(long frames);
};

} // namespace play
