#pragma once
// The sprite sheets and skeletal animations a companion layer of the battle
// screen loads for itself (owner -1) and releases when it leaves the scene
// and again when it goes (each only once), and the pictures it makes of them.
#include <string>
#include <vector>

namespace engine {
class Sprite;
}

class LayerResources {
public:
    // Names as given; they are passed through the language rule here.
    LayerResources(std::vector<std::string> plists, std::vector<std::string> xmls);
    void load();
    void release();
    const std::string& xml(size_t i) const { return xmls_[i]; }

    // A picture of a loaded frame named without ".png", its node named the
    // same; an empty sprite of that name (and one log line) when missing.
    static engine::Sprite* picture(const char* owner, const std::string& name);

private:
    std::vector<std::string> plists_;
    std::vector<std::string> xmls_;
    bool loaded_ = false;
};
