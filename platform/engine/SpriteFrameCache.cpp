/*
 * Loads sprite sheets into a table of retained frames by name. A load resolves the sheet to a key,
 * reads its text, gets the parsed form from readSheet(), obtains the texture from TextureCache and
 * stores one frame per entry. Two more tables record which names each loaded sheet added and how
 * many loaded sheets list a name, and these decide what goes when a sheet is removed. The parsed
 * sheets outlive their frames until removeSpriteFrames() empties everything.
 */
#include "engine/SpriteFrameCache.h"

#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "globals/GlobalReset.h"
#include "engine/PListReader.h"
#include "log/PlatformLog.h"
#include "engine/SpriteFrame.h"
#include "engine/Texture2D.h"
#include "engine/TextureCache.h"

namespace engine {

namespace {

const char* kTag = "SpriteFrameCache";

struct FrameSpec {
    std::string name;
    Rect rect;
    Vec2 offset;
    Size original;
    bool rotated = false;
};

// False means the sheet is malformed: a required key is absent, or a key is present with a type
// that is not a number, even an optional one. An absent optional key succeeds and leaves out as
// the caller set it.
bool readNumber(const ValueMap& m, const char* key, float& out, bool required) {
    auto it = m.find(key);
    if (it == m.end()) return !required;
    Value::Type t = it->second.getType();
    if (t != Value::Type::Integer && t != Value::Type::Real) return false;
    out = it->second.asFloat();
    return true;
}

bool readFrame(const std::string& name, const Value& v, FrameSpec& out) {
    if (v.getType() != Value::Type::Map) return false;
    const ValueMap& m = v.asValueMap();
    // The source size starts at -1 so that an absent value can be told from a given 0.
    float x = 0, y = 0, w = 0, h = 0, ox = 0, oy = 0, sw = -1, sh = -1;
    if (!readNumber(m, "x", x, true) || !readNumber(m, "y", y, true) || !readNumber(m, "w", w, true) ||
        !readNumber(m, "h", h, true) || !readNumber(m, "offsetX", ox, false) ||
        !readNumber(m, "offsetY", oy, false) || !readNumber(m, "sourceW", sw, false) ||
        !readNumber(m, "sourceH", sh, false)) {
        return false;
    }
    if (w < 0 || h < 0 || x < 0 || y < 0) return false;
    out.name = name;
    out.rect = Rect(x, y, w, h);
    out.offset = Vec2(ox, oy);
    // Each side falls back by itself: w 30, h 20 and sourceW 40 without sourceH give an original
    // size of 40 by 20.
    out.original = Size(sw >= 0 ? sw : w, sh >= 0 ? sh : h);
    auto r = m.find("rotated");
    out.rotated = r != m.end() && r->second.asBool();
    return true;
}

// A dot counts as the start of an extension only after the last slash: with ".png",
// "ui/menu.plist" becomes "ui/menu.png", but "v1.2/menu" becomes "v1.2/menu.png".
std::string replaceExtension(const std::string& path, const std::string& ext) {
    size_t slash = path.rfind('/');
    size_t dot = path.rfind('.');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return path + ext;
    return path.substr(0, dot) + ext;
}

} // namespace

// The first call builds the cache and registers the hook that empties it; the object itself is
// never deleted, so the pointer captured by the hook stays valid.
SpriteFrameCache* SpriteFrameCache::getInstance() {
    static SpriteFrameCache* instance = [] {
        auto* c = new SpriteFrameCache();
        Director::getInstance()->addResetHook("SpriteFrameCache", [c] { c->removeSpriteFrames(); });
        return c;
    }();
    return instance;
}

ZAMO_RESET_WITH(instance, [] { SpriteFrameCache::getInstance()->removeSpriteFrames(); });

// Names that resolve to the same full path share a key. A name that does not resolve is its own
// key, so the lookups still work and simply find nothing loaded.
std::string SpriteFrameCache::keyOf(const std::string& sheet) const {
    std::string full = FileUtils::getInstance()->fullPathForFilename(sheet);
    return full.empty() ? sheet : full;
}

struct SpriteFrameCache::Sheet {
    std::string text;  // what it was read from
    std::vector<FrameSpec> frames;
    std::string picture;  // as the sheet names it; empty when it names none
    float width = 0, height = 0;
    bool sized = false;
};

// Reuses the parsed form while the text is identical; changed text is parsed again and replaces
// the entry. The shared pointer keeps a sheet alive for its user even if the table drops it
// meanwhile.
std::shared_ptr<const SpriteFrameCache::Sheet> SpriteFrameCache::readSheet(const std::string& key,
                                                                           const std::string& text,
                                                                           const std::string& sheet) {
    auto known = sheets_.find(key);
    if (known != sheets_.end() && known->second->text == text) return known->second;
    Value root;
    std::string error;
    if (!PListReader::parseText(text, root, &error) || root.getType() != Value::Type::Map) {
        PLOG_E(kTag, "malformed sprite sheet %s: %s", sheet.c_str(),
               error.empty() ? "not a dictionary" : error.c_str());
        return nullptr;
    }
    const ValueMap& m = root.asValueMap();
    auto framesIt = m.find("frames");
    if (framesIt == m.end() || framesIt->second.getType() != Value::Type::Map) {
        PLOG_E(kTag, "sprite sheet %s has no frames dictionary", sheet.c_str());
        return nullptr;
    }
    auto read = std::make_shared<Sheet>();
    for (const auto& kv : framesIt->second.asValueMap()) {
        FrameSpec spec;
        // One bad frame rejects the whole sheet. Nothing has been stored in sheets_ or frames_ by
        // then, so a failed load leaves no partial result.
        if (!readFrame(kv.first, kv.second, spec)) {
            PLOG_E(kTag, "malformed frame '%s' in sprite sheet %s", kv.first.c_str(), sheet.c_str());
            return nullptr;
        }
        read->frames.push_back(spec);
    }
    auto texIt = m.find("texture");
    if (texIt != m.end()) read->picture = texIt->second.asString();
    // Both sides must be present and positive for the sheet's own texture size to count; otherwise
    // the size is left to TextureCache.
    read->sized = readNumber(m, "textureWidth", read->width, true) &&
                  readNumber(m, "textureHeight", read->height, true) && read->width > 0 && read->height > 0;
    read->text = text;
    sheets_[key] = read;
    return read;
}

bool SpriteFrameCache::addSpriteFramesWithFile(const std::string& sheet) {
    std::string key = keyOf(sheet);
    // Besides saving work, this keeps a second load from counting the same sheet twice in
    // sheetsListing_, which would leave its frames behind on removal.
    if (framesOfFile_.count(key)) return true;
    FileUtils* fu = FileUtils::getInstance();
    std::string text;
    if (!fu->getContents(key, text)) {
        PLOG_E(kTag, "sprite sheet not found: %s", sheet.c_str());
        return false;
    }
    const std::shared_ptr<const Sheet> read = readSheet(key, text, sheet);
    if (!read) return false;
    const std::vector<FrameSpec>& specs = read->frames;

    // The picture: named in the sheet (relative to it, inside the asset
    // roots), else the sheet's name with ".png".
    std::string picture;
    if (!read->picture.empty()) picture = fu->fullPathFromRelativeFile(read->picture, sheet);
    if (picture.empty()) picture = replaceExtension(sheet, ".png");
    Texture2D* texture = nullptr;
    if (read->sized) {
        texture = TextureCache::getInstance()->addImageWithSize(picture, Size(read->width, read->height));
    } else {
        texture = TextureCache::getInstance()->addImage(picture);
    }

    std::vector<std::string> names;
    for (const auto& spec : specs) {
        SpriteFrame* f = SpriteFrame::createWithTexture(texture, spec.rect, spec.rotated, spec.offset,
                                                        spec.original);
        if (!f) continue;
        f->setName(spec.name);
        put(spec.name, f);
        names.push_back(spec.name);
    }
    for (const auto& n : names) ++sheetsListing_[n];
    framesOfFile_[key] = names;
    return true;
}

// Retains the new frame before releasing the old one, so storing a frame again under its own name
// cannot destroy it in between.
void SpriteFrameCache::put(const std::string& name, SpriteFrame* frame) {
    frame->retain();
    auto it = frames_.find(name);
    if (it != frames_.end()) {
        it->second->release();
        it->second = frame;
    } else {
        frames_[name] = frame;
    }
}

// Lowers the count of each name the sheet added and removes the frame when no loaded sheet lists
// it any more. If two sheets list "x", the count is 2: removing the first leaves 1 and the frame
// stays, removing the second drops it.
void SpriteFrameCache::removeSpriteFramesFromFile(const std::string& sheet) {
    auto it = framesOfFile_.find(keyOf(sheet));
    if (it == framesOfFile_.end()) return;
    // The names are moved out first, because erasing the entry destroys the list.
    std::vector<std::string> names = std::move(it->second);
    framesOfFile_.erase(it);
    for (const auto& n : names) {
        auto listed = sheetsListing_.find(n);
        if (listed != sheetsListing_.end() && --listed->second > 0) continue;
        if (listed != sheetsListing_.end()) sheetsListing_.erase(listed);
        // Listed by no other loaded sheet (else that sheet's frame replaced it and stays).
        removeSpriteFrameByName(n);
    }
}

bool SpriteFrameCache::isSpriteFramesWithFileLoaded(const std::string& sheet) const {
    return framesOfFile_.count(keyOf(sheet)) > 0;
}

void SpriteFrameCache::addSpriteFrame(SpriteFrame* frame, const std::string& name) {
    if (!frame || name.empty()) return;
    // A frame that already has a name keeps it, so one frame can be stored under several names,
    // with one reference held for each.
    if (frame->getName().empty()) frame->setName(name);
    put(name, frame);
}

// The cache keeps its reference and adds none for the caller, who must retain the frame to use it
// beyond its removal.
SpriteFrame* SpriteFrameCache::getSpriteFrameByName(const std::string& name) const {
    auto it = frames_.find(name);
    return it == frames_.end() ? nullptr : it->second;
}

bool SpriteFrameCache::hasSpriteFrame(const std::string& name) const {
    return frames_.count(name) > 0;
}

void SpriteFrameCache::removeSpriteFrameByName(const std::string& name) {
    auto it = frames_.find(name);
    if (it == frames_.end()) return;
    SpriteFrame* f = it->second;
    frames_.erase(it);
    f->release();
}

// Also forgets the parsed sheets, so the next load parses again. The tables are emptied before the
// first release, so the cache is already consistent when frames are destroyed.
void SpriteFrameCache::removeSpriteFrames() {
    auto all = std::move(frames_);
    frames_.clear();
    framesOfFile_.clear();
    sheetsListing_.clear();
    sheets_.clear();
    for (auto& kv : all) kv.second->release();
}

} // namespace engine
