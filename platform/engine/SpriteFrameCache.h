#pragma once
// Sprite frames by name, loaded from sprite-sheet files (property-list
// dictionaries, format in assets/README.md) and removable by file. What a
// sheet's text says is kept after its frames go, so loading the same text
// again (a screen that comes back) reads no property list.
#include <map>
#include <memory>
#include <unordered_map>
#include <string>
#include <vector>

namespace engine {

class SpriteFrame;

class SpriteFrameCache {
public:
    static SpriteFrameCache* getInstance();

    // Adds the frames of a sheet (full path or asset name). Loading a file
    // that is loaded already does nothing. False (logged) when the file is
    // missing or malformed; then no frame is added.
    bool addSpriteFramesWithFile(const std::string& sheet);
    // Removes the frames that file added (frames replaced since by another
    // sheet stay).
    void removeSpriteFramesFromFile(const std::string& sheet);
    bool isSpriteFramesWithFileLoaded(const std::string& sheet) const;

    void addSpriteFrame(SpriteFrame* frame, const std::string& name);
    // Null when there is no such frame.
    SpriteFrame* getSpriteFrameByName(const std::string& name) const;
    bool hasSpriteFrame(const std::string& name) const;
    void removeSpriteFrameByName(const std::string& name);
    void removeSpriteFrames();
    size_t frameCount() const { return frames_.size(); }

private:
    struct Sheet;
    SpriteFrameCache() = default;
    std::string keyOf(const std::string& sheet) const;
    void put(const std::string& name, SpriteFrame* frame);
    // The frames and picture of a sheet's text (read once per text); null
    // (logged) when it is malformed.
    std::shared_ptr<const Sheet> readSheet(const std::string& key, const std::string& text,
                                           const std::string& sheet);

    std::map<std::string, SpriteFrame*> frames_;                 // retained
    std::map<std::string, std::vector<std::string>> framesOfFile_;  // by full path
    std::unordered_map<std::string, int> sheetsListing_;  // how many loaded sheets list a frame name
    std::unordered_map<std::string, std::shared_ptr<const Sheet>> sheets_;  // by full path
};

} // namespace engine
