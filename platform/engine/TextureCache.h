#pragma once
// Textures by key (the full path of the picture, or the name asked for
// when there is no such file). The size comes from the
// PNG header of the picture, or from a size descriptor beside it
// (picture name + ".size": "width height"); a missing picture gets the
// default size and one log line.
#include "engine/Size.h"

#include <map>
#include <string>

namespace engine {

class Image;
class Texture2D;

class TextureCache {
public:
    static TextureCache* getInstance();
    static const Size kDefaultSize;

    // Never null for a non-empty name.
    Texture2D* addImage(const std::string& path);
    // A texture from a decoded picture (downloads), kept under `key`;
    // null when the picture has no data.
    Texture2D* addImage(Image* image, const std::string& key);
    // A texture of a known size (sheets whose descriptor gives it).
    Texture2D* addImageWithSize(const std::string& path, const Size& size);
    Texture2D* getTextureForKey(const std::string& key) const;

    void removeTextureForKey(const std::string& key);
    void removeTexture(Texture2D* texture);
    void removeAllTextures();
    size_t textureCount() const { return textures_.size(); }

private:
    TextureCache() = default;
    Texture2D* insert(const std::string& key, Texture2D* texture);
    // Asset names and their full paths share one key, also for a missing picture.
    static std::string keyFor(const std::string& path);
    static bool readSize(const std::string& path, Size& size);

    std::map<std::string, Texture2D*> textures_;
};

} // namespace engine
