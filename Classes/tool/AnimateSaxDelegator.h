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

    // The longest delay a frame may have, in seconds: a longer one (or one
    // that is no number of seconds) would hold a sequence for good and is
    // taken as 0, like a text that is not a number.
    static constexpr double kMaxDelay = 3600.0;

    int state = None;
    std::vector<std::string> plists;
    std::vector<AnimateXML> animates;
    // What was refused, for the loader's log.
    std::vector<std::string> faults;
};
