#pragma once
// Lays text out in lines with a fixed metric, so label sizes are exact:
// the caller gives each code point's width; lines break at "\n", and, with
// a maximum width, before the code point that would pass it: after a space
// when the line has one (the space is dropped), else next to a wide
// (non-ASCII) code point, else inside the word.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace engine {

class LabelTextLayout {
public:
    struct Line {
        std::string text;
        float width = 0.0f;
    };
    using WidthOf = std::function<float(uint32_t codePoint)>;
    // Extra advance between two code points (kerning); may be empty.
    using KerningOf = std::function<float(uint32_t first, uint32_t second)>;

    // UTF-8 to code points; a byte that does not start a valid sequence
    // becomes U+FFFD.
    static std::vector<uint32_t> decodeUtf8(const std::string& text);
    static std::string encodeUtf8(const std::vector<uint32_t>& codePoints);

    // maxWidth <= 0 breaks only at "\n". Empty text gives no lines.
    static std::vector<Line> layout(const std::string& text, float maxWidth, const WidthOf& widthOf,
                                    const KerningOf& kerningOf = KerningOf());

    // The system-font metric: 0.5 x size for ASCII, 1.0 x size otherwise.
    static float systemWidth(uint32_t codePoint, float fontSize);
    static float systemLineHeight(float fontSize) { return fontSize * 1.2f; }
};

} // namespace engine
