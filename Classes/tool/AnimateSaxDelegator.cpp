/*
 * A small state machine collects sheets and animation records from the parser's events. An opening
 * tag selects where the next text goes, and any closing tag clears that choice, so the white space
 * between elements is dropped. Fields are written to the newest record, which makes the order of
 * elements in the file matter.
 */
#include "tool/AnimateSaxDelegator.h"

#include <cstdlib>

void AnimateSaxDelegator::startElement(const std::string& name, const engine::SAXAttributes&) {
    if (name == "plist") {
        state = Plist;
    } else if (name == "animation") {
        state = Animation;
        animates.push_back(AnimateXML());
    } else if (name == "name") {
        state = Name;
    } else if (name == "delay") {
        state = Delay;
    } else if (name == "spriteFrame") {
        state = SpriteFrame;
    } else if (name == "flipX") {
        state = FlipX;
    } else if (name == "flipY") {
        state = FlipY;
    } else {
        state = None;
    }
}

void AnimateSaxDelegator::endElement(const std::string&) {
    state = None;
}

void AnimateSaxDelegator::textHandler(const char* text, int length) {
    if (state == None || state == Animation || !text || length <= 0) return;
    // The length bounds the copy, so the text need not end in a zero.
    std::string s(text, static_cast<size_t>(length));
    if (state == Plist) {
        plists.push_back(s);
        return;
    }
    // Animation fields before the first animation have no record: ignored.
    if (animates.empty()) return;
    AnimateXML& record = animates.back();
    switch (state) {
    case Name:
        record.name = s;
        break;
    case Delay: {
        const double delay = std::strtod(s.c_str(), nullptr);
        // Written so that NaN fails both comparisons and is refused too. For example, "7200" gives
        // 0 and a fault, while "abc" is read by strtod as 0 and passes without one.
        const bool inRange = delay >= 0.0 && delay <= kMaxDelay;
        record.delay = inRange ? static_cast<float>(delay) : 0.0f;
        if (!inRange) faults.push_back("delay '" + s + "' out of range, taken as 0");
        break;
    }
    case FlipX:
        // Only the exact text "true" sets the flag; "True" or "1" leaves it false.
        record.flipX = s == "true";
        break;
    case FlipY:
        record.flipY = s == "true";
        break;
    case SpriteFrame:
        record.spriteFrames.push_back(s);
        break;
    default:
        break;
    }
}
