#pragma once
// The resources a screen loads for itself (owner -1) and releases when it
// goes: sprite sheets, skeletal animations, frame animations, background
// music and sound effects, each list in that order both ways.
#include <string>
#include <vector>

class ResourceLists {
public:
    void load();
    void release();

    std::vector<std::string> plists;
    std::vector<std::string> xmls;
    std::vector<std::string> anXmls;
    std::vector<std::string> musicBGs;
    std::vector<std::string> musicEffs;
};
