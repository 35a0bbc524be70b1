#pragma once
// The metrics of a bitmap font, read from a ".fnt" file in the common text
// form: "common lineHeight=..", "page id=.. file=..", "char id=.. xadvance=..",
// "kerning first=.. second=.. amount=..". Loaded once per file.
#include <map>
#include <memory>
#include <string>
#include <utility>

namespace engine {

class BMFontConfiguration {
public:
    struct Glyph {
        float x = 0, y = 0, width = 0, height = 0;
        float xOffset = 0, yOffset = 0, xAdvance = 0;
    };

    // Null (and a logged error) when the file is missing or malformed.
    static std::shared_ptr<const BMFontConfiguration> load(const std::string& fntFile);
    static void purgeCache();

    // False with a reason for malformed text.
    bool parse(const std::string& text, std::string& error);

    float lineHeight() const { return lineHeight_; }
    float base() const { return base_; }
    float fontSize() const { return fontSize_; }
    const std::string& pictureFile() const { return picture_; }
    const Glyph* glyph(uint32_t codePoint) const;
    // Advance of a code point; one the font lacks gets half the line height.
    float advance(uint32_t codePoint) const;
    float kerning(uint32_t first, uint32_t second) const;
    size_t glyphCount() const { return glyphs_.size(); }

private:
    float lineHeight_ = 0;
    float base_ = 0;
    float fontSize_ = 0;
    std::string picture_;
    std::map<uint32_t, Glyph> glyphs_;
    std::map<std::pair<uint32_t, uint32_t>, float> kerning_;
};

} // namespace engine
