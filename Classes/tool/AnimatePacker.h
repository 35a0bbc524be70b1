#pragma once
// Loads frame-by-frame animations described in small XML files into the
// sprite-frame and animation caches, remembers per file what it loaded so
// the file can be freed, and hands out actions by animation name.
#include <map>
#include <set>
#include <string>
#include <vector>

#include "tool/AnimateSaxDelegator.h"
#include "engine/Size.h"

namespace engine {
class Animate;
class FiniteTimeAction;
class Sequence;
}

class AnimatePacker {
public:
    // Loads a file once; the size of the first frame of its first
    // animation, (32, 32) when that frame does not exist.
    engine::Size loadAnimations(const char* path);
    void freeAnimations(const char* path);
    // A new animate action of the cached animation, or null.
    engine::Animate* getAnimate(const char* name, bool restore);
    // Flip x, flip y, animate of the named animation, or null.
    engine::Sequence* getSequence(const char* name);
    // The left-nested sequence of the actions; the single action for one,
    // null for none.
    static engine::FiniteTimeAction* createSequence(std::vector<engine::FiniteTimeAction*>& actions);
    // Two or more actions, up to the first null.
    static engine::FiniteTimeAction* createSequence(engine::FiniteTimeAction* first,
                                                    engine::FiniteTimeAction* second, ...);

    bool isLoaded(const std::string& path) const { return pathToNameMap.count(path) > 0; }
    // How many files were parsed (tests).
    int parseCount() const { return parses_; }

private:
    std::string fullPathOf(const char* path) const;

    std::map<std::string, AnimateXML> nameToAnimateMap;
    std::map<std::string, engine::Size> pathToSizeMap;
    std::map<std::string, std::vector<std::string>> pathToPlistsMap;
    std::map<std::string, std::set<std::string>> pathToNameMap;
    int parses_ = 0;
};
