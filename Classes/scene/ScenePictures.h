#pragma once
// Pictures and buttons of the scene-flow screens. A frame that is not
// loaded gives an empty sprite and one log line, so a screen with a missing
// picture still builds. Buttons carry their picture's name as node name,
// which is how touch scripts find them.
#include <functional>
#include <string>

namespace engine {
class MenuItemSprite;
class Ref;
class Sprite;
}

namespace ScenePictures {

// The sprite of a frame name as the sheets list it ("logo_bg.png").
engine::Sprite* frame(const std::string& frameName);
// The sprite of a picture file under DUV_QOV_RPG/PNG/.
engine::Sprite* file(const std::string& fileName);
// A button of the frames name + ".png" and pressed + ".png", named name.
engine::MenuItemSprite* button(const std::string& name, const std::string& pressed,
                               std::function<void(engine::Ref*)> callback);

} // namespace ScenePictures
