/*
 * Creates sprites and buttons for the scene screens by name, passing each sprite through orEmpty
 * so that callers can place it without a null check.
 */
#include "scene/ScenePictures.h"

#include "engine/MenuItemSprite.h"
#include "log/PlatformLog.h"
#include "engine/Sprite.h"

namespace {

const char* kTag = "ScenePictures";
const char* kPictureFolder = "DUV_QOV_RPG/PNG/";

engine::Sprite* orEmpty(engine::Sprite* sprite, const std::string& name) {
    if (sprite) return sprite;
    PLOG_W(kTag, "picture %s is not loaded; an empty one stands in", name.c_str());
    return engine::Sprite::create();
}

} // namespace

namespace ScenePictures {

// The name is looked up as given, with its extension; only button adds ".png" itself.
engine::Sprite* frame(const std::string& frameName) {
    return orEmpty(engine::Sprite::createWithSpriteFrameName(frameName), frameName);
}

engine::Sprite* file(const std::string& fileName) {
    return orEmpty(engine::Sprite::create(kPictureFolder + fileName), fileName);
}

engine::MenuItemSprite* button(const std::string& name, const std::string& pressed,
                               std::function<void(engine::Ref*)> callback) {
    engine::MenuItemSprite* item =
        engine::MenuItemSprite::create(frame(name + ".png"), frame(pressed + ".png"), std::move(callback));
    // The name is set without the extension: a button made from "ok" shows "ok.png" and is found
    // as "ok".
    if (item) item->setName(name);
    return item;
}

} // namespace ScenePictures
