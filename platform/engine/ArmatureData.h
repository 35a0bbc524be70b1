#pragma once
// The data of one skeletal animation: its box, its bones with their
// displays (sprite-frame names) and its movements (name, seconds, loop).
// Read from the XML or the JSON form described in assets/README.md.
#include <string>
#include <vector>

namespace engine {

struct BoneData {
    std::string name;
    std::string parent;  // empty for a bone of the skeleton itself
    float x = 0.0f;
    float y = 0.0f;
    int z = 0;
    std::vector<std::string> displays;  // sprite-frame names
};

struct MovementData {
    std::string name;
    float duration = 0.0f;  // seconds at speed 1
    bool loop = false;
};

class ArmatureData {
public:
    std::string name;
    float width = 0.0f;
    float height = 0.0f;
    float originX = 0.0f;  // the node's position point inside the box
    float originY = 0.0f;
    std::vector<BoneData> bones;          // parents before children
    std::vector<MovementData> movements;  // in data order
    std::vector<std::string> sheets;      // sheets the JSON form names (relative to it)

    const MovementData* findMovement(const std::string& movement) const;
    int movementIndex(const std::string& movement) const;  // -1 when missing

    // Parse one form; false with a reason for malformed input.
    static bool parseXml(const std::string& text, ArmatureData& out, std::string& error);
    static bool parseJson(const std::string& text, ArmatureData& out, std::string& error);
    // Checks names, numbers and bone parents; bones nest at most
    // kMaxBoneDepth deep (the node tree's callbacks walk it recursively).
    bool validate(std::string& error);
    static constexpr int kMaxBoneDepth = 128;
};

} // namespace engine
