#pragma once
// Text labels of three kinds: system font, TrueType file and bitmap font.
// Nothing is drawn; the text is laid out with a fixed metric so sizes are
// exact (see assets/README.md "Text metric"):
//  - system and TrueType fonts: each code point is 0.5 x size wide when it
//    is ASCII and 1.0 x size otherwise; a line is 1.2 x size high;
//  - bitmap fonts: each glyph's advance (plus kerning) from the ".fnt"
//    file, half the line height for a glyph the font lacks; the file's line
//    height.
// Lines break at "\n" and, with a box width or a maximum line width, as
// LabelTextLayout says. The content size is the box when dimensions are
// set (a zero height follows the text), else the widest line by the line
// count times the line height. Shadow and outline never change the size.
#include "engine/Colors.h"
#include "engine/LabelAlignment.h"
#include "engine/LabelTextLayout.h"
#include "engine/Node.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {

class BMFontConfiguration;

struct TTFConfig {
    std::string fontFilePath;
    float fontSize = 12.0f;
    TTFConfig() = default;
    TTFConfig(const std::string& file, float size) : fontFilePath(file), fontSize(size) {}
};

class Label : public Node {
public:
    enum class Kind { SystemFont, TTF, BMFont };

    struct LaidLine {
        std::string text;
        float width = 0.0f;
        Vec2 origin;  // lower-left corner of the line inside the label
    };

    static Label* create();
    static Label* createWithSystemFont(const std::string& text, const std::string& font, float fontSize,
                                       const Size& dimensions = Size::ZERO,
                                       TextHAlignment hAlignment = TextHAlignment::LEFT,
                                       TextVAlignment vAlignment = TextVAlignment::TOP);
    // Null (logged) when the font file does not exist.
    static Label* createWithTTF(const std::string& text, const std::string& fontFile, float fontSize,
                                const Size& dimensions = Size::ZERO,
                                TextHAlignment hAlignment = TextHAlignment::LEFT,
                                TextVAlignment vAlignment = TextVAlignment::TOP);
    static Label* createWithTTF(const TTFConfig& config, const std::string& text,
                                TextHAlignment hAlignment = TextHAlignment::LEFT, int maxLineWidth = 0);
    // Null (logged) when the ".fnt" file is missing or malformed.
    static Label* createWithBMFont(const std::string& fntFile, const std::string& text,
                                   TextHAlignment hAlignment = TextHAlignment::LEFT, int maxLineWidth = 0,
                                   const Vec2& imageOffset = Vec2::ZERO);

    const char* typeName() const override { return "Label"; }
    std::string describe() const override;

    void setString(const std::string& text);
    const std::string& getString() const { return text_; }
    int getStringLength() const;

    Kind getKind() const { return kind_; }
    const std::string& getFontName() const { return fontName_; }
    void setSystemFontName(const std::string& font) { fontName_ = font; }
    float getSystemFontSize() const { return fontSize_; }
    void setSystemFontSize(float size);
    float getLineHeight() const;
    // Bitmap fonts: a line height other than the file's (0 goes back to it).
    void setLineHeight(float height);

    void setDimensions(float width, float height);
    const Size& getDimensions() const { return dimensions_; }
    void setWidth(float width) { setDimensions(width, dimensions_.height); }
    void setMaxLineWidth(float width);
    float getMaxLineWidth() const { return maxLineWidth_; }

    void setAlignment(TextHAlignment h) { setHorizontalAlignment(h); }
    void setAlignment(TextHAlignment h, TextVAlignment v);
    void setHorizontalAlignment(TextHAlignment h);
    void setVerticalAlignment(TextVAlignment v);
    TextHAlignment getHorizontalAlignment() const { return hAlign_; }
    TextVAlignment getVerticalAlignment() const { return vAlign_; }

    void setTextColor(const Color4B& color) { textColor_ = color; }
    const Color4B& getTextColor() const { return textColor_; }
    void enableShadow(const Color4B& color = Color4B(0, 0, 0, 255), const Size& offset = Size(2, -2),
                      int blurRadius = 0);
    void disableShadow() { shadow_ = false; }
    bool isShadowEnabled() const { return shadow_; }
    const Color4B& getShadowColor() const { return shadowColor_; }
    const Size& getShadowOffset() const { return shadowOffset_; }
    int getShadowBlurRadius() const { return shadowBlur_; }
    void enableOutline(const Color4B& color, int outlineSize = -1);
    void disableOutline() { outlineSize_ = 0; }
    int getOutlineSize() const { return outlineSize_; }
    const Color4B& getOutlineColor() const { return outlineColor_; }

    const std::vector<LaidLine>& getLines() const { return lines_; }
    int getLineCount() const { return static_cast<int>(lines_.size()); }

private:
    Label() = default;
    bool initWith(Kind kind, const std::string& text, const std::string& font, float size);
    void relayout();
    float widthOf(uint32_t codePoint) const;

    Kind kind_ = Kind::SystemFont;
    std::string text_;
    std::string fontName_;
    float fontSize_ = 12.0f;
    float customLineHeight_ = 0.0f;
    Size dimensions_;
    float maxLineWidth_ = 0.0f;
    TextHAlignment hAlign_ = TextHAlignment::LEFT;
    TextVAlignment vAlign_ = TextVAlignment::TOP;
    Color4B textColor_ = Color4B(255, 255, 255, 255);
    bool shadow_ = false;
    Color4B shadowColor_;
    Size shadowOffset_;
    int shadowBlur_ = 0;
    int outlineSize_ = 0;
    Color4B outlineColor_;
    std::shared_ptr<const BMFontConfiguration> bmFont_;
    Vec2 imageOffset_;
    std::vector<LaidLine> lines_;
};

} // namespace engine
