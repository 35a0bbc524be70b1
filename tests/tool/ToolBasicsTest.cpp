// Numbers, splitting, encodings, digests, character sets, times, checksum.
#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

#include "tool/Tool.h"

namespace {

// Checks the stateless helpers of Tool against fixed tables, and three helpers that do keep state:
// the random generator, the clock and the checksum store. Tests of the generator seed it
// themselves, so they don't depend on the order of tests. The clock tests replace the time source
// and pin the time zone to UTC, and their fixture restores both. Checksums are kept by id across
// tests, which is why the two checksum tests use different ids.
struct Md5Case {
    const char* input;
    const char* digest;
};

// The test suite of RFC 1321.
const Md5Case kMd5Cases[] = {
    {"", "d41d8cd98f00b204e9800998ecf8427e"},
    {"a", "0cc175b9c0f1b6a831c399e269772661"},
    {"abc", "900150983cd24fb0d6963f7d28e17f72"},
    {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
    {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
    {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789",
     "d174ab98d277d9f5a5611c2c9f419d9f"},
};

TEST(ToolMd5, MatchesTheRfcVectors) {
    for (const Md5Case& c : kMd5Cases) EXPECT_EQ(Tool::md5Hex(std::string(c.input)), c.digest) << c.input;
    // Eighty bytes are more than one 64-byte MD5 block, so this input also covers the step from
    // one block to the next.
    std::string eighty;
    for (int i = 0; i < 8; ++i) eighty += "1234567890";
    EXPECT_EQ(Tool::md5Hex(eighty), "57edf4a22be3c955ac49da2e2107b67a");
}

TEST(ToolRandom, ZeroDoesNotAdvanceTheGenerator) {
    Tool::seedRandom(42);
    int first = Tool::random(1000);
    Tool::seedRandom(42);
    // A range of zero gives 0 and uses up no number, so the next draw equals the first draw after
    // the same seed.
    EXPECT_EQ(Tool::random(0), 0);
    EXPECT_EQ(Tool::random(1000), first);
}

TEST(ToolRandom, StaysInRangeForBothSigns) {
    Tool::seedRandom(7);
    for (int i = 0; i < 500; ++i) {
        // A negative limit counts by its size: -5 gives 0 to 4, just as 5 does.
        int a = Tool::random(-5);
        int b = Tool::random(5);
        EXPECT_GE(a, 0);
        EXPECT_LT(a, 5);
        EXPECT_GE(b, 0);
        EXPECT_LT(b, 5);
    }
    EXPECT_EQ(Tool::random(1), 0);
}

TEST(ToolRandom, SameSeedSameSequence) {
    std::vector<int> a, b;
    Tool::seedRandom(123);
    for (int i = 0; i < 20; ++i) a.push_back(Tool::random(100000));
    Tool::seedRandom(123);
    for (int i = 0; i < 20; ++i) b.push_back(Tool::random(100000));
    EXPECT_EQ(a, b);
}

TEST(ToolNumbers, Powers) {
    EXPECT_EQ(Tool::Calc(2, 0), 1);
    // A negative exponent is treated like 0 and gives 1, not a fraction.
    EXPECT_EQ(Tool::Calc(2, -1), 1);
    EXPECT_EQ(Tool::Calc(2, 3), 8);
    EXPECT_EQ(Tool::Calc(2, 31), INT_MIN);  // wraps like int arithmetic
    EXPECT_FLOAT_EQ(Tool::Calcf(1.5f, 2), 2.25f);
    EXPECT_FLOAT_EQ(Tool::Calcf(2.0f, -1), 1.0f);
    EXPECT_EQ(Tool::int2str(-17), "-17");
}

struct A2llCase {
    const char* text;
    long long value;
};

TEST(ToolNumbers, A2llReadsSignedIds) {
    const A2llCase cases[] = {
        {"", 0},
        {"123", 123},
        {"-1", -1},
        {"-1466212345678", -1466212345678LL},
        {"1466212345678", 1466212345678LL},
        {"12ab", 12},  // stops at the first non-digit
        {"9223372036854775807", LLONG_MAX},
        {"-9223372036854775808", LLONG_MIN},
        {"99999999999999999999", LLONG_MAX},  // saturates instead of overflowing
    };
    // Null stands outside the table because the loop below also prints the text.
    EXPECT_EQ(Tool::a2ll(nullptr), 0);
    for (const A2llCase& c : cases) EXPECT_EQ(Tool::a2ll(c.text), c.value) << c.text;
}

struct SplitCase {
    const char* text;
    const char* delimiter;
    std::vector<std::string> pieces;
};

TEST(ToolSplit, KeepsEmptyPieces) {
    // A text with n delimiters gives n + 1 pieces: "a,,b" has two and gives three, the middle one
    // empty. The empty text still gives one empty piece.
    const SplitCase cases[] = {
        {"", ",", {""}},
        {"a", ",", {"a"}},
        {"a,b", ",", {"a", "b"}},
        {"a,,b", ",", {"a", "", "b"}},
        {"a,", ",", {"a", ""}},
        {",a", ",", {"", "a"}},
        {",", ",", {"", ""}},
        {"1,2|3,4", "|", {"1,2", "3,4"}},
    };
    for (const SplitCase& c : cases) {
        // The list is new in each pass because split() adds to what is there.
        std::vector<std::string> out;
        Tool::split(c.text, c.delimiter, &out);
        EXPECT_EQ(out, c.pieces) << '"' << c.text << '"';
    }
}

TEST(ToolSplit, AppendsWithoutClearing) {
    std::vector<std::string> out{"x"};
    Tool::split("a;b", ";", &out);
    EXPECT_EQ(out, (std::vector<std::string>{"x", "a", "b"}));
}

TEST(ToolUrl, EncodesSpacesAmpersandsAndHighBytes) {
    EXPECT_EQ(Tool::urlEncode("a b"), "a%20b");
    // Both signs have a meaning inside a query, so they are escaped to let a value contain them.
    EXPECT_EQ(Tool::urlEncode("a&b=c"), "a%26b%3Dc");
    EXPECT_EQ(Tool::urlEncode("-_.~AZaz09"), "-_.~AZaz09");
    // The encoding goes byte by byte: one character of three UTF-8 bytes becomes three escapes.
    EXPECT_EQ(Tool::urlEncode("\xE4\xB8\xAD"), "%E4%B8%AD");
    EXPECT_EQ(Tool::urlEncode("+/"), "%2B%2F");
    // The length is given because a plain literal would end at the zero byte. The encoder has to
    // go by the string's size.
    EXPECT_EQ(Tool::urlEncode(std::string("\0x", 2)), "%00x");
}

TEST(ToolUrl, DecodesBothCasesAndKeepsPlus) {
    EXPECT_EQ(Tool::urlDecode("%e4%E4"), "\xE4\xE4");
    // A plus is not read as a space. This fits the encoder, which writes a space as %20 and a plus
    // as %2B.
    EXPECT_EQ(Tool::urlDecode("a+b%20c"), "a+b c");
    EXPECT_EQ(Tool::urlDecode(Tool::urlEncode("x y&\xFF")), "x y&\xFF");
    EXPECT_EQ(Tool::urlDecode("50%"), "50%");  // a cut-off escape is kept
}

TEST(ToolUrl, HexDigits) {
    EXPECT_EQ(Tool::ToHex(0), '0');
    EXPECT_EQ(Tool::ToHex(9), '9');
    EXPECT_EQ(Tool::ToHex(10), 'A');
    EXPECT_EQ(Tool::ToHex(15), 'F');
    EXPECT_EQ(Tool::FromHex('a'), 10);
    EXPECT_EQ(Tool::FromHex('F'), 15);
    EXPECT_EQ(Tool::FromHex('7'), 7);
    // A character that is no hex digit comes back unchanged, not as an error, so a caller has to
    // check for digits before it uses the result.
    EXPECT_EQ(Tool::FromHex('%'), '%');
}

TEST(ToolCharset, Gb2312RoundTrip) {
    std::string utf8 = "\xE4\xB8\xAD\xE6\x96\x87 abc";  // two Chinese characters and ASCII
    // The length is in bytes, not characters: here 6 + 4 = 10 bytes of UTF-8, which become 4 + 4 =
    // 8 bytes of GB2312.
    std::string gb = Tool::u2a(&utf8[0], static_cast<int>(utf8.size()));
    EXPECT_EQ(gb, "\xD6\xD0\xCE\xC4 abc");
    std::string back = Tool::a2u(&gb[0], static_cast<int>(gb.size()));
    EXPECT_EQ(back, utf8);
}

TEST(ToolCharset, FailuresGiveEmptyText) {
    // The bytes FF and FE never occur in valid UTF-8, so the conversion has to fail.
    std::string bad = "\xFF\xFE";
    EXPECT_EQ(Tool::u2a(&bad[0], 2), "");
    char out[8];
    char in[] = "x";
    EXPECT_EQ(Tool::code_convert("no-such-set", "utf-8", in, 1, out, sizeof out), -1);
    // The buffer was not initialised. The failed call must end it at once, or a caller reading it
    // would see leftover bytes.
    EXPECT_EQ(out[0], 0);
}

// Pins the time zone and lets a test set the clock. Dates are worked out in local time, so without
// a fixed zone the expected days would depend on the machine.
class ToolTime : public ::testing::Test {
protected:
    void SetUp() override {
        const char* tz = std::getenv("TZ");
        // The value is copied because setenv() below may invalidate the pointer from getenv().
        // hadTz_ tells an unset variable from an empty one, so TearDown can restore either.
        oldTz_ = tz ? tz : "";
        hadTz_ = tz != nullptr;
        setenv("TZ", "UTC", 1);
        // A change of TZ is taken over reliably only after tzset().
        tzset();
    }
    void TearDown() override {
        // The clock is shared by the whole process, so a fixed time left here would reach later
        // tests.
        Tool::setClockForTest(nullptr);
        if (hadTz_) setenv("TZ", oldTz_.c_str(), 1); else unsetenv("TZ");
        tzset();
    }
    static void at(int64_t ms) {
        // The time is captured by value because the function is called after at() has returned.
        Tool::setClockForTest([ms] { return ms; });
    }
    std::string oldTz_;
    bool hadTz_ = false;
};

TEST_F(ToolTime, ClockUnits) {
    at(1700000000123LL);  // 2023-11-14 22:13:20.123 UTC
    // The result is in milliseconds, despite the name. getCurrentTimeForSec() gives whole seconds,
    // and getcurrTime() the date as one number, year x 10000 + month x 100 + day.
    EXPECT_EQ(Tool::getSystemTimeS(), 1700000000123LL);
    EXPECT_EQ(Tool::getCurrentTimeForSec(), 1700000000LL);
    EXPECT_EQ(Tool::getcurrTime(), 20231114);
}

TEST_F(ToolTime, DayIntervals) {
    at(1700000000123LL);
    // The result is midnight of that day: 1700000000 - 80000 s, where 80000 s is 22:13:20.
    EXPECT_EQ(Tool::convertDate(20231114), 1699920000);
    EXPECT_EQ(Tool::getDaysIntervalofDate(20231114), 0);
    // Past dates count positive and future ones negative. The time of day plays no part, so
    // yesterday is 1 even late in the evening.
    EXPECT_EQ(Tool::getDaysIntervalofDate(20231113), 1);
    EXPECT_EQ(Tool::getDaysIntervalofDate(20231101), 13);
    EXPECT_EQ(Tool::getDaysIntervalofDate(20231116), -2);
    EXPECT_EQ(Tool::getDaysIntervalofDate(20221114), 365);
}

// Dates on either side of 2038-01-19 (a device clock past it, an edited
// last-login date) neither wrap nor overflow.
TEST_F(ToolTime, DayIntervalsAcross2038) {
    struct Case { int64_t nowMs; int date; int days; };
    const Case cases[] = {
        {2208988800000LL, 20231114, 5892},     // today 2040-01-01
        {2208988800000LL, 20380120, 711},
        {2208988800000LL, 20400101, 0},
        {1700000000123LL, 20400101, -5892},    // an edited future date
        {1700000000123LL, 99991231, -2913221},
    };
    for (const Case& c : cases) {
        at(c.nowMs);
        EXPECT_EQ(Tool::getDaysIntervalofDate(c.date), c.days) << c.date << " at " << c.nowMs;
    }
    // The value is above 2147483647, the largest signed 32-bit number, so it must not pass through
    // a 32-bit type.
    EXPECT_EQ(Tool::convertDate(20400101), 2208988800LL);
}

TEST_F(ToolTime, RestoredClockIsTheSystemClock) {
    at(5);
    Tool::setClockForTest(nullptr);
    EXPECT_GT(Tool::getCurrentTimeForSec(), 1600000000LL);
}

TEST(ToolChecksum, SignAndCheck) {
    // The first argument is the id of the entry, and the list of values ends at -1. The end mark
    // is required, and -1 can't be used as a value.
    Tool::SignGameData(7, 1, 2, -1);
    // True means that the values match the signed ones, although the name suggests the opposite. A
    // changed value, a missing value or an id that was never signed gives false.
    EXPECT_TRUE(Tool::CheckgameDataIsmodify(7, 1, 2, -1));
    EXPECT_FALSE(Tool::CheckgameDataIsmodify(7, 1, 3, -1));
    EXPECT_FALSE(Tool::CheckgameDataIsmodify(7, 1, -1));
    EXPECT_FALSE(Tool::CheckgameDataIsmodify(987654, 1, 2, -1));
    Tool::SignGameData(7, 5, -1);  // replaces the earlier entry
    EXPECT_FALSE(Tool::CheckgameDataIsmodify(7, 1, 2, -1));
    EXPECT_TRUE(Tool::CheckgameDataIsmodify(7, 5, -1));
}

TEST(ToolChecksum, DigestOfTheValuesAndSalt) {
    Tool::SignGameData(8, 5, 120, -1);
    EXPECT_TRUE(Tool::CheckgameDataIsmodify(8, 5, 120, -1));
    // Values are separated: 5,120 and 51,20 differ.
    EXPECT_FALSE(Tool::CheckgameDataIsmodify(8, 51, 20, -1));
}

} // namespace
