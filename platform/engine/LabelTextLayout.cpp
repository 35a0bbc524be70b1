/*
 * Turns text into measured lines. The text is decoded to code points and fed one at a time to a
 * LineBuilder, which gathers the current line in cps_. Each finished line is trimmed, encoded back
 * to UTF-8 and appended with its width to the vector that layout returns. The fit is tested before
 * a code point joins the line, so a wrap acts on the line as it stood without it. The wrapped_
 * flag tells a line begun by a wrap from one that opens a paragraph, whose leading spaces are
 * kept.
 */
#include "engine/LabelTextLayout.h"

namespace engine {

namespace {

// Keeps rounding in the summed widths from wrapping a line that fits exactly: with a maximum of
// 100, a sum of 100.0005 stays on the line.
const float kSlack = 1e-3f;

bool isSpace(uint32_t c) {
    return c == ' ' || c == '\t';
}

bool isWide(uint32_t c) {
    return c >= 0x80;
}

bool breakAllowedBefore(uint32_t prev, uint32_t next) {
    return isSpace(prev) || isWide(prev) || isWide(next);
}

class LineBuilder {
public:
    LineBuilder(float maxWidth, const LabelTextLayout::WidthOf& w, const LabelTextLayout::KerningOf& k,
                std::vector<LabelTextLayout::Line>& out)
        : maxWidth_(maxWidth), widthOf_(w), kerningOf_(k), out_(out) {}

    void add(uint32_t c) {
        if (maxWidth_ > 0.0f) {
            // Repeats because the tail carried over by a wrap may still be too long with c. Each
            // pass shortens cps_, and an empty line takes any code point, however wide, so the
            // loop ends.
            while (!cps_.empty() && widthWith(c) > maxWidth_ + kSlack) {
                wrapBefore(c);
                if (cps_.empty() && isSpace(c)) return;  // a space at a break is dropped
            }
        }
        if (cps_.empty() && wrapped_ && isSpace(c)) return;
        cps_.push_back(c);
    }

    void endParagraph() {
        // Emits even when cps_ is empty, so "a\n\nb" gives three lines.
        emit(cps_);
        cps_.clear();
        wrapped_ = false;
    }

private:
    float measure(const std::vector<uint32_t>& cps) const {
        float w = 0.0f;
        for (size_t i = 0; i < cps.size(); ++i) {
            w += widthOf_(cps[i]);
            if (i > 0 && kerningOf_) w += kerningOf_(cps[i - 1], cps[i]);
        }
        return w;
    }

    // Trailing spaces, c included, do not count, so a space after a word that just fits forces no
    // wrap.
    float widthWith(uint32_t c) const {
        std::vector<uint32_t> probe = cps_;
        probe.push_back(c);
        trimRight(probe);
        return measure(probe);
    }

    static void trimRight(std::vector<uint32_t>& cps) {
        while (!cps.empty() && isSpace(cps.back())) cps.pop_back();
    }

    void wrapBefore(uint32_t c) {
        wrapped_ = true;
        if (breakAllowedBefore(cps_.back(), c)) {
            emit(cps_);
            cps_.clear();
            return;
        }
        size_t cut = 0;
        // Finds the last allowed break. With widths of 5 and a maximum of 25, adding "e" to "ab
        // cd" would reach 30: the cut falls at 3, "ab" is emitted with width 10, and "cd" stays to
        // receive the "e".
        for (size_t p = cps_.size() - 1; p >= 1; --p) {
            if (breakAllowedBefore(cps_[p - 1], cps_[p])) {
                cut = p;
                break;
            }
        }
        if (cut == 0) {  // one long word: break inside it
            emit(cps_);
            cps_.clear();
            return;
        }
        std::vector<uint32_t> head(cps_.begin(), cps_.begin() + static_cast<long>(cut));
        std::vector<uint32_t> tail(cps_.begin() + static_cast<long>(cut), cps_.end());
        emit(head);
        size_t lead = 0;
        while (lead < tail.size() && isSpace(tail[lead])) ++lead;
        cps_.assign(tail.begin() + static_cast<long>(lead), tail.end());
    }

    void emit(std::vector<uint32_t> cps) {
        trimRight(cps);
        LabelTextLayout::Line line;
        line.text = LabelTextLayout::encodeUtf8(cps);
        line.width = measure(cps);
        out_.push_back(line);
    }

    float maxWidth_;
    const LabelTextLayout::WidthOf& widthOf_;
    const LabelTextLayout::KerningOf& kerningOf_;
    std::vector<LabelTextLayout::Line>& out_;
    std::vector<uint32_t> cps_;
    bool wrapped_ = false;
};

} // namespace

std::vector<uint32_t> LabelTextLayout::decodeUtf8(const std::string& text) {
    std::vector<uint32_t> out;
    const auto* s = reinterpret_cast<const unsigned char*>(text.data());
    size_t n = text.size();
    for (size_t i = 0; i < n;) {
        unsigned char b = s[i];
        int extra = b < 0x80 ? 0 : (b >> 5) == 0x6 ? 1 : (b >> 4) == 0xE ? 2 : (b >> 3) == 0x1E ? 3 : -1;
        if (extra < 0) {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        // The mask keeps the lead byte's payload: 0x1F, 0x0F or 0x07 for one, two or three
        // continuation bytes. E2 82 AC gives 0x2, then 0x82, then 0x20AC.
        uint32_t cp = extra == 0 ? b : b & (0x3F >> extra);
        bool ok = true;
        for (int k = 1; k <= extra; ++k) {
            if (i + static_cast<size_t>(k) >= n || (s[i + static_cast<size_t>(k)] & 0xC0) != 0x80) {
                ok = false;
                break;
            }
            cp = (cp << 6) | (s[i + static_cast<size_t>(k)] & 0x3F);
        }
        // Smallest value for each sequence length; a lower one is an overlong form and is refused.
        // C0 80 decodes to 0, below 0x80, so each of its two bytes becomes U+FFFD.
        static const uint32_t kMin[] = {0, 0x80, 0x800, 0x10000};
        if (!ok || cp < kMin[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        out.push_back(cp);
        i += static_cast<size_t>(extra) + 1;
    }
    return out;
}

std::string LabelTextLayout::encodeUtf8(const std::vector<uint32_t>& cps) {
    std::string out;
    for (uint32_t c : cps) {
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (c < 0x800) {
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            out += static_cast<char>(0xE0 | (c >> 12));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (c >> 18));
            out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

std::vector<LabelTextLayout::Line> LabelTextLayout::layout(const std::string& text, float maxWidth,
                                                           const WidthOf& widthOf, const KerningOf& kerningOf) {
    std::vector<Line> lines;
    if (text.empty()) return lines;
    LineBuilder builder(maxWidth, widthOf, kerningOf, lines);
    for (uint32_t c : decodeUtf8(text)) {
        if (c == '\n') {
            builder.endParagraph();
        } else if (c != '\r') {
            builder.add(c);
        }
    }
    builder.endParagraph();
    return lines;
}

float LabelTextLayout::systemWidth(uint32_t codePoint, float fontSize) {
    return codePoint < 0x80 ? fontSize * 0.5f : fontSize;
}

} // namespace engine
