/*
 * Turns the argument list into a filled HostOptions or the text of the first error met, and holds
 * the usage text. Folder defaults come from the environment before any argument is read, so an
 * option overrides them, and a repeated value option keeps its last value. Each value is checked
 * as it is read. The rules between options run after the loop, so the order of the arguments makes
 * no difference to them.
 */
#include "HostOptions.h"

#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <ctime>

#ifndef ZAMO_DEFAULT_ASSETS
#define ZAMO_DEFAULT_ASSETS "assets"
#endif

namespace {

// The whole text has to be the number: strtol stops at the first character it cannot use, so "12x"
// leaves end at the "x" and fails. On failure out keeps its old value.
bool parseLong(const std::string& text, long minValue, long& out) {
    if (text.empty()) return false;
    char* end = nullptr;
    // strtol sets errno on overflow but does not clear it on success, so a value left from an
    // earlier call would refuse a good number.
    errno = 0;
    long v = std::strtol(text.c_str(), &end, 10);
    if (errno != 0 || *end != '\0' || v < minValue) return false;
    out = v;
    return true;
}

bool parseDouble(const std::string& text, double& out) {
    if (text.empty()) return false;
    char* end = nullptr;
    errno = 0;
    double v = std::strtod(text.c_str(), &end);
    // strtod also reads "nan" and "inf". A NaN compares false with both bounds and would pass
    // them, so isfinite has to catch it. Zero is refused because the frame time is 1/fps.
    if (errno != 0 || *end != '\0' || !std::isfinite(v) || v <= 0.0 || v > 10000.0) return false;
    out = v;
    return true;
}

// Whether text holds the pattern at its start: '9' a digit, else that character.
bool startsLike(const std::string& text, const char* pattern) {
    size_t i = 0;
    for (; pattern[i]; ++i) {
        if (i >= text.size()) return false;
        // The cast keeps a byte above 127 from reaching isdigit as a negative number, for which
        // its result is undefined.
        const bool digit = std::isdigit(static_cast<unsigned char>(text[i])) != 0;
        if (pattern[i] == '9' ? !digit : text[i] != pattern[i]) return false;
    }
    return true;
}

// Checks nothing itself: the caller first matches the text with startsLike, so the characters are
// there and are digits.
int digitsAt(const std::string& text, size_t at, size_t count) { return std::atoi(text.substr(at, count).c_str()); }

// "YYYY-MM-DD" with an optional "THH:MM" and ":SS"; what follows (a "Z" or
// nothing) in tail.
bool splitMoment(const std::string& text, std::tm& t, std::string& tail) {
    if (!startsLike(text, "9999-99-99")) return false;
    // Counts the characters understood so far: 10 for a date, 16 with minutes, 19 with seconds.
    // "2023-11-14T22" matches only the date, so its tail is "T22", which parseStartTime refuses.
    size_t used = 10;
    t = std::tm{};
    // std::tm counts years from 1900 and months from 0, so 2023-11 becomes tm_year 123 and tm_mon
    // 10.
    t.tm_year = digitsAt(text, 0, 4) - 1900;
    t.tm_mon = digitsAt(text, 5, 2) - 1;
    t.tm_mday = digitsAt(text, 8, 2);
    if (startsLike(text, "9999-99-99T99:99")) {
        t.tm_hour = digitsAt(text, 11, 2);
        t.tm_min = digitsAt(text, 14, 2);
        used = 16;
        if (startsLike(text, "9999-99-99T99:99:99")) {
            t.tm_sec = digitsAt(text, 17, 2);
            used = 19;
        }
    }
    // Lets mktime work out whether summer time applies; a 0 would move a summer moment by the
    // summer time shift.
    t.tm_isdst = -1;
    tail = text.substr(used);
    // The day has no upper limit here, since that depends on the month; parseStartTime finds such
    // a day after the conversion.
    return t.tm_year >= 70 && t.tm_mon >= 0 && t.tm_mon <= 11 && t.tm_mday >= 1 && t.tm_hour <= 23 &&
           t.tm_min <= 59 && t.tm_sec <= 59;
}

} // namespace

bool parseStartTime(const std::string& text, int64_t& ms) {
    std::tm t{};
    std::string tail;
    if (!splitMoment(text, t, tail) || (!tail.empty() && tail != "Z")) return false;
    // Kept for the comparison below, because timegm and mktime both rewrite t in normalized form.
    const std::tm asked = t;
    const std::time_t seconds = tail == "Z" ? timegm(&t) : std::mktime(&t);
    // A day the month does not have (2023-02-30) comes back as another one.
    if (seconds == static_cast<std::time_t>(-1) || t.tm_mday != asked.tm_mday || t.tm_mon != asked.tm_mon)
        return false;
    // For 2023-11-14T22:13:20Z this is 1700000000 * 1000, the value of kSeededStartMs.
    ms = static_cast<int64_t>(seconds) * 1000;
    return true;
}

std::string defaultAssetsDir() {
    const char* env = std::getenv("ZAMO_ASSETS");
    // A variable that is set but empty counts as not set.
    if (env && *env) return env;
    return ZAMO_DEFAULT_ASSETS;
}

std::string defaultWritableDir() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg && *xdg) return std::string(xdg) + "/zamo";
    const char* home = std::getenv("HOME");
    if (home && *home) return std::string(home) + "/.local/share/zamo";
    // With neither variable the folder is relative to the working directory; HostRunner::prepare
    // makes it absolute.
    return "zamo-data";
}

