/*
 * Fills a printf format from a list of typed arguments, checking the two against each other before
 * the C library sees them. parse finds the placeholders, accepts compares each with its argument's
 * kind, and format copies the literal text and lets formatOne print one placeholder at a time. If
 * the format can't be parsed, or the count or a kind differs, format returns the format text
 * unchanged. fits makes the same checks without printing.
 */
#include "data/TextFormat.h"

#include <cstdio>
#include <cstring>

namespace {

bool isFlag(char c) {
    return c == '-' || c == '+' || c == ' ' || c == '#' || c == '0';
}

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

} // namespace

bool TextFormat::parse(const std::string& fmt, std::vector<Spec>* specs) {
    for (size_t i = 0; i < fmt.size(); ++i) {
        if (fmt[i] != '%') continue;
        // begin keeps the position of the "%" while i moves on. A format of "%-5ld" gives begin 0,
        // end 5, conversion 'd' and wide set.
        size_t begin = i++;
        if (i < fmt.size() && fmt[i] == '%') continue;  // literal percent
        while (i < fmt.size() && isFlag(fmt[i])) ++i;
        while (i < fmt.size() && isDigit(fmt[i])) ++i;
        if (i < fmt.size() && fmt[i] == '.') {
            ++i;
            while (i < fmt.size() && isDigit(fmt[i])) ++i;
        }
        bool wide = false;
        while (i < fmt.size() && (fmt[i] == 'l' || fmt[i] == 'h')) {
            // Only an "l" marks the value as wide; an "h" is read past and has no effect on how
            // the value is printed.
            if (fmt[i] == 'l') wide = true;
            ++i;
        }
        // The text ended inside a placeholder, as in "50%" with a single percent sign.
        if (i >= fmt.size()) return false;
        char c = fmt[i];
        if (!std::strchr("diouxXcfFeEgGs", c)) return false;  // *, n, p and the rest
        specs->push_back(Spec{begin, i + 1, c, wide});
    }
    return true;
}

bool TextFormat::accepts(const Spec& spec, const Arg& arg) {
    switch (spec.conversion) {
    case 's':
        return arg.kind == Arg::Text;
    case 'f': case 'F': case 'e': case 'E': case 'g': case 'G':
        return arg.kind == Arg::Real;
    // parse lets through only the integer conversions and 'c' besides those above, and they all
    // take an integer.
    default:
        return arg.kind == Arg::Integer;
    }
}

bool TextFormat::fits(const std::string& fmt, const std::vector<Arg>& args) {
    std::vector<Spec> specs;
    if (!parse(fmt, &specs) || specs.size() != args.size()) return false;
    for (size_t i = 0; i < specs.size(); ++i) {
        if (!accepts(specs[i], args[i])) return false;
    }
    return true;
}

std::string TextFormat::formatOne(const std::string& piece, const Spec& spec, const Arg& arg) {
    // Rebuild the conversion with the length modifier that matches the value
    // as it is passed, so the C library reads exactly one argument of it.
    std::string conv = piece.substr(0, piece.size() - 1);
    while (!conv.empty() && (conv.back() == 'l' || conv.back() == 'h')) conv.pop_back();
    // The old modifiers are gone by now, so "%-5ld" becomes "%-5lld" and "%hd" becomes "%d".
    if (spec.conversion != 's' && arg.kind == Arg::Integer && spec.wide) conv += "ll";
    conv += spec.conversion;
    // A first guess that a large width or precision can exceed: "%200d" starts with 64 + 5 x 4 =
    // 84 characters, snprintf reports 200, and the second round prints into 201.
    std::vector<char> buf(64 + arg.text.size() + piece.size() * 4);
    for (;;) {
        int n;
        if (spec.conversion == 's')
            n = std::snprintf(buf.data(), buf.size(), conv.c_str(), arg.text.c_str());
        else if (arg.kind == Arg::Real)
            n = std::snprintf(buf.data(), buf.size(), conv.c_str(), arg.real);
        else if (spec.wide)
            n = std::snprintf(buf.data(), buf.size(), conv.c_str(), arg.integer);
        else  // narrow conversions keep their C meaning: an int
            n = std::snprintf(buf.data(), buf.size(), conv.c_str(), static_cast<int>(arg.integer));
        if (n < 0) return std::string();
        // n leaves out the terminating zero, so n equal to the buffer size means the last
        // character was cut off; the test must stay a strict "less than".
        if (static_cast<size_t>(n) < buf.size()) return std::string(buf.data(), static_cast<size_t>(n));
        buf.resize(static_cast<size_t>(n) + 1);
    }
}

std::string TextFormat::format(const std::string& fmt, const std::vector<Arg>& args) {
    std::vector<Spec> specs;
    // The raw format comes back here, with any "%%" still doubled.
    if (!parse(fmt, &specs) || specs.size() != args.size()) return fmt;
    for (size_t i = 0; i < specs.size(); ++i) {
        if (!accepts(specs[i], args[i])) return fmt;
    }
    std::string out;
    size_t pos = 0;
    for (size_t i = 0; i < specs.size(); ++i) {
        // Literal text before the placeholder, with "%%" turned into "%".
        for (size_t j = pos; j < specs[i].begin; ++j) {
            out += fmt[j];
            // Skips the second sign of a pair, so "100%%" comes out as "100%".
            if (fmt[j] == '%' && j + 1 < specs[i].begin && fmt[j + 1] == '%') ++j;
        }
        out += formatOne(fmt.substr(specs[i].begin, specs[i].end - specs[i].begin), specs[i], args[i]);
        pos = specs[i].end;
    }
    // The text after the last placeholder, or the whole format when it has none.
    for (size_t j = pos; j < fmt.size(); ++j) {
        out += fmt[j];
        if (fmt[j] == '%' && j + 1 < fmt.size() && fmt[j + 1] == '%') ++j;
    }
    return out;
}
