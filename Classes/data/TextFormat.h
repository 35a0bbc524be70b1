#pragma once
// printf-style formatting of table texts that checks every placeholder
// against the arguments given; a text whose placeholders do not fit its
// arguments comes back unformatted.
#include <string>
#include <vector>

class TextFormat {
public:
    struct Arg {
        enum Kind { Integer, Real, Text };
        Arg(int v) : kind(Integer), integer(v) {}
        Arg(long v) : kind(Integer), integer(v) {}
        Arg(long long v) : kind(Integer), integer(v) {}
        Arg(unsigned v) : kind(Integer), integer(v) {}
        Arg(double v) : kind(Real), real(v) {}
        Arg(float v) : kind(Real), real(v) {}
        Arg(const char* v) : kind(Text), text(v ? v : "") {}
        Arg(const std::string& v) : kind(Text), text(v) {}

        Kind kind;
        long long integer = 0;
        double real = 0.0;
        std::string text;
    };

    // The formatted text, or fmt itself when its placeholders do not match
    // args in number and kind.
    static std::string format(const std::string& fmt, const std::vector<Arg>& args);
    // Whether fmt's placeholders match args in number and kind.
    static bool fits(const std::string& fmt, const std::vector<Arg>& args);

private:
    struct Spec {
        size_t begin;  // position of '%'
        size_t end;    // one past the conversion letter
        char conversion;
        bool wide;     // l or ll length
    };
    static bool parse(const std::string& fmt, std::vector<Spec>* specs);
    static bool accepts(const Spec& spec, const Arg& arg);
    static std::string formatOne(const std::string& piece, const Spec& spec, const Arg& arg);
};