// The defaults in this text are typed by hand: the 60 of --fps and the seeded start repeat
// HostOptions::fps and kSeededStartMs, so a change there needs one here.
std::string hostUsage() {
    return "usage: zamo [options]\n"
           "  --assets DIR     package assets (default: the built assets)\n"
           "  --writable DIR   the app's writable folder (default: a per-user data folder)\n"
           "  --frames N       run N frames, then exit (0: until the game ends or a signal)\n"
           "  --fps F          frame time 1/F s (default 60)\n"
           "  --realtime       keep wall-clock pace, the device clock is the wall clock\n"
           "                   (default: as fast as possible, each server reply at the\n"
           "                   frame after its request, the clock advancing with the frames)\n"
           "  --seed N         seed of the game's random generator\n"
           "  --start-time T   the device clock's start: YYYY-MM-DD[THH:MM[:SS]] local\n"
           "                   time, or UTC with a Z (default with --seed:\n"
           "                   2023-11-14T22:13:20Z, else the wall clock at the start)\n"
           "  --server URL     game server base address\n"
           "  --log FILE       also write the log to FILE\n"
           "  --verbose        log debug lines too (default: info and above)\n"
           "  --script FILE    play a touch script, then exit (see the README)\n"
           "  --kill-at N      end with SIGKILL after frame N, as the system kills an app\n"
           "  --report         print one JSON object describing the state at exit\n"
           "  --dump           print the node tree at exit\n"
           "  --help           this text\n";
}

HostOptionsResult parseHostOptions(const std::vector<std::string>& args) {
    HostOptionsResult r;
    HostOptions& o = r.options;
    o.assetsDir = defaultAssetsDir();
    o.writableDir = defaultWritableDir();
    // Returns a copy of r that still holds the options read up to the error, so a caller has to
    // look at ok before using them.
    auto fail = [&r](const std::string& why) {
        r.ok = false;
        r.error = why;
        return r;
    };
    bool hasFrames = false;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Moves i on to the value, so the loop's own ++i then steps past it. The next argument is
        // taken as it stands, even when it begins with dashes. The reference a was bound before
        // the move and still names the option.
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size()) return false;
            out = args[++i];
            return true;
        };
        std::string v;
        // --help is only noted and the rest of the list is still checked, so an unknown option
        // after it makes the result an error.
        if (a == "--realtime") o.realtime = true;
        else if (a == "--report") o.report = true;
        else if (a == "--dump") o.dump = true;
        else if (a == "--verbose") o.verbose = true;
        else if (a == "--help" || a == "-h") o.help = true;
        else if (a == "--assets" || a == "--writable" || a == "--frames" || a == "--fps" ||
                 a == "--seed" || a == "--server" || a == "--log" || a == "--script" || a == "--start-time" ||
                 a == "--kill-at") {
            if (!value(v) || v.empty()) return fail("option " + a + " needs a value");
            if (a == "--assets") o.assetsDir = v;
            else if (a == "--writable") o.writableDir = v;
            else if (a == "--server") o.server = v;
            else if (a == "--log") o.logFile = v;
            else if (a == "--script") o.scriptFile = v;
            else if (a == "--frames") {
                // Noted apart from the number, because "--frames 0" leaves o.frames at its default
                // and the check against --script could not tell it was given.
                hasFrames = true;
                if (!parseLong(v, 0, o.frames)) return fail("--frames needs a whole number >= 0: " + v);
            } else if (a == "--kill-at") {
                if (!parseLong(v, 1, o.killAtFrame)) return fail("--kill-at needs a whole number >= 1: " + v);
            } else if (a == "--fps") {
                if (!parseDouble(v, o.fps)) return fail("--fps needs a number in (0, 10000]: " + v);
            } else if (a == "--seed") {
                long s = 0;
                // The upper limit is the largest uint32_t, so the cast below loses nothing.
                if (!parseLong(v, 0, s) || s > 4294967295L) return fail("--seed needs a whole number in [0, 4294967295]: " + v);
                o.seed = static_cast<uint32_t>(s);
                o.hasSeed = true;
            } else if (a == "--start-time") {
                if (!parseStartTime(v, o.startTimeMs))
                    return fail("--start-time needs YYYY-MM-DD, YYYY-MM-DDTHH:MM or YYYY-MM-DDTHH:MM:SS "
                                "(local time, or UTC with a Z): " + v);
                o.hasStartTime = true;
            }
        } else {
            return fail("unknown option: " + a);
        }
    }
    if (o.realtime && o.hasStartTime)
        return fail("--start-time does not go with --realtime: the device clock is then the wall clock");
    // A seed alone also fixes the clock, so that runs with the same seed start at the same moment.
    // Setting hasStartTime is what makes HostRunner::installDeviceClock use it.
    if (!o.hasStartTime && o.hasSeed && !o.realtime) {
        o.startTimeMs = kSeededStartMs;
        o.hasStartTime = true;
    }
    if (!o.scriptFile.empty() && hasFrames)
        return fail("--frames does not go with --script: the script decides the frames (wait N)");
    if (!o.server.empty() && o.server.rfind("http://", 0) != 0 && o.server.rfind("https://", 0) != 0)
        return fail("--server needs an http:// or https:// address: " + o.server);
    r.ok = true;
    return r;
}
