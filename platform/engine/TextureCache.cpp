/*
 * Hands out one shared texture per key and owns the reference made by new. A request is first
 * looked up under the key from keyFor(); on a miss a texture is built, sized by readSize() or by a
 * fallback, and stored through insert(). Pictures are not decoded here: only a size is read from
 * the file or its descriptor. Callers get plain pointers, which stay valid after removal only if
 * they retained them.
 */
#include "engine/TextureCache.h"

#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "globals/GlobalReset.h"
#include "engine/Image.h"
#include "log/PlatformLog.h"
#include "engine/Texture2D.h"

#include <cstdio>

namespace engine {

namespace {
const char* kTag = "TextureCache";
}

const Size TextureCache::kDefaultSize(32.0f, 32.0f);

TextureCache* TextureCache::getInstance() {
    static TextureCache* instance = [] {
        auto* c = new TextureCache();
        Director::getInstance()->addResetHook("TextureCache", [c] { c->removeAllTextures(); });
        return c;
    }();
    return instance;
}

ZAMO_RESET_WITH(instance, [] { TextureCache::getInstance()->removeAllTextures(); });

// Tries the PNG header, then the descriptor, which also serves a picture that exists but has no
// readable PNG header. On failure size is untouched.
bool TextureCache::readSize(const std::string& path, Size& size) {
    FileUtils* fu = FileUtils::getInstance();
    std::string full = fu->fullPathForFilename(path);
    if (!full.empty()) {
        // The header is enough; read only its first bytes.
        unsigned char head[32];
        FILE* f = std::fopen(full.c_str(), "rb");
        if (f) {
            size_t n = std::fread(head, 1, sizeof head, f);
            std::fclose(f);
            int w = 0, h = 0;
            if (Image::readPngSize(head, n, w, h)) {
                size = Size(static_cast<float>(w), static_cast<float>(h));
                return true;
            }
        }
    }
    std::string descriptor;
    if (fu->getContents(path + ".size", descriptor)) {
        float w = 0, h = 0;
        // Both numbers must be above 0 and at most 16384: "64 32" is taken as 64 by 32, while "0
        // 32" or "64" is logged and refused.
        if (std::sscanf(descriptor.c_str(), "%f %f", &w, &h) == 2 && w > 0 && h > 0 && w <= 16384 &&
            h <= 16384) {
            size = Size(w, h);
            return true;
        }
        PLOG_E(kTag, "bad size descriptor %s.size", path.c_str());
    }
    return false;
}

std::string TextureCache::keyFor(const std::string& path) {
    FileUtils* fu = FileUtils::getInstance();
    std::string full = fu->fullPathForFilename(path);
    // A found asset name resolves to another path; a full path is taken when it exists.
    if (!full.empty() && (full != path || fu->isFileExist(full))) return full;
    // A missing picture named by a path inside an asset folder keys by its
    // asset name, as when it is named by that name.
    for (const std::string& root : fu->getSearchPaths()) {
        // With the search path "assets/", a missing "assets/ui/a.png" gets the key "ui/a.png". The
        // length test keeps a path equal to the folder from giving an empty key.
        if (path.size() > root.size() && path.compare(0, root.size(), root) == 0) return path.substr(root.size());
    }
    return path;
}

// Takes over the caller's reference without retaining, so the texture must be newly created and
// neither released nor autoreleased by the caller. A texture already under the key is released.
Texture2D* TextureCache::insert(const std::string& key, Texture2D* texture) {
    auto it = textures_.find(key);
    if (it != textures_.end()) it->second->release();
    textures_[key] = texture;  // the cache holds the creating reference
    return texture;
}

Texture2D* TextureCache::addImage(const std::string& path) {
    if (path.empty()) return nullptr;
    // A missing picture is cached like a found one, so later requests stop here and do not repeat
    // the file reads or the warning.
    if (Texture2D* t = getTextureForKey(path)) return t;
    auto* t = new Texture2D();
    t->setPath(path);
    Size size;
    if (readSize(path, size)) {
        t->initWithSize(size);
    } else {
        PLOG_W(kTag, "picture missing, default size used: %s", path.c_str());
        t->initWithSize(kDefaultSize);
        t->setHasPicture(false);
    }
    return insert(keyFor(path), t);
}

Texture2D* TextureCache::addImageWithSize(const std::string& path, const Size& size) {
    if (path.empty()) return nullptr;
    if (Texture2D* t = getTextureForKey(path)) return t;
    Size fromFile;
    // A size read from the files wins over the given one. The given size is used only when none
    // can be read, and the texture is then not marked as lacking its picture.
    if (readSize(path, fromFile)) return addImage(path);
    auto* t = new Texture2D();
    t->setPath(path);
    t->initWithSize(size);
    return insert(keyFor(path), t);
}

Texture2D* TextureCache::addImage(Image* image, const std::string& key) {
    if (!image || !image->hasData() || key.empty()) return nullptr;
    if (Texture2D* t = getTextureForKey(key)) return t;
    auto* t = new Texture2D();
    t->initWithImage(image);
    t->setPath(key);
    return insert(key, t);
}

Texture2D* TextureCache::getTextureForKey(const std::string& key) const {
    auto it = textures_.find(keyFor(key));
    return it == textures_.end() ? nullptr : it->second;
}

void TextureCache::removeTextureForKey(const std::string& key) {
    auto it = textures_.find(keyFor(key));
    if (it == textures_.end()) return;
    Texture2D* t = it->second;
    textures_.erase(it);
    t->release();
}

void TextureCache::removeTexture(Texture2D* texture) {
    if (!texture) return;
    // The map is ordered by key, so finding a texture by pointer takes a walk through the entries.
    // It must return after erasing, since the iterator is no longer valid.
    for (auto it = textures_.begin(); it != textures_.end(); ++it) {
        if (it->second == texture) {
            textures_.erase(it);
            texture->release();
            return;
        }
    }
}

void TextureCache::removeAllTextures() {
    // The map is emptied before the releases, so no entry points at a destroyed texture.
    auto all = std::move(textures_);
    textures_.clear();
    for (auto& kv : all) kv.second->release();
}

} // namespace engine
