/*
 * Each XML file is parsed into an AnimateSaxDelegator, its sheets go into the sprite-frame cache,
 * and its animations are then built from frames looked up by name. Three maps keyed by the path
 * text exactly as passed record what a load added, so freeing must use the same spelling. A fourth
 * map, keyed by animation name across files, keeps the flip flags that getSequence puts before the
 * frames. Actions are made from the animation cache, so a name that is not in it gives null.
 */
#include "tool/AnimatePacker.h"

#include <cstdarg>

#include "engine/ActionInstant.h"
#include "engine/Animate.h"
#include "engine/Animation.h"
#include "engine/AnimationCache.h"
#include "engine/FileUtils.h"
#include "log/PlatformLog.h"
#include "engine/SAXParser.h"
#include "engine/Sequence.h"
#include "engine/SpriteFrame.h"
#include "engine/SpriteFrameCache.h"

// A path that does not resolve is kept as given, and null counts as an empty path.
std::string AnimatePacker::fullPathOf(const char* path) const {
    std::string full = engine::FileUtils::getInstance()->fullPathForFilename(path ? path : "");
    return full.empty() ? std::string(path ? path : "") : full;
}

engine::Size AnimatePacker::loadAnimations(const char* path) {
    const std::string key = path ? path : "";
    // The entry in pathToNameMap is the mark of a loaded file, even when its name set is empty. A
    // file that gave nothing is therefore not parsed again until freeAnimations drops the entry.
    if (pathToNameMap.count(key)) {
        auto it = pathToSizeMap.find(key);
        return it == pathToSizeMap.end() ? engine::Size() : it->second;
    }
    engine::Size size(32, 32);
    const std::string fullPath = fullPathOf(path);
    engine::SAXParser parser;
    AnimateSaxDelegator delegator;
    // Nothing has been recorded yet at this point, so a later call tries the file again.
    if (!parser.init("UTF-8")) return size;
    parser.setDelegator(&delegator);
    ++parses_;
    parser.parse(fullPath);  // a missing or broken file keeps what was read
    for (const std::string& fault : delegator.faults) PLOG_W("AnimatePacker", "%s: %s", fullPath.c_str(), fault.c_str());

    engine::FileUtils* files = engine::FileUtils::getInstance();
    engine::SpriteFrameCache* frames = engine::SpriteFrameCache::getInstance();
    // The sheets must be in the cache before the loop over the animations, which finds frames only
    // by name. Sheet names are resolved relative to the XML file.
    for (const std::string& sheet : delegator.plists) {
        // A sheet named outside the asset roots is refused.
        const std::string sheetPath = files->fullPathFromRelativeFile(sheet, fullPath);
        if (!sheetPath.empty()) frames->addSpriteFramesWithFile(sheetPath);
    }
    std::set<std::string> names;
    for (size_t i = 0; i < delegator.animates.size(); ++i) {
        const AnimateXML& record = delegator.animates[i];
        std::vector<engine::SpriteFrame*> found;
        for (size_t j = 0; j < record.spriteFrames.size(); ++j) {
            engine::SpriteFrame* frame = frames->getSpriteFrameByName(record.spriteFrames[j]);
            // A missing frame is left out and the animation is built from the rest, so it plays
            // shorter.
            if (!frame) continue;
            // Only the very first frame of the first animation sets the size; if it is missing,
            // later frames do not stand in for it.
            if (i == 0 && j == 0) {
                size = frame->getRect().size;
                pathToSizeMap[key] = size;
            }
            found.push_back(frame);
        }
        engine::Animation* animation = engine::Animation::createWithSpriteFrames(found, record.delay, 1);
        engine::AnimationCache::getInstance()->addAnimation(animation, record.name);
        names.insert(record.name);
    }
    // When a name occurs twice, in this file or in one loaded earlier, the last record supplies
    // the flip flags.
    for (const AnimateXML& record : delegator.animates) nameToAnimateMap[record.name] = record;
    pathToPlistsMap[key] = delegator.plists;
    pathToNameMap[key] = names;
    return size;
}

