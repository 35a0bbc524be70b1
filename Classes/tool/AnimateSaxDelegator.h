#pragma once
// Reads a frame-animation file: the sheets it needs and its animations.
#include <string>
#include <vector>

#include "engine/SAXParser.h"

struct AnimateXML {
    std::string name;
    float delay = 0.0f;
    bool flipX = false;
    bool flipY = false;
    std::vector<std::string> spriteFrames;
};

class AnimateSaxDelegator : public engine::SAXDelegator {
public:
    enum State { None = 0, Plist, Animation, Name, Delay, FlipX, FlipY, SpriteFrame };

    void startElement(const std::string& name, const engine::SAXAttributes& attributes) override;
    void endElement(const std::string& name) override;
    void textHandler(const char* text, int length) override;

    int state = None;
    std::vector<std::string> plists;
    std::vector<AnimateXML> animates;
};
