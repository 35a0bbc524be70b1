/*
 * Describes the running scene as JSON through a streaming writer. writeScene adds exactly one
 * value, an object or null, to the writer it is given, so the same code serves alone and as the
 * "scene" member of the larger report. The scene is read afresh at each call.
 */
#include "SceneReport.h"

#include "engine/Director.h"
#include "engine/Scene.h"

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

namespace play {

namespace {

using Writer = rapidjson::Writer<rapidjson::StringBuffer>;

void writeScene(Writer& w) {
    engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    if (!scene) {
        // A value must be written even without a scene, or the "scene" key before it would stand
        // alone.
        w.Null();
        return;
    }
    w.StartObject();
    w.Key("type");
    w.String(scene->typeName());
    w.Key("name");
    w.String(scene->getName().c_str());
    w.Key("tag");
    w.Int(scene->getTag());
    w.Key("children");
    w.Uint64(scene->getChildrenCount());
    const auto& children = scene->getChildren();
    w.Key("top");
    if (children.empty())
        w.Null();
    else
        w.String(children.back()->typeName());
    w.Key("layers");
    w.StartArray();
    for (const engine::Node* child : children) w.String(child->typeName());
    w.EndArray();
    // What the top layer holds (a host scene's screen, curtain or battle).
    w.Key("topLayers");
    w.StartArray();
    // back() needs a child to exist; without one the array stays empty but present. For children A
    // and B, with C inside B, top is "B", layers is ["A","B"] and topLayers is ["C"].
    if (!children.empty())
        for (const engine::Node* child : children.back()->getChildren()) w.String(child->typeName());
    w.EndArray();
    w.EndObject();
}

} // namespace

std::string SceneReport::runningSceneJson() {
    rapidjson::StringBuffer buf;
    Writer w(buf);
    writeScene(w);
    return buf.GetString();
}

std::string SceneReport::framesAndSceneJson(long frames) {
    rapidjson::StringBuffer buf;
    Writer w(buf);
    w.StartObject();
    w.Key("frames");
    w.Int64(frames);
    w.Key("scene");
    writeScene(w);
    w.EndObject();
    return buf.GetString();
}

} // namespace play
