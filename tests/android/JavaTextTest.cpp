/*
 * Table-driven checks of two text helpers that need no VM: conversion between UTF-8 and UTF-16,
 * and the parser of JNI method signatures. Ill-formed text is not refused but read as U+FFFD, so a
 * round trip gives the input back only when it was well formed. An ill-formed signature is instead
 * reported through the valid flag.
 */
#include "android/JavaSignature.h"
#include "android/JavaString.h"

#include <gtest/gtest.h>

namespace {

using android::JavaSignature;
using android::JavaString;
using android::JavaType;

// The test converts utf8 to utf16, then utf16 to back. The last differs from the first where the
// input is malformed: "a\x80z" comes back with EF BF BD in the middle.
struct Utf8Case {
    const char* label;
    std::string utf8;
    std::u16string utf16;
    std::string back;  // the text read back from utf16
};

TEST(JavaString, ConvertsEveryCodePointBothWays) {
    // Malformed input yields one U+FFFD per byte here: E9 82 gives two, ED A0 80 three, F4 90 80
    // 80 four. The explicit length 3 keeps the embedded zero, where a plain literal would end.
    // U+1F389 becomes two UTF-16 units, D83C and DF89.
    const Utf8Case cases[] = {
        {"ascii", "abc", u"abc", "abc"},
        {"empty", "", u"", ""},
        {"embedded zero", std::string("a\0b", 3), std::u16string(u"a\0b", 3), std::string("a\0b", 3)},
        {"two bytes", "\xC3\xA9", u"\u00E9", "\xC3\xA9"},
        {"three bytes", "\xE9\x82\x80", u"\u9080", "\xE9\x82\x80"},
        {"supplementary", "\xF0\x9F\x8E\x89", u"\U0001F389", "\xF0\x9F\x8E\x89"},
        {"stray continuation", "a\x80z", u"a\uFFFDz", "a\xEF\xBF\xBDz"},
        {"truncated sequence", "\xE9\x82", u"\uFFFD\uFFFD", "\xEF\xBF\xBD\xEF\xBF\xBD"},
        {"overlong", "\xC0\xAF", u"\uFFFD\uFFFD", "\xEF\xBF\xBD\xEF\xBF\xBD"},
        {"encoded surrogate", "\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},
        {"beyond U+10FFFF", "\xF4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD",
         "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},
    };
    for (const Utf8Case& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(JavaString::utf8ToUtf16(c.utf8), c.utf16);
        EXPECT_EQ(JavaString::utf16ToUtf8(c.utf16), c.back);
    }
}

TEST(JavaString, UnpairedSurrogatesReadAsReplacement) {
    // A high half followed by an ordinary unit loses only itself; the x must not be swallowed as
    // its partner.
    EXPECT_EQ(JavaString::utf16ToUtf8(std::u16string{char16_t(0xD83C), u'x'}), "\xEF\xBF\xBDx");
    EXPECT_EQ(JavaString::utf16ToUtf8(std::u16string{char16_t(0xDF89)}), "\xEF\xBF\xBD");
}

struct SigCase {
    const char* sig;
    bool valid;
    std::vector<JavaType> params;
    JavaType result;
};

TEST(JavaSignature, ParsesTheKindsTheBridgePasses) {
    // Unsupported kinds still parse: "(J[I)D" is valid with two parameters, so an array counts as
    // one. Void as a parameter, a missing semicolon, an empty class name and text after the result
    // are refused.
    const SigCase cases[] = {
        {"()V", true, {}, JavaType::Void},
        {"()Ljava/lang/String;", true, {}, JavaType::String},
        {"()Ljava/lang/Object;", true, {}, JavaType::Object},
        {"(I)Ljava/lang/String;", true, {JavaType::Int}, JavaType::String},
        {"(Ljava/lang/String;FLjava/lang/String;)V", true, {JavaType::String, JavaType::Float, JavaType::String},
         JavaType::Void},
        {"(Ljava/lang/String;Ljava/lang/String;IIILjava/lang/String;)V", true,
         {JavaType::String, JavaType::String, JavaType::Int, JavaType::Int, JavaType::Int, JavaType::String},
         JavaType::Void},
        {"(J[I)D", true, {JavaType::Unsupported, JavaType::Unsupported}, JavaType::Unsupported},
        {"", false, {}, JavaType::Unsupported},
        {"V", false, {}, JavaType::Unsupported},
        {"(I", false, {}, JavaType::Unsupported},
        {"(V)V", false, {}, JavaType::Unsupported},
        {"(Ljava/lang/String)V", false, {}, JavaType::Unsupported},
        {"()VV", false, {}, JavaType::Unsupported},
        {"()", false, {}, JavaType::Unsupported},
        {"(Q)V", false, {}, JavaType::Unsupported},
        {"(L;)V", false, {}, JavaType::Unsupported},
    };
    for (const SigCase& c : cases) {
        SCOPED_TRACE(c.sig);
        JavaSignature s = JavaSignature::parse(c.sig);
        EXPECT_EQ(s.valid, c.valid);
        // For a refused signature only the flag is checked, so params and result in those rows are
        // filler.
        if (!c.valid) continue;
        EXPECT_EQ(s.params, c.params);
        EXPECT_EQ(s.result, c.result);
    }
}

} // namespace
