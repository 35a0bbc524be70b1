#pragma once
// A texture: nothing is uploaded anywhere; it knows its size, where it came
// from and its sampling mode.
#include "engine/Ref.h"
#include "engine/Size.h"

#include <string>

namespace engine {

class Image;

class Texture2D : public Ref {
public:
    Texture2D() = default;
    static Texture2D* create();
    bool init() { return true; }

    bool initWithImage(Image* image);
    void initWithSize(const Size& size) { size_ = size; }

    const Size& getContentSize() const { return size_; }
    int getPixelsWide() const { return static_cast<int>(size_.width); }
    int getPixelsHigh() const { return static_cast<int>(size_.height); }
    const std::string& getPath() const { return path_; }
    void setPath(const std::string& path) { path_ = path; }
    // False when the picture was missing and the size is the default one.
    bool hasPicture() const { return hasPicture_; }
    void setHasPicture(bool v) { hasPicture_ = v; }

    // Nearest-neighbour (aliased) or linear sampling.
    void setAliasTexParameters() { aliased_ = true; }
    void setAntiAliasTexParameters() { aliased_ = false; }
    bool isAliased() const { return aliased_; }

private:
    Size size_;
    std::string path_;
    bool hasPicture_ = true;
    bool aliased_ = false;
};

} // namespace engine
