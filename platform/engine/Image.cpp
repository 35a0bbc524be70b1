#include "engine/Image.h"

#include "engine/AutoreleasePool.h"
#include "engine/FileUtils.h"
#include "log/PlatformLog.h"

#include <png.h>

#include <cstring>

namespace engine {

namespace {
const char* kTag = "Image";
const int kMaxSide = 16384;
// Largest picture decoded (64 MB of pixels), and the most pixels a PNG of n
// bytes can hold: deflate packs at most 1032 bytes into one, and a pixel
// takes at least one bit.
const uint64_t kMaxPixels = 4096ull * 4096ull;
const uint64_t kMaxPixelsPerByte = 1032ull * 8ull;

uint32_t readBigEndian(const unsigned char* p) {
    return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | uint32_t(p[3]);
}
} // namespace

Image* Image::create() {
    return createAutoreleased<Image>();
}

bool Image::readPngSize(const unsigned char* data, size_t size, int& width, int& height) {
    // Signature, then the IHDR chunk: length, "IHDR", width, height.
    if (!data || size < 24 || png_sig_cmp(const_cast<png_bytep>(data), 0, 8) != 0) return false;
    if (std::memcmp(data + 12, "IHDR", 4) != 0) return false;
    uint32_t w = readBigEndian(data + 16);
    uint32_t h = readBigEndian(data + 20);
    if (w == 0 || h == 0 || w > uint32_t(kMaxSide) || h > uint32_t(kMaxSide)) return false;
    width = static_cast<int>(w);
    height = static_cast<int>(h);
    return true;
}

bool Image::initWithImageData(const unsigned char* data, size_t size) {
    width_ = height_ = 0;
    pixels_.clear();
    int w = 0, h = 0;
    if (!readPngSize(data, size, w, h)) {
        PLOG_E(kTag, "not a PNG picture (%zu bytes)", size);
        return false;
    }
    // The header's size is bounded before anything is allocated for it.
    const uint64_t claimed = static_cast<uint64_t>(w) * static_cast<uint64_t>(h);
    if (claimed > kMaxPixels || claimed > static_cast<uint64_t>(size) * kMaxPixelsPerByte) {
        PLOG_E(kTag, "PNG of %zu bytes claims %d x %d pixels; not decoded", size, w, h);
        return false;
    }
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, data, size)) {
        PLOG_E(kTag, "cannot read PNG: %s", image.message);
        return false;
    }
    image.format = PNG_FORMAT_RGBA;
    std::vector<unsigned char> pixels(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr)) {
        PLOG_E(kTag, "cannot decode PNG: %s", image.message);
        png_image_free(&image);
        return false;
    }
    width_ = static_cast<int>(image.width);
    height_ = static_cast<int>(image.height);
    pixels_.swap(pixels);
    return true;
}

bool Image::initWithImageFile(const std::string& path) {
    std::string bytes;
    if (!FileUtils::getInstance()->getContents(path, bytes)) {
        PLOG_E(kTag, "cannot read picture %s", path.c_str());
        return false;
    }
    return initWithImageData(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
}

} // namespace engine