// Undoes a load from the recorded sheets and names, so a path that was never loaded changes
// nothing. Afterwards loadAnimations parses the file again.
void AnimatePacker::freeAnimations(const char* path) {
    const std::string key = path ? path : "";
    const std::string fullPath = fullPathOf(path);
    engine::FileUtils* files = engine::FileUtils::getInstance();
    auto plists = pathToPlistsMap.find(key);
    if (plists != pathToPlistsMap.end()) {
        for (const std::string& sheet : plists->second) {
            // Resolved just as in loadAnimations, so that the cache is asked to remove the same
            // sheet path that was added.
            const std::string sheetPath = files->fullPathFromRelativeFile(sheet, fullPath);
            if (!sheetPath.empty()) engine::SpriteFrameCache::getInstance()->removeSpriteFramesFromFile(sheetPath);
        }
        pathToPlistsMap.erase(plists);
    }
    auto names = pathToNameMap.find(key);
    if (names != pathToNameMap.end()) {
        for (const std::string& name : names->second) {
            engine::AnimationCache::getInstance()->removeAnimation(name);
            nameToAnimateMap.erase(name);
        }
        pathToNameMap.erase(names);
    }
    pathToSizeMap.erase(key);
}

engine::Animate* AnimatePacker::getAnimate(const char* name, bool restore) {
    engine::Animation* animation = engine::AnimationCache::getInstance()->getAnimation(name ? name : "");
    if (!animation) return nullptr;
    // The flag is set on the cached animation, not on the new action, so it stays until the next
    // getAnimate of that name; getSequence leaves it as it finds it.
    animation->setRestoreOriginalFrame(restore);
    return engine::Animate::create(animation);
}

engine::Sequence* AnimatePacker::getSequence(const char* name) {
    const std::string key = name ? name : "";
    engine::Animation* animation = engine::AnimationCache::getInstance()->getAnimation(key);
    if (!animation) return nullptr;
    AnimateXML record;
    auto it = nameToAnimateMap.find(key);
    if (it != nameToAnimateMap.end()) record = it->second;
    // The flips come first so that the sprite is turned before its first frame shows. They are
    // added even when false, which clears a flip left by an earlier animation.
    std::vector<engine::FiniteTimeAction*> actions{engine::FlipX::create(record.flipX),
                                                   engine::FlipY::create(record.flipY),
                                                   engine::Animate::create(animation)};
    engine::FiniteTimeAction* seq = createSequence(actions);
    actions.clear();
    // The cast relies on there being three actions: the result is then a sequence, not the lone
    // action that createSequence returns for one.
    return static_cast<engine::Sequence*>(seq);
}

engine::FiniteTimeAction* AnimatePacker::createSequence(std::vector<engine::FiniteTimeAction*>& actions) {
    if (actions.size() < 2) {
        PLOG_W("AnimatePacker", "createSequence needs at least two actions, got %zu", actions.size());
        return actions.empty() ? nullptr : actions[0];
    }
    engine::FiniteTimeAction* seq = actions[0];
    // Each step wraps the result so far, so a, b, c becomes ((a, b), c).
    for (size_t i = 1; i < actions.size(); ++i)
        seq = engine::Sequence::createWithTwoActions(seq, actions[i]);
    return seq;
}

engine::FiniteTimeAction* AnimatePacker::createSequence(engine::FiniteTimeAction* first,
                                                        engine::FiniteTimeAction* second, ...) {
    std::vector<engine::FiniteTimeAction*> actions;
    if (first) actions.push_back(first);
    // A null second argument already ends the list, so the variable arguments are not read then.
    // Otherwise the caller must close the list with a null pointer, or reading runs past the
    // arguments.
    if (first && second) {
        actions.push_back(second);
        va_list args;
        va_start(args, second);
        while (engine::FiniteTimeAction* next = va_arg(args, engine::FiniteTimeAction*)) actions.push_back(next);
        va_end(args);
    }
    return createSequence(actions);
}
