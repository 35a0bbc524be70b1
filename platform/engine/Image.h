#pragma once
// A decoded picture (RGBA, 8 bits per channel). Only PNG is understood.
#include "engine/Ref.h"

#include <string>
#include <vector>

namespace engine {

class Image : public Ref {
public:
    Image() = default;
    static Image* create();
    bool init() { return true; }

    // Decodes PNG bytes; false (and a logged error) for anything else.
    bool initWithImageData(const unsigned char* data, size_t size);
    // A file (full path or asset name).
    bool initWithImageFile(const std::string& path);

    int getWidth() const { return width_; }
    int getHeight() const { return height_; }
    bool hasData() const { return width_ > 0 && height_ > 0; }
    const std::vector<unsigned char>& getData() const { return pixels_; }

    // Width and height from a PNG header without decoding; false when the
    // bytes are not a PNG.
    static bool readPngSize(const unsigned char* data, size_t size, int& width, int& height);

private:
    int width_ = 0;
    int height_ = 0;
    std::vector<unsigned char> pixels_;
};

} // namespace engine
