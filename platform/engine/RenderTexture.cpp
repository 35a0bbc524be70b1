/*
 * Stands in for an offscreen drawing target by keeping a text record of what is asked of it. At
 * most one texture is current at a time, held in g_current between begin() and end(). Clears and
 * visits add entries to the record. Saving writes a PNG of the texture's size filled with the last
 * clear color; visited nodes do not show in it.
 */
#include "engine/RenderTexture.h"

#include "engine/FileUtils.h"
#include "globals/GlobalReset.h"
#include "engine/NodeDump.h"
#include "log/PlatformLog.h"
#include "engine/Sprite.h"

#include <png.h>

#include <cstdio>
#include <vector>

namespace engine {

namespace {
RenderTexture* g_current = nullptr;
ZAMO_RESET_TO_START(g_current);

uint8_t toByte(float v) {
    if (!(v > 0.0f)) return 0;
    if (v >= 1.0f) return 255;
    return static_cast<uint8_t>(v * 255.0f + 0.5f);
}
} // namespace

RenderTexture* RenderTexture::current() { return g_current; }

RenderTexture* RenderTexture::create(int width, int height) {
    if (width <= 0 || height <= 0) {
        PLOG_E("engine", "RenderTexture: bad size %dx%d", width, height);
        return nullptr;
    }
    auto* rt = new RenderTexture();
    rt->width_ = width;
    rt->height_ = height;
    rt->setContentSize(Size(static_cast<float>(width), static_cast<float>(height)));
    rt->sprite_ = Sprite::create();
    rt->sprite_->setContentSize(rt->getContentSize());
    rt->addChild(rt->sprite_);
    rt->autorelease();
    return rt;
}

RenderTexture::~RenderTexture() {
    // Keeps current() from returning a destroyed texture.
    if (g_current == this) g_current = nullptr;
}

void RenderTexture::begin() {
    if (g_current && g_current != this) {
        PLOG_W("engine", "RenderTexture: begin while another one records");
        // Ends the other texture first, so its record is closed with "end" and it no longer counts
        // as recording.
        g_current->end();
    }
    recording_ = true;
    g_current = this;
    records_.push_back("begin");
}

void RenderTexture::beginWithClear(float r, float g, float b, float a) {
    // begin() comes first, so the record reads "begin" and then "clear".
    begin();
    clear(r, g, b, a);
}

void RenderTexture::clear(float r, float g, float b, float a) {
    clearColor_ = Color4B(toByte(r), toByte(g), toByte(b), toByte(a));
    records_.push_back("clear");
}

void RenderTexture::end() {
    // An end() without a begin() leaves no entry.
    if (!recording_) return;
    recording_ = false;
    if (g_current == this) g_current = nullptr;
    records_.push_back("end");
}

void RenderTexture::recordVisit(const Node* node) {
    // The line is made at once, so the record shows the node as it was at the visit, whatever
    // happens to it later.
    if (node) records_.push_back("visit " + NodeDump::line(node));
}

bool RenderTexture::saveToFile(const std::string& fileName, ImageFormat format, bool) {
    if (fileName.empty()) {
        PLOG_E("engine", "RenderTexture: empty file name");
        return false;
    }
    // A name that starts with a slash is a full path; others go under the writable directory. The
    // record keeps the name as it was given.
    std::string path = fileName[0] == '/' ? fileName : FileUtils::getInstance()->getWritablePath() + fileName;
    // Recorded before the write, so a save that fails is in the record too.
    records_.push_back(std::string("save ") + (format == ImageFormat::PNG ? "png " : "jpeg ") + fileName);
    if (!writePng(path)) {
        PLOG_E("engine", "RenderTexture: cannot write %s", path.c_str());
        return false;
    }
    return true;
}

bool RenderTexture::writePng(const std::string& path) const {
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!png || !info) {
        // Reached with either struct missing, so info is handed over only when it was made.
        png_destroy_write_struct(&png, info ? &info : nullptr);
        std::fclose(f);
        return false;
    }
    // One row of RGBA, four bytes a pixel, serves for the whole image since its rows are alike. It
    // is built before setjmp, so a jump back does not skip its destructor.
    std::vector<png_byte> row(static_cast<size_t>(width_) * 4);
    for (size_t x = 0; x < static_cast<size_t>(width_); ++x) {
        row[x * 4 + 0] = clearColor_.r;
        row[x * 4 + 1] = clearColor_.g;
        row[x * 4 + 2] = clearColor_.b;
        row[x * 4 + 3] = clearColor_.a;
    }
    bool ok = true;
    // libpng reports an error by jumping back here with a nonzero value, which leads to the shared
    // cleanup below.
    if (setjmp(png_jmpbuf(png))) {
        ok = false;
    } else {
        png_init_io(png, f);
        png_set_IHDR(png, info, static_cast<png_uint_32>(width_), static_cast<png_uint_32>(height_), 8,
                     PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
        png_write_info(png, info);
        for (int y = 0; y < height_; ++y) png_write_row(png, row.data());
        png_write_end(png, nullptr);
    }
    png_destroy_write_struct(&png, &info);
    // Closing flushes what is still buffered, so a full disk may show up only here.
    if (std::fclose(f) != 0) ok = false;
    // Leaves no partly written image behind.
    if (!ok) std::remove(path.c_str());
    return ok;
}

} // namespace engine
