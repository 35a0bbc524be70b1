/*
 * Lays out a label's text: widthOf measures characters, LabelTextLayout breaks the lines, and
 * relayout stores each line's text, width and origin along with the content size. The factories
 * set box, alignment and font before initWith runs the first layout; later, setters that affect
 * the layout rebuild it from scratch. Shadow and outline setters only store their values, so they
 * change neither lines nor size.
 */
#include "engine/Label.h"

#include "engine/BMFontConfiguration.h"
#include "engine/FileUtils.h"
#include "log/PlatformLog.h"

#include <algorithm>

namespace engine {

namespace {
const char* kTag = "Label";
}

bool Label::initWith(Kind kind, const std::string& text, const std::string& font, float size) {
    kind_ = kind;
    fontName_ = font;
    // A size of 0 or less becomes 1 here, whereas setSystemFontSize ignores it and keeps the old
    // one.
    fontSize_ = size > 0.0f ? size : 1.0f;
    text_ = text;
    setAnchorPoint(Vec2(0.5f, 0.5f));
    setCascadeColorEnabled(true);
    setCascadeOpacityEnabled(true);
    relayout();
    return true;
}

Label* Label::create() {
    return createWithSystemFont("", "Arial", 12.0f);
}

Label* Label::createWithSystemFont(const std::string& text, const std::string& font, float fontSize,
                                   const Size& dimensions, TextHAlignment h, TextVAlignment v) {
    auto* l = new Label();
    if (!l->init()) {
        delete l;
        return nullptr;
    }
    l->dimensions_ = dimensions;
    l->hAlign_ = h;
    l->vAlign_ = v;
    l->initWith(Kind::SystemFont, text, font, fontSize);
    l->autorelease();
    return l;
}

Label* Label::createWithTTF(const std::string& text, const std::string& fontFile, float fontSize,
                            const Size& dimensions, TextHAlignment h, TextVAlignment v) {
    if (fontFile.empty() || !FileUtils::getInstance()->isFileExist(fontFile)) {
        PLOG_E(kTag, "font file not found: '%s'", fontFile.c_str());
        return nullptr;
    }
    Label* l = createWithSystemFont(text, fontFile, fontSize, dimensions, h, v);
    // The layout has already run under the SystemFont kind and needs no second pass, because
    // widths and line height differ only for BMFont.
    if (l) l->kind_ = Kind::TTF;
    return l;
}

Label* Label::createWithTTF(const TTFConfig& config, const std::string& text, TextHAlignment h, int maxLineWidth) {
    Label* l = createWithTTF(text, config.fontFilePath, config.fontSize, Size::ZERO, h, TextVAlignment::TOP);
    if (l && maxLineWidth > 0) l->setMaxLineWidth(static_cast<float>(maxLineWidth));
    return l;
}

Label* Label::createWithBMFont(const std::string& fntFile, const std::string& text, TextHAlignment h,
                               int maxLineWidth, const Vec2& imageOffset) {
    auto font = BMFontConfiguration::load(fntFile);
    if (!font) return nullptr;
    auto* l = new Label();
    if (!l->init()) {
        delete l;
        return nullptr;
    }
    // widthOf and getLineHeight read bmFont_ without a null check for this kind, so it must be set
    // before initWith lays out the text.
    l->bmFont_ = font;
    l->hAlign_ = h;
    l->maxLineWidth_ = maxLineWidth > 0 ? static_cast<float>(maxLineWidth) : 0.0f;
    l->imageOffset_ = imageOffset;
    l->initWith(Kind::BMFont, text, fntFile, font->fontSize());
    l->autorelease();
    return l;
}

std::string Label::describe() const {
    return "text=\"" + text_ + "\"";
}

void Label::setString(const std::string& text) {
    if (text == text_) return;
    text_ = text;
    relayout();
}

int Label::getStringLength() const {
    // Counts decoded characters, not bytes: a letter that takes two bytes in UTF-8 counts once.
    return static_cast<int>(LabelTextLayout::decodeUtf8(text_).size());
}

void Label::setSystemFontSize(float size) {
    // A BMFont label keeps the size its font gave it at creation.
    if (kind_ == Kind::BMFont || size <= 0.0f) return;
    fontSize_ = size;
    relayout();
}

float Label::getLineHeight() const {
    if (kind_ == Kind::BMFont) return customLineHeight_ > 0.0f ? customLineHeight_ : bmFont_->lineHeight();
    return LabelTextLayout::systemLineHeight(fontSize_);
}

void Label::setLineHeight(float height) {
    if (kind_ != Kind::BMFont) return;
    // Zero stands for the font's own line height, so passing 0 or less undoes an earlier override.
    customLineHeight_ = height > 0.0f ? height : 0.0f;
    relayout();
}

void Label::setDimensions(float width, float height) {
    // A side of 0 means no fixed size: relayout then takes that side from the measured text.
    dimensions_ = Size(width > 0.0f ? width : 0.0f, height > 0.0f ? height : 0.0f);
    relayout();
}

void Label::setMaxLineWidth(float width) {
    maxLineWidth_ = width > 0.0f ? width : 0.0f;
    relayout();
}

void Label::setAlignment(TextHAlignment h, TextVAlignment v) {
    hAlign_ = h;
    vAlign_ = v;
    relayout();
}

void Label::setHorizontalAlignment(TextHAlignment h) {
    hAlign_ = h;
    relayout();
}

void Label::setVerticalAlignment(TextVAlignment v) {
    vAlign_ = v;
    relayout();
}

void Label::enableShadow(const Color4B& color, const Size& offset, int blurRadius) {
    shadow_ = true;
    shadowColor_ = color;
    shadowOffset_ = offset;
    shadowBlur_ = blurRadius;
}

void Label::enableOutline(const Color4B& color, int outlineSize) {
    outlineColor_ = color;
    outlineSize_ = outlineSize > 0 ? outlineSize : 0;
}

float Label::widthOf(uint32_t codePoint) const {
    if (kind_ == Kind::BMFont) return bmFont_->advance(codePoint);
    return LabelTextLayout::systemWidth(codePoint, fontSize_);
}

void Label::relayout() {
    // A fixed box width wins over the maximum line width: with 200 and 100 set, lines wrap at 200.
    float wrap = dimensions_.width > 0.0f ? dimensions_.width : maxLineWidth_;
    LabelTextLayout::KerningOf kerning;
    // For the other kinds kerning stays an empty function.
    if (kind_ == Kind::BMFont) {
        auto font = bmFont_;
        kerning = [font](uint32_t a, uint32_t b) { return font->kerning(a, b); };
    }
    auto laid = LabelTextLayout::layout(text_, wrap, [this](uint32_t c) { return widthOf(c); }, kerning);

    float lineHeight = getLineHeight();
    float widest = 0.0f;
    for (const auto& l : laid) widest = std::max(widest, l.width);
    float blockHeight = lineHeight * static_cast<float>(laid.size());
    float boxWidth = dimensions_.width > 0.0f ? dimensions_.width : widest;
    float boxHeight = dimensions_.height > 0.0f ? dimensions_.height : blockHeight;

    // Here y grows upwards and top is the upper edge of the first line. For two lines of height 20
    // in a box 100 high, the block is 40 high and top is 100 for TOP, 70 for CENTER and 40 for
    // BOTTOM.
    float top = boxHeight;
    if (vAlign_ == TextVAlignment::CENTER) top = (boxHeight + blockHeight) * 0.5f;
    if (vAlign_ == TextVAlignment::BOTTOM) top = blockHeight;

    lines_.clear();
    for (size_t i = 0; i < laid.size(); ++i) {
        LaidLine line;
        line.text = laid[i].text;
        line.width = laid[i].width;
        float x = 0.0f;
        // In a box 200 wide, a line of 150 starts at 25 when centred and at 50 when right-aligned.
        // A line wider than the box gets a negative x.
        if (hAlign_ == TextHAlignment::CENTER) x = (boxWidth - line.width) * 0.5f;
        if (hAlign_ == TextHAlignment::RIGHT) x = boxWidth - line.width;
        // The origin is the line's lower edge, hence i + 1: with top 40 and line height 20, the
        // lines sit at 20 and 0.
        line.origin = Vec2(x, top - lineHeight * static_cast<float>(i + 1));
        lines_.push_back(line);
    }
    // A fixed side is reported as set even when the text spills over it.
    setContentSize(Size(boxWidth, boxHeight));
}

} // namespace engine
