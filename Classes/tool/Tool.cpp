/*
 * Collects the static helpers that the game's screens share, from numbers, text and time to sound,
 * resources, sprites, labels and short effects. Time readings go through getSystemTimeS(), so a
 * test clock also moves today's date and the first random seed. Sheets, armatures and sound
 * effects share one path: ResourceCache decides from the recorded owner whether to load or unload,
 * the engine does the work, and the owner map is updated afterwards. The text labels are built on
 * makeFontLabel(), and number counters on stepToward().
 */
#include "tool/Tool.h"

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <iconv.h>
#include <sys/time.h>

#include <openssl/evp.h>
#include <openssl/rand.h>

#include "data/GameGlobal.h"
#include "data/GameSettings.h"
#include "log/PlatformLog.h"
#include "tool/TextTable.h"
#include "engine/UserDefault.h"
#include "engine/ActionInstant.h"
#include "engine/ActionInterval.h"
#include "tool/ColorTintMap.h"
#include "data/DBTool.h"
#include "data/Game_Result_Data.h"
#include "engine/Director.h"
#include "engine/GLProgram.h"
#include "engine/GLProgramState.h"
#include "engine/Sequence.h"
#include "engine/Sprite.h"
#include "engine/RenderTexture.h"
#include "engine/Texture2D.h"
#include "engine/BlendFunc.h"
#include "engine/Scale9Sprite.h"
#include "tool/ShaderSprite.h"
#include "engine/Scene.h"
#include "engine/ActionTint.h"
#include "engine/ActionTransform.h"
#include "engine/Spawn.h"
#include "engine/SpriteBatchNode.h"
#include "engine/Armature.h"
#include "engine/Bone.h"
#include "engine/BoneSkin.h"
#include "engine/Label.h"
#include "engine/RefPtr.h"
#include "engine/SpriteFrameCache.h"
#include "engine/ArmatureDataManager.h"
#include "tool/AnimatePacker.h"
#include "tool/Singleton.h"
#include "tool/FightResWalk.h"
#include "engine/FileUtils.h"
#include "tool/ResourceCache.h"
#include "engine/TextureCache.h"
#include "engine/AudioEngine.h"
#include "data/GameRecords.h"
#include "tool/UI_MsgBox.h"

#include "globals/GlobalReset.h"

namespace {

const char* kTag = "Tool";

// True once the generator has a seed, whether random() took it from the clock or seedRandom() set
// it.
bool initSRand = false;
// Empty while the system clock is in use. A clock set here must return milliseconds, because
// getSystemTimeS() hands its value on unchanged.
Tool::Clock testClock;
ZAMO_RESET_TO_START(initSRand);
ZAMO_RESET_TO_START(testClock);

// The seconds are widened before the multiplication so that the product cannot overflow a 32-bit
// time type. 12 s and 345678 µs give 12345.
int64_t systemClockMs() {
    struct timeval tv;
    gettimeofday(&tv, nullptr);
    return static_cast<int64_t>(tv.tv_sec) * 1000 + tv.tv_usec / 1000;
}

// Compares byte ranges instead of using the C character functions, so the result does not depend
// on the locale.
bool isUrlSafe(unsigned char b) {
    return (b >= 'a' && b <= 'z') || (b >= 'A' && b <= 'Z') || (b >= '0' && b <= '9') ||
           b == '-' || b == '_' || b == '.' || b == '~';
}

std::string hexOf(const unsigned char* bytes, size_t n) {
    static const char digits[] = "0123456789abcdef";
    std::string out;
    out.reserve(n * 2);
    for (size_t i = 0; i < n; ++i) {
        // The high half of the byte comes first and leading zeros stay: byte 10 becomes "0a", so
        // the text is exactly twice as long as the input.
        out += digits[bytes[i] >> 4];
        out += digits[bytes[i] & 15];
    }
    return out;
}

// The text signed by the checksum: each value and "#", then the salt.
std::string checksumText(int first, va_list args) {
    std::string text;
    int v = first;
    // The value -1 ends the list, so it can't itself be signed. A caller that leaves it out makes
    // va_arg read past its arguments.
    while (v != -1) {
        text += std::to_string(v);
        // The separator keeps different lists apart: 1, 23 gives "1#23#" while 12, 3 gives
        // "12#3#".
        text += '#';
        v = va_arg(args, int);
    }
    text += Tool::checksumSalt();
    return text;
}

} // namespace

// ---- numbers ----

int ToolBasics::random(int n) {
    // Zero has no range to draw from and would make the remainder below divide by zero.
    if (n == 0) return 0;
    if (!initSRand) {
        srand48(static_cast<long>(Tool::getCurrentTimeForSec()));
        initSRand = true;
    }
    // A negative n counts by its size, so random(-5) returns 0 to 4 just like random(5).
    long span = n < 0 ? -static_cast<long>(n) : static_cast<long>(n);
    return static_cast<int>(lrand48() % span);
}

// Setting the flag keeps the next random() from replacing this seed with the clock, so the same
// seed repeats the same sequence.
void Tool::seedRandom(long seed) {
    srand48(seed);
    initSRand = true;
}

// Integer power by repeated multiplication: Calc(2, 3) is 8. A b of zero or less gives 1, which is
// why owners -1 and 0 share bit 1 in the cache masks. The unsigned product wraps on overflow
// instead of being undefined.
int Tool::Calc(int a, int b) {
    unsigned int result = 1;
    for (int i = 0; i < b; ++i) result *= static_cast<unsigned int>(a);
    return static_cast<int>(result);
}

float Tool::Calcf(float x, int n) {
    float result = 1.0f;
    for (int i = 0; i < n; ++i) result = result * x;
    return result;
}

std::string Tool::int2str(int n) {
    return std::to_string(n);
}

// Reads an optional minus sign and then digits up to the first other character: "12ab" gives 12.
// Null, a leading space or a plus sign gives 0, and a number out of range stops at the nearest
// limit.
long long ToolBasics::a2ll(const char* text) {
    if (!text) return 0;
    bool negative = false;
    if (*text == '-') {
        negative = true;
        ++text;
    }
    unsigned long long value = 0;
    // The negative range reaches one further than the positive one, so its limit is LLONG_MAX + 1.
    const unsigned long long limit = negative ? static_cast<unsigned long long>(LLONG_MAX) + 1
                                              : static_cast<unsigned long long>(LLONG_MAX);
    for (; *text >= '0' && *text <= '9'; ++text) {
        unsigned digit = static_cast<unsigned>(*text - '0');
        // Tests before multiplying, so the value itself never overflows. For a positive number
        // with value 922337203685477580, digit 7 still fits and digit 8 sets the limit.
        if (value > (limit - digit) / 10) {
            value = limit;
            break;
        }
        value = value * 10 + digit;
    }
    if (!negative) return static_cast<long long>(value);
    // This magnitude has no positive long long to negate, so the minimum is returned directly.
    if (value == static_cast<unsigned long long>(LLONG_MAX) + 1) return LLONG_MIN;
    return -static_cast<long long>(value);
}

// ---- text ----

void ToolBasics::split(const std::string& text, const std::string& delimiter,
                       std::vector<std::string>* out) {
    if (!out) return;
    // Pieces are appended to whatever out already holds. Without a delimiter the whole text is one
    // piece.
    if (delimiter.empty()) {
        out->push_back(text);
        return;
    }
    // Only the first character of the delimiter cuts the text; the rest of it is ignored.
    const char d = delimiter[0];
    size_t pos = 0;
    for (;;) {
        size_t f = text.find(d, pos);
        if (f == std::string::npos) {
            out->push_back(text.substr(pos));
            return;
        }
        // Empty pieces are kept: "a##b" cut at "#" gives "a", "" and "b". An empty text gives one
        // empty piece.
        out->push_back(text.substr(pos, f - pos));
        pos = f + 1;
    }
}

// Expects 0 to 15 and gives uppercase digits: 9 + 48 is '9' and 10 + 55 is 'A'.
char Tool::ToHex(unsigned char v) {
    return static_cast<char>(v > 9 ? v + 55 : v + 48);
}

// Accepts both cases: 'A' is 65 - 55 = 10 and 'a' is 97 - 87 = 10. A character that is neither
// letter nor digit comes back unchanged.
unsigned char Tool::FromHex(unsigned char ch) {
    if (ch >= 'A' && ch <= 'Z') return static_cast<unsigned char>(ch - 55);
    if (ch >= 'a' && ch <= 'z') return static_cast<unsigned char>(ch - 87);
    if (ch >= '0' && ch <= '9') return static_cast<unsigned char>(ch - 48);
    return ch;
}

// Works on bytes, not characters, so a three-byte UTF-8 character becomes three escapes. A space
// becomes "%20". The reserve covers the worst case of three output characters per byte.
std::string Tool::urlEncode(std::string s) {
    std::string out;
    out.reserve(s.size() * 3);
    // The bytes are read as unsigned because a signed byte from 0x80 up would give a negative high
    // digit when shifted.
    for (unsigned char b : s) {
        if (isUrlSafe(b)) {
            out += static_cast<char>(b);
        } else {
            out += '%';
            out += ToHex(static_cast<unsigned char>(b >> 4));
            out += ToHex(static_cast<unsigned char>(b & 15));
        }
    }
    return out;
}

// A "+" stays a plus sign, which matches urlEncode(), where a space is written as "%20".
std::string Tool::urlDecode(std::string s) {
    std::string out;
    out.reserve(s.size());
    for (size_t i = 0; i < s.size(); ++i) {
        // A "%" without two bytes after it is kept as it is.
        if (s[i] == '%' && i + 2 < s.size()) {
            unsigned char hi = FromHex(static_cast<unsigned char>(s[i + 1]));
            unsigned char lo = FromHex(static_cast<unsigned char>(s[i + 2]));
            // For "%41" the digits 4 and 1 give 4 * 16 + 1 = 65, which is 'A'.
            out += static_cast<char>(static_cast<unsigned char>(hi * 16 + lo));
            // Skips the two digits; the loop's own step then passes the percent sign.
            i += 2;
        } else {
            out += s[i];
        }
    }
    return out;
}

std::string Tool::md5Hex(const std::string& data) {
    return md5Hex(data.data(), data.size());
}

// Gives 32 lowercase hex digits, or an empty string when the digest fails, so callers can tell
// failure by the length.
std::string Tool::md5Hex(const void* data, size_t size) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int len = 0;
    if (EVP_Digest(data, size, digest, &len, EVP_md5(), nullptr) != 1) {
        PLOG_E(kTag, "md5 digest failed");
        return std::string();
    }
    return hexOf(digest, len);
}

// ---- character sets ----

int Tool::code_convert(const char* from, const char* to, char* in, size_t inLength, char* out,
                       size_t outLength) {
    // Cleared before the argument checks, so that the caller finds zeros in the buffer even when
    // the conversion is refused.
    if (out && outLength > 0) std::memset(out, 0, outLength);
    if (!from || !to || !out || (!in && inLength > 0)) return -1;
    iconv_t cd = iconv_open(to, from);
    if (cd == reinterpret_cast<iconv_t>(-1)) return -1;
    // iconv moves the pointers and lowers the counts as it goes, so it works on copies.
    char* inPtr = in;
    char* outPtr = out;
    size_t inLeft = inLength;
    size_t outLeft = outLength;
    size_t rc = iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft);
    iconv_close(cd);
    // An invalid or cut-off input sequence and a full output buffer all return -1, and the output
    // may then hold the part already converted. A positive count from iconv means inexact
    // conversions and still counts as success.
    return rc == static_cast<size_t>(-1) ? -1 : 0;
}

namespace {
// The output buffer has twice the input length. That is enough for GB2312 to UTF-8, where a
// two-byte character takes at most three bytes. Empty input and a failed conversion both give an
// empty string.
std::string convertText(const char* from, const char* to, char* text, int length) {
    if (!text || length <= 0) return std::string();
    // One spare byte keeps the result terminated even when it fills the buffer.
    std::vector<char> buf(static_cast<size_t>(length) * 2 + 1, 0);
    if (Tool::code_convert(from, to, text, static_cast<size_t>(length), buf.data(),
                           buf.size() - 1) != 0)
        return std::string();
    // Built from a C string, so the result ends at the first zero byte.
    return std::string(buf.data());
}
} // namespace

std::string Tool::u2a(char* text, int length) {
    return convertText("utf-8", "gb2312", text, length);
}

std::string Tool::a2u(char* text, int length) {
    return convertText("gb2312", "utf-8", text, length);
}

// ---- time ----

void Tool::setClockForTest(Clock clock) {
    testClock = std::move(clock);
}

// Returns milliseconds, in spite of the name; getCurrentTimeForSec() divides by 1000 to get
// seconds.
int64_t ToolBasics::getSystemTimeS() {
    return testClock ? testClock() : systemClockMs();
}

int64_t Tool::getCurrentTimeForSec() {
    return getSystemTimeS() / 1000;
}

// Packs the local date into one number that sorts in calendar order. tm_year counts from 1900 and
// tm_mon from 0, so year 100, month 0 and day 5 give 20000105.
int ToolBasics::getcurrTime() {
    time_t now = static_cast<time_t>(Tool::getCurrentTimeForSec());
    struct tm local;
    localtime_r(&now, &local);
    return (local.tm_year + 1900) * 10000 + (local.tm_mon + 1) * 100 + local.tm_mday;
}

// Turns a packed local date back into seconds since the epoch, at midnight. 20000105 splits into
// 2000, then 105 / 100 = 1, then the remainder 5.
int64_t Tool::convertDate(int yyyymmdd) {
    int year = yyyymmdd / 10000;
    int month = (yyyymmdd - year * 10000) / 100;
    int day = yyyymmdd % 100;
    struct tm t;
    // Clearing the whole struct leaves hour, minute and second at 0, which makes the result
    // midnight.
    std::memset(&t, 0, sizeof t);
    t.tm_year = year - 1900;
    t.tm_mon = month - 1;
    t.tm_mday = day;
    t.tm_isdst = 0;
    return static_cast<int64_t>(mktime(&t));
}

// Today gives 0, a past date a positive count and a future date a negative one. Both ends are
// midnights read as standard time, so the time of day plays no part.
int ToolBasics::getDaysIntervalofDate(int yyyymmdd) {
    return static_cast<int>((Tool::convertDate(getcurrTime()) - Tool::convertDate(yyyymmdd)) / 86400);
}

// ---- data checksum ----

void Tool::SignGameData(int key, int first, ...) {
    va_list args;
    va_start(args, first);
    std::string text = checksumText(first, args);
    va_end(args);
    // Signing a key again replaces its earlier signature.
    gamedataSign[key] = md5Hex(text);
}

// Returns true when the values still match the signature, in spite of the name. It returns false
// when they differ or when the key was never signed. The values must come in the order used for
// SignGameData() and end with -1.
bool Tool::CheckgameDataIsmodify(int key, int first, ...) {
    va_list args;
    va_start(args, first);
    std::string text = checksumText(first, args);
    va_end(args);
    auto it = gamedataSign.find(key);
    return it != gamedataSign.end() && it->second == md5Hex(text);
}

// Read for each signing and each check, so changing the setting in between makes the earlier
// signatures fail.
std::string Tool::checksumSalt() {
    return GameSettings::getInstance()->getString("checksumSalt");
}

// ---- localized text ----

std::string ToolBasics::getString(const char* key) {
    return TextTable::shared().get(key ? key : "");
}

std::string ToolBasics::getStringFormat(const char* key, const std::vector<TextFormat::Arg>& args) {
    return TextFormat::format(getString(key), args);
}

// Adds the language suffix to the listed names only. The whole name must match: "PianTou" is
// listed, but "PianTou_3" comes back unchanged.
std::string Tool::getResNameWithLanguage(std::string name) {
    static const char* const kLanguageNames[] = {
        "aPlist", "dPlist", "hbGNPlist", "wgnPlist", "choPlist", "jbPlist", "libPlist",
        "logoPlist", "TB_YJ", "TB_DL", "TB_PAYW", "TB_HHLB", "TB_CZLB", "zhPlist", "achPlist",
        "dzPlist", "lbPlist", "shjPlist", "payPlist", "ptPlist", "pawPlist", "wjPlist",
        "ZhaoHuan", "ZhaoHuanMen", "hbBGPlist", "ZengQiang", "W_FenXiang", "PianTou_2",
        "PianTou_1", "PianTou", "LastOne", "KaiShi", "JieSuan_ShengLi_1", "Happy",
        "GuaiChuXian", "F_ZhuZhan_1", "F_ShenXian_G_4", "F_ShenXian_G_3", "F_ShenXian_G_2",
        "F_ShenXian_G_1", "F_NQ", "DaJianZhu", "fPlist", "sthPlist", "sthDPlist", "pvpPlist",
        "P_F_Lose", "ZhanDouShiBai_1", "Loading_TS", "P_F_Win", "gPlist", "video_awardPlist",
        "TB_MRFL", "TB_YK", "TB_ZGLB", "TB_FHJ", "coloreggPlist", "activityPlist",
        "lotteryPlist", "gPlist", "mysteryPlist", "pawPlist", "Sr"};
    for (const char* listed : kLanguageNames) {
        if (name == listed) return name + languageSuffix;
    }
    return name;
}

// Rewrites the names in place. The array must hold at least count strings; a null array or a count
// of zero or less changes nothing.
void Tool::setArrayLanguage(std::string* names, int count) {
    if (!names) return;
    for (int i = 0; i < count; ++i) names[i] = getResNameWithLanguage(names[i]);
}

void Tool::resetStringsForTest() {
    TextTable::shared().reset();
}

// ---- sound ----

namespace {

const char* const kMusicFolder = "DUV_QOV_RPG/MUSIC/";
const char* const kEffectFolder = "DUV_QOV_RPG/SE/";
const char* const kSoundExt = "mp3";

// Asked before a sound is started. Stopping and pausing don't ask, so they still work after the
// player has turned the sound off.
bool soundOn() {
    return userSetting.op_s != 0;
}

std::string soundPath(const char* folder, const std::string& name) {
    return std::string(folder) + name + "." + kSoundExt;
}

} // namespace

// While sound is off the name is not recorded, so the same request starts the track once sound is
// on again.
void Tool::playBackGroundMusic(std::string name) {
    if (!soundOn()) return;
    // Asking for the current track again lets it play on instead of starting it over.
    if (backGroundMusic == name) return;
    backGroundMusic = name;
    engine::AudioEngine::getInstance()->playBackgroundMusic(soundPath(kMusicFolder, name), true);
}

void Tool::stopBackGroundMusic() {
    // Forgetting the name lets the same track be started again; otherwise playBackGroundMusic()
    // would take it as still playing.
    backGroundMusic.clear();
    engine::AudioEngine::getInstance()->stopBackgroundMusic(false);
}

void Tool::setBackgroundMusicVolume(float) {}

void Tool::pauseBackgroundMusic() {
    engine::AudioEngine::getInstance()->pauseBackgroundMusic();
}

void Tool::resumeBackgroundMusic() {
    engine::AudioEngine::getInstance()->resumeBackgroundMusic();
}

bool Tool::isBackgroundMusicPlaying() {
    return engine::AudioEngine::getInstance()->isBackgroundMusicPlaying();
}

// Returns the engine's id for the started effect, or 0 when sound is off.
unsigned int Tool::playSoundEffect(std::string name, bool loop) {
    if (!soundOn()) return 0;
    return engine::AudioEngine::getInstance()->playEffect(soundPath(kEffectFolder, name), loop, 1.0f,
                                                          0.0f, 1.0f);
}

void Tool::stopSoundEffect(int id) {
    engine::AudioEngine::getInstance()->stopEffect(static_cast<unsigned>(id));
}

void Tool::playSoundEffect(FIGHT_SE_INFO* sounds, int kind) {
    if (!soundOn() || !sounds) return;
    int id = 0;
    const char* prefix = nullptr;
    // The kind picks the id and the file prefix together: kind 1 with a pt_atk_id of 12 plays
    // "NPC_PT_ATK_Eff_12". Another kind plays nothing.
    switch (kind) {
    case 1: id = sounds->pt_atk_id; prefix = "NPC_PT_ATK_Eff_"; break;
    case 2: id = sounds->ts_atk_id; prefix = "NPC_TS_ATK_Eff_"; break;
    case 3: id = sounds->bs_atk_id; prefix = "NPC_BS_ATK_Eff_"; break;
    case 4: id = sounds->longr_id; prefix = "NPC_LONGR_ATK_Eff_"; break;
    default: return;
    }
    // An id of zero or less stands for no sound of this kind.
    if (id <= 0) return;
    engine::AudioEngine::getInstance()->playEffect(
        soundPath(kEffectFolder, std::string(prefix) + std::to_string(id)), false, 1.0f, 0.0f, 1.0f);
}

// ---- resource caches ----

namespace {

// A bare file name: no folder part, no parent reference.
bool isBareFileName(const std::string& name) {
    // Two dots are refused anywhere in the name, so even "a..b" fails.
    if (name.empty() || name == "." || name.find("..") != std::string::npos) return false;
    // Both slash directions count as folder separators. A zero byte is refused because C file
    // functions would end the path there.
    return name.find_first_of("/\\") == std::string::npos && name.find('\0') == std::string::npos;
}

} // namespace

namespace {

const char* const kPngFolder = "DUV_QOV_RPG/PNG/";
const char* const kJsnFolder = "DUV_QOV_RPG/JSN/";
const char* const kActFolder = "DUV_QOV_RPG/ACT/";

// The full path of an asset, or the asset name when it is not found (the
// engine then reports the missing file).
std::string resolved(const std::string& asset) {
    std::string full = engine::FileUtils::getInstance()->fullPathForFilename(asset);
    return full.empty() ? asset : full;
}

// A texture may be cached under the asset name or under its full path, so both keys are removed.
void removeTexture(const std::string& asset) {
    engine::TextureCache* textures = engine::TextureCache::getInstance();
    textures->removeTextureForKey(asset);
    std::string full = engine::FileUtils::getInstance()->fullPathForFilename(asset);
    if (!full.empty()) textures->removeTextureForKey(full);
}

void loadSheet(const std::string& name) {
    engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(resolved(kPngFolder + name + ".plist"));
}

// Must resolve the sheet's path as loadSheet() does, so that the frames are found under the same
// name. The texture is cached separately and goes last.
void unloadSheet(const std::string& name) {
    engine::SpriteFrameCache::getInstance()->removeSpriteFramesFromFile(resolved(kPngFolder + name + ".plist"));
    removeTexture(kPngFolder + name + ".png");
}

void loadArmature(const std::string& name) {
    const std::string base = kJsnFolder + name;
    engine::ArmatureDataManager::getInstance()->addArmatureFileInfo(base + ".png", base + ".plist", base + ".xml");
}

// Undoes loadArmature() in three steps, because the skeleton data, the sprite frames and the
// texture sit in three different caches.
void unloadArmature(const std::string& name) {
    const std::string base = kJsnFolder + name;
    engine::ArmatureDataManager::getInstance()->removeArmatureFileInfo(base + ".xml");
    engine::SpriteFrameCache::getInstance()->removeSpriteFramesFromFile(resolved(base + ".plist"));
    removeTexture(base + ".png");
}

} // namespace

// The owner is recorded even when the sheet was loaded already, so a process-wide owner 1 can take
// over an entry of 0. Owner -1 leaves no new entry, so a name without one is loaded again at the
// next call.
void Tool::initPlistCache(std::string& name, int owner) {
    if (ResourceCache::needsLoad(mainPlistCache, name)) loadSheet(name);
    updateMainCacheState(owner, mainPlistCache, name);
}

// The mask names the owners whose entries may go: 1 frees entries of owner 0, 2 frees those of
// owner 1, and 0 frees only names that no owner holds.
void Tool::removePlistCache(std::string& name, int mask) {
    if (!ResourceCache::mayUnload(mainPlistCache, name, mask)) return;
    unloadSheet(name);
    ResourceCache::markUnloaded(mainPlistCache, name);
}

void Tool::initXMLCache(std::string& name, int owner) {
    if (ResourceCache::needsLoad(mainXMLCache, name)) {
        // Changes the caller's string, so the owner is recorded under the localized name and a
        // later removeXMLCache() with the same string finds that entry.
        name = getResNameWithLanguage(name);
        loadArmature(name);
    }
    updateMainCacheState(owner, mainXMLCache, name);
}

void Tool::removeXMLCache(std::string& name, int mask) {
    if (!ResourceCache::mayUnload(mainXMLCache, name, mask)) return;
    unloadArmature(name);
    ResourceCache::markUnloaded(mainXMLCache, name);
}

// Frame animations have no owner map: each call loads, and each removeAnXMLCache() frees, whoever
// else uses them.
void Tool::initAnXMLCache(std::string& name) {
    Singleton<AnimatePacker>::getInstance()->loadAnimations((kActFolder + name + ".xml").c_str());
}

void Tool::removeAnXMLCache(std::string& name) {
    Singleton<AnimatePacker>::getInstance()->freeAnimations((kActFolder + name + ".xml").c_str());
    removeTexture(kActFolder + name + ".png");
}

void Tool::updateMainCacheState(int owner, std::map<std::string, int>& cache, std::string name) {
    ResourceCache::record(owner, cache, name);
}

void Tool::initMusicEffCache(std::string& name, int owner) {
    if (ResourceCache::needsLoad(mainMusicEffCache, name))
        engine::AudioEngine::getInstance()->preloadEffect(soundPath(kEffectFolder, name));
    updateMainCacheState(owner, mainMusicEffCache, name);
}

void Tool::removeMusicEffCache(std::string& name, int mask) {
    if (!ResourceCache::mayUnload(mainMusicEffCache, name, mask)) return;
    engine::AudioEngine::getInstance()->unloadEffect(soundPath(kEffectFolder, name));
    ResourceCache::markUnloaded(mainMusicEffCache, name);
}

// Preloading is followed by a stop, so music that is playing at this moment ends.
void Tool::initMusicBGCache(std::string& name) {
    engine::AudioEngine* audio = engine::AudioEngine::getInstance();
    audio->preloadBackgroundMusic(soundPath(kMusicFolder, name));
    audio->stopBackgroundMusic(false);
}

void Tool::removeMusicBGCache(std::string&) {}

void Tool::removePicCache(std::string& name) {
    engine::TextureCache::getInstance()->removeTextureForKey(kPngFolder + name + ".png");
}

void Tool::removeMainCacheOfNoUse(std::map<std::string, int>& xmlNames,
                                  std::map<std::string, int>& soundNames,
                                  std::map<std::string, int>& keepXml,
                                  std::map<std::string, int>& keepSounds, int owner, int bit) {
    // Bit 0 gives mask 1, which matches entries of owner 0; bit 1 gives mask 2, which matches
    // owner 1.
    const int mask = Calc(2, bit);
    for (auto it = xmlNames.begin(); it != xmlNames.end();) {
        // An entry goes when it has the given owner and the next set of resources does not need
        // it.
        if (it->second == owner && keepXml.count(it->first) == 0) {
            // A copy, because the map's key is const while the remove call takes a string it could
            // change.
            std::string name = it->first;
            // The map may be the cache itself; the unload only changes values.
            removeXMLCache(name, mask);
            // erase() returns the next entry, which keeps the loop valid. The name leaves this map
            // even when the mask kept its resource loaded.
            it = xmlNames.erase(it);
        } else {
            ++it;
        }
    }
    for (auto it = soundNames.begin(); it != soundNames.end();) {
        if (it->second == owner && keepSounds.count(it->first) == 0) {
            std::string name = it->first;
            removeMusicEffCache(name, mask);
            it = soundNames.erase(it);
        } else {
            ++it;
        }
    }
}

void Tool::removeRes() {}

// Returns 0 on success and -1 on failure. The name is checked before it is joined to the writable
// folder, and a null text writes an empty file.
int Tool::saveFile(const char* text, std::string name) {
    if (!isBareFileName(name)) {
        PLOG_W(kTag, "saveFile: refused file name");
        return -1;
    }
    engine::FileUtils* files = engine::FileUtils::getInstance();
    std::string folder = files->getWritablePath();
    if (folder.empty()) {
        PLOG_E(kTag, "saveFile: no writable folder");
        return -1;
    }
    if (!files->writeStringToFile(text ? text : "", folder + name)) {
        PLOG_E(kTag, "saveFile: cannot write %s", name.c_str());
        return -1;
    }
    return 0;
}

// ---- sprites ----

engine::Sprite* Tool::getPNG(std::string name) {
    return engine::Sprite::createWithSpriteFrameName(name + ".png");
}

namespace {

// The offsets assume a centred anchor. Mode 0 centres the sprite on x, y; 1 puts its lower left
// corner at the parent's origin; 2 uses the window's centre; 3 takes x, y as the top left corner;
// 4 as the middle of the left edge. In mode 3 a 100 by 40 sprite at 10, 200 lands on 60, 180.
// Other modes leave the position alone.
void placeSprite(engine::Sprite* sprite, int x, int y, int mode) {
    if (!sprite) return;
    const engine::Size size = sprite->getContentSize();
    const float w = size.width;
    const float h = size.height;
    switch (mode) {
    case 0:
        sprite->setPosition(engine::Vec2(static_cast<float>(x), static_cast<float>(y)));
        break;
    case 1:
        sprite->setPosition(engine::Vec2(w / 2, h / 2));
        break;
    case 2: {
        engine::Size win = engine::Director::getInstance()->getWinSize();
        sprite->setPosition(engine::Vec2(win.width / 2, win.height / 2));
        break;
    }
    case 3:
        sprite->setPosition(engine::Vec2(x + w / 2, y - h / 2));
        break;
    case 4:
        sprite->setPosition(engine::Vec2(x + w / 2, static_cast<float>(y)));
        break;
    default:
        break;
    }
}

} // namespace

engine::Sprite* Tool::getPNG(std::string name, int x, int y, int mode) {
    engine::Sprite* sprite = getPNG(name);
    placeSprite(sprite, x, y, mode);
    return sprite;
}

// Loads a picture file of its own instead of a sheet frame. Index 0 gives "name.png" and index 2
// gives "name_2.png".
engine::Sprite* Tool::getPNG(int index, std::string name, int x, int y, int mode) {
    std::string file = kPngFolder + name + (index == 0 ? std::string() : "_" + std::to_string(index)) + ".png";
    engine::Sprite* sprite = engine::Sprite::create(file);
    placeSprite(sprite, x, y, mode);
    return sprite;
}

engine::Sprite* Tool::getGoodsSprite(std::string frame, int stars) {
    engine::Sprite* item = engine::Sprite::createWithSpriteFrameName(frame);
    // Star counts outside 1 to 5 get no badge, and the plain item is returned.
    if (!item || stars < 1 || stars > 5) return item;
    engine::Sprite* badge = engine::Sprite::createWithSpriteFrameName("gItem_Star_" + std::to_string(stars) + ".png");
    if (!badge) return item;
    const engine::Size b = badge->getContentSize();
    // Keeps the badge 4 points from the left and top edges: a 20 by 20 badge on an item 80 high is
    // centred at 14, 66.
    badge->setPosition(engine::Vec2(b.width / 2 + 4, item->getContentSize().height - 4 - b.height / 2));
    item->addChild(badge, 1);
    return item;
}

// The quality frame is required and carries the icon as a centred child. A missing icon still
// gives the bare frame, while a missing frame gives null.
engine::Sprite* Tool::getGoodsBBSprite(int id, int quality) {
    engine::Sprite* base = engine::Sprite::createWithSpriteFrameName("gItem_tb_nt_" + std::to_string(quality) + ".png");
    if (!base) return nullptr;
    engine::Sprite* icon = engine::Sprite::createWithSpriteFrameName("gItem_tb_" + std::to_string(id) + ".png");
    if (icon) {
        const engine::Size s = base->getContentSize();
        icon->setPosition(engine::Vec2(s.width / 2, s.height / 2));
        base->addChild(icon, 1);
    }
    return base;
}

// ---- nodes ----

void Tool::setNodeRecursion(engine::Node* node, std::function<void(engine::Node*)> visit) {
    if (!node || !visit) return;
    visit(node);
    // The visit may change the children; walk the list as it was after it.
    const std::vector<engine::Node*>& now = node->getChildren();
    // The copy holds references, so a child stays alive until its turn even if a visit removes it
    // from its parent.
    const std::vector<engine::RefPtr<engine::Node>> children(now.begin(), now.end());
    for (const auto& child : children) setNodeRecursion(child.get(), visit);
}

void Tool::setNodeOpacity(engine::Node* node, int opacity) {
    // Only the low byte counts: 255 stays 255, but 256 becomes 0.
    const uint8_t value = static_cast<uint8_t>(opacity & 0xFF);
    setNodeRecursion(node, [value](engine::Node* n) { n->setOpacity(value); });
}

namespace {

// Each colour channel becomes the mean of the three, and the texture's alpha is kept: 0.9, 0.3,
// 0.3 gives about 0.5.
const char* const kGreyFragment =
    "#ifdef GL_ES\n"
    "precision mediump float;\n"
    "#endif\n"
    "varying vec4 v_fragmentColor;\n"
    "varying vec2 v_texCoord;\n"
    "uniform sampler2D CC_Texture0;\n"
    "void main() {\n"
    "    vec4 c = texture2D(CC_Texture0, v_texCoord);\n"
    "    float grey = (c.r + c.g + c.b) * 0.3333;\n"
    "    gl_FragColor = vec4(grey, grey, grey, c.a);\n"
    "}\n";

} // namespace

// Builds a new program on each call and sets it on this node only, not on its children. When the
// build fails the node keeps its current shader.
void Tool::setGreyShaderForNode(engine::Node* node) {
    if (!node) return;
    engine::GLProgram* program = ShaderSprite::buildProgram(kGreyFragment);
    if (!program) return;
    node->setGLProgramState(engine::GLProgramState::create(program));
}

// Directions 1 and 2 each set one flip and leave the other as it was, so 1 followed by 2 flips
// both ways. Only 0 clears them.
void Tool::setSpriteDir(engine::Sprite* sprite, int dir) {
    if (!sprite) return;
    if (dir == 1) {
        sprite->setFlippedX(true);
    } else if (dir == 2) {
        sprite->setFlippedY(true);
    } else if (dir == 0) {
        sprite->setFlippedX(false);
        sprite->setFlippedY(false);
    }
}

// Runs done after 0.1 s and leaves the node in place; taking it away is up to done.
void Tool::removePlayingArmature(engine::Node* node, std::function<void()> done) {
    if (!node) return;
    node->runAction(engine::Sequence::create(engine::DelayTime::create(0.1f),
                                             engine::CallFunc::create(std::move(done)), nullptr));
}

// The node goes 0.1 s later through an action, not inside this call, so an animation callback that
// is still using it can finish first.
void Tool::removePlayingArmature(engine::Node* node) {
    if (!node) return;
    node->runAction(engine::Sequence::create(engine::DelayTime::create(0.1f),
                                             engine::RemoveSelf::create(true), nullptr));
}

// The squares are summed in double, so large coordinates neither overflow nor lose as much
// precision as in float.
float Tool::getToPointDistance(const engine::Vec2& a, engine::Vec2 b) {
    double dx = static_cast<double>(a.x) - static_cast<double>(b.x);
    double dy = static_cast<double>(a.y) - static_cast<double>(b.y);
    return static_cast<float>(std::sqrt(dx * dx + dy * dy));
}

// ---- tints ----

namespace {

// A tint of 255 keeps the channel and 0 makes it black. The fraction is cut off: 200 under 128 is
// 100.39 and becomes 100.
uint8_t tintChannel(uint8_t c, uint8_t t) {
    return static_cast<uint8_t>(static_cast<float>(c) * static_cast<float>(t) / 255.0f);
}

engine::Color3B tinted(const engine::Color3B& c, const engine::Color3B& t) {
    return engine::Color3B(tintChannel(c.r, t.r), tintChannel(c.g, t.g), tintChannel(c.b, t.b));
}

} // namespace

void Tool::addColor3B(engine::Node* node, const engine::Color3B& tint) {
    if (!node) return;
    node->setColor(tinted(node->getDisplayedColor(), tint));
    // Remembered so that removeColor3B() can work out the colour from the tints that remain.
    addColorMap.tintsOf(node).push_back(tint);
}

void Tool::removeColor3B(engine::Node* node, const engine::Color3B& tint) {
    ColorTintMap::Tints* tints = addColorMap.find(node);
    if (!tints) return;
    for (auto it = tints->begin(); it != tints->end(); ++it) {
        if (it->r == tint.r && it->g == tint.g && it->b == tint.b) {
            tints->erase(it);
            // Only the first equal tint goes, so a tint added twice has to be removed twice.
            break;
        }
    }
    // Multiplying with cut-off fractions can't be undone by dividing, so the remaining tints are
    // applied again from white. With no tint left the node becomes white.
    engine::Color3B w(255, 255, 255);
    for (const engine::Color3B& u : *tints) w = tinted(w, u);
    node->setColor(w);
}

// Mixes the colour with white as if drawn at this opacity over a white ground: 255 keeps the
// colour and 0 gives white. At opacity 51 a channel of 100 becomes about 224.
engine::Color3B Tool::getOpaColor3B(const engine::Color3B& colour, unsigned char opacity) {
    const float a = static_cast<float>(255 - opacity) / 255.0f;
    auto channel = [a](uint8_t c) {
        return static_cast<uint8_t>((1.0f - a) * static_cast<float>(c) + a * 255.0f);
    };
    return engine::Color3B(channel(colour.r), channel(colour.g), channel(colour.b));
}

// ---- game state ----

namespace {
// By place in the asking order.
std::map<int, Tool::BattlePause> battlePauses;
ZAMO_RESET_TO_START(battlePauses);
} // namespace

// One pause is kept per order. A new one replaces the old, and an empty function takes the entry
// away, which a screen needs when it goes.
void Tool::setBattlePause(int order, BattlePause pause) {
    if (pause) battlePauses[order] = std::move(pause);
    else battlePauses.erase(order);
}

void Tool::gamePauseInEnterBackground() {
    // A copy: a pause may open a panel whose screen registers or goes.
    const std::map<int, BattlePause> pauses = battlePauses;
    for (const auto& entry : pauses) {
        // The map yields the lowest order first, and the first pause that returns true ends the
        // asking.
        if (entry.second()) return;
    }
}

// Gives a box for kind 1 only and null for any other kind. The box is not added to a scene here,
// so the caller has to show it.
UI_MsgBox* Tool::getUserErrMsgBox(int kind) {
    if (kind != 1) return nullptr;
    UI_MsgBox* box = UI_MsgBox::createMsgBox();
    if (box) box->initShowContentNoEvent(getStringFormat("TS_USER_DATA_ERR_NOIN_NET", {"\n"}),
                                         engine::TextHAlignment::LEFT);
    return box;
}

bool Tool::hasSXById(int id) {
    if (!userDB) return false;
    char sql[96];
    // The number takes at most 11 characters, so the query stays well within the buffer.
    std::snprintf(sql, sizeof sql, "select * from my_fight_npc where id=%d", id);
    std::vector<Game_Result_Data> rows;
    // A failed query counts as not found, the same as no open database.
    if (userDB->getDataInfo(sql, rows) != 0) return false;  // SQLITE_OK is 0
    return !rows.empty();
}

bool Tool::judgeMerchantTrigger() {
    // Both values are packed dates, so a plain number comparison tells whether the day has come.
    if (getcurrTime() < userSetting.d7_time) return false;
    if (userSetting.d7_num > 1) return false;
    return game_pc.userCKList.size() >= 9;
}

void Tool::initFightNPCResCache(FIGHT_NPC_INFO* fighter, std::map<std::string, int>& xmlNames,
                                std::map<std::string, int>& soundNames, bool load, int value,
                                bool withSkills, int owner) {
    FightResWalk walk(xmlNames, load, value, withSkills, owner);
    walk.walk(fighter, soundNames);
}

// Lets a caller pass a temporary map when it does not need the sound names back.
void Tool::initFightNPCResCache(FIGHT_NPC_INFO* fighter, std::map<std::string, int>& xmlNames,
                                std::map<std::string, int>&& soundNames, bool load, int value,
                                bool withSkills, int owner) {
    // Inside the function soundNames is a named variable, so this picks the overload above and
    // does not call itself.
    initFightNPCResCache(fighter, xmlNames, soundNames, load, value, withSkills, owner);
}

// ---- labels ----

namespace {

bool fontFallbackReported = false;
ZAMO_RESET_TO_START(fontFallbackReported);

// The label font: the table's TrueType file, or the system font of that
// name when the file is not on the search path (reported once).
engine::Label* makeFontLabel(const std::string& text, float size, const engine::Size& dimensions,
                             engine::TextHAlignment h, engine::TextVAlignment v) {
    const std::string font = Tool::getString("PHONE_SYSTEM_FONT_TTF");
    if (!font.empty() && engine::FileUtils::getInstance()->isFileExist(font)) {
        // A file that exists may still fail to load as a font, in which case the system font below
        // is used.
        if (engine::Label* label = engine::Label::createWithTTF(text, font, size, dimensions, h, v)) return label;
    }
    if (!fontFallbackReported) {
        fontFallbackReported = true;
        PLOG_W(kTag, "label font file missing; using the system font");
    }
    return engine::Label::createWithSystemFont(text, font, size, dimensions, h, v);
}

} // namespace

engine::Label* Tool::getGameTxtLable(std::string text, float size, const engine::Color3B& colour,
                                     const engine::Size& dimensions, engine::TextHAlignment h,
                                     engine::TextVAlignment v) {
    engine::Label* label = makeFontLabel(text, size, dimensions, h, v);
    if (label) label->setColor(colour);
    return label;
}

engine::Label* Tool::getTxtLableNoShaDow(std::string text, float size, const engine::Color3B& colour,
                                         engine::TextHAlignment h, engine::TextVAlignment v) {
    return getGameTxtLable(text, size, colour, engine::Size(0, 0), h, v);
}

engine::Label* Tool::getTxtLable(std::string text, float size, const engine::Color3B& colour,
                                 engine::TextHAlignment h, engine::TextVAlignment v) {
    engine::Label* label = getTxtLableNoShaDow(text, size, colour, h, v);
    // Adds a half-transparent black shadow, two points below the text and without blur; this is
    // all that sets it apart from getTxtLableNoShaDow().
    if (label) label->enableShadow(engine::Color4B(0, 0, 0, 155), engine::Size(0, -2), 0);
    return label;
}

// The width limit applies to the text before scaling, so a limit of 100 at scale 2 can take 200
// points on the screen.
engine::Label* Tool::getBMFont_NC(std::string text, std::string font, float scale, float maxWidth,
                                  float x, float y, engine::TextHAlignment h) {
    engine::Label* label = engine::Label::createWithBMFont("DUV_QOV_RPG/FONT/" + font + ".fnt", text, h,
                                                           static_cast<int>(maxWidth), engine::Vec2(0, 0));
    if (!label) return nullptr;
    label->setPosition(engine::Vec2(x, y));
    label->setScale(scale);
    return label;
}

namespace {

void writeNumber(engine::Label* label, int shown, int total) {
    if (!label) return;
    char text[32];
    // A negative total means there is none: 7 is written as "7", and with a total of 10 as "7/10".
    if (total < 0)
        std::snprintf(text, sizeof text, "%i", shown);
    else
        std::snprintf(text, sizeof text, "%i/%i", shown, total);
    label->setString(text);
}

// A 64-bit sum kept within the int range.
int clampedInt(long long value) {
    if (value > INT_MAX) return INT_MAX;
    if (value < INT_MIN) return INT_MIN;
    return static_cast<int>(value);
}

// `shown` one step toward `target`, never past it: true when it would have passed.
bool stepToward(int& shown, long long step, int target) {
    // Summed in 64 bits, so a large step can't wrap around. From 95 with step 10 and target 100
    // the sum 105 has passed, so shown becomes 100 and the result is true; from 90 it lands
    // exactly on 100 and the result is false.
    const long long next = shown < target ? static_cast<long long>(shown) + step : static_cast<long long>(shown) - step;
    const bool passed = shown < target ? next > target : next < target;
    shown = passed ? target : clampedInt(next);
    return passed;
}

} // namespace

// Called repeatedly, it counts shown toward target in growing steps. From 0 with step 1, increment
// 2 and target 10 it shows 1, 4, 9 and then 10, because 9 + 7 would pass it.
void Tool::tbNumberData(int& shown, int& step, int startStep, int increment, int target,
                        engine::Label* label, int total) {
    if (shown == target) return;
    // Passing the target resets the step, so the next count starts slowly again. The increment
    // below is still added, so that count begins with startStep + increment.
    if (stepToward(shown, step, target)) step = startStep;
    writeNumber(label, shown, total);
    step = clampedInt(static_cast<long long>(step) + increment);
}

void Tool::tbNumberData(int& shown, int step, int target, engine::Label* label, int total) {
    // With a total the label is written even when shown has arrived, so a changed total still
    // appears.
    if (shown == target && total < 0) return;
    if (shown != target) stepToward(shown, step, target);
    writeNumber(label, shown, total);
}

// ---- skeletal animations ----

engine::Armature* Tool::getJsonAct(std::string name) {
    engine::ArmatureDataManager::getInstance()->addArmatureFileInfo(kJsnFolder + name + ".ExportJson");
    return engine::Armature::create(name);
}

engine::Armature* Tool::getJsonAct(int id) {
    return getJsonAct(std::to_string(id));
}

namespace {

// Puts the skin frame on the bone as display 0 when both exist.
void reskinBone(engine::Armature* armature, const std::string& frame, const std::string& bone) {
    // Each missing part, be it frame, bone or skin, ends the change and leaves the bone with its
    // present display.
    if (!engine::SpriteFrameCache::getInstance()->hasSpriteFrame(frame)) return;
    engine::Bone* target = armature->getBone(bone);
    if (!target) return;
    engine::BoneSkin* skin = engine::BoneSkin::createWithSpriteFrameName(frame);
    if (!skin) return;
    target->addDisplay(skin, 0);
    // Adding the display only stores it; the switch to index 0 makes it visible.
    target->changeDisplayWithIndex(0, true);
}

} // namespace

void Tool::changeAtkArmBone(int heroId, std::string armName, engine::Armature* armature, int count) {
    if (!armature) return;
    for (int i = 1; i <= count; ++i) {
        // Piece numbers start at 1 in both names: hero 7 with "x" puts frame "Skin_7_Z_A_1.png" on
        // bone "L_x_A_1".
        reskinBone(armature, "Skin_" + std::to_string(heroId) + "_Z_A_" + std::to_string(i) + ".png",
                   "L_" + armName + "_A_" + std::to_string(i));
    }
}

// The variant counts from 0 but the frame names from 1: "F_HS_2" with variant 0 and piece 1 uses
// "HS_Skin_F_HS_2_1_1.png" on bone "L_F_HS_2_A_1".
void Tool::changeHSBone(std::string name, engine::Armature* armature, int variant, int count) {
    if (!armature) return;
    for (int i = 1; i <= count; ++i) {
        reskinBone(armature,
                   "HS_Skin_" + name + "_" + std::to_string(variant + 1) + "_" + std::to_string(i) + ".png",
                   "L_" + name + "_A_" + std::to_string(i));
    }
}

// Tells how many numbered bones of an armature take a skin. An unknown kind gives 0, so
// changeHSBone() then changes nothing.
int Tool::getHSChangeBoneNum(int kind) {
    switch (kind) {
    case 1: return 4;
    case 2: return 1;
    case 3: case 4: case 5: return 2;
    case 6: return 3;
    default: return 0;
    }
}

engine::Armature* Tool::getHSArmature(int kind, int variant) {
    const std::string name = "F_HS_" + std::to_string(kind);
    engine::Armature* armature = engine::Armature::create(name);
    if (armature) changeHSBone(name, armature, variant, getHSChangeBoneNum(kind));
    return armature;
}

// Loads the animations together with the batch, since both come from files of the same name and
// the batch draws from that texture.
engine::SpriteBatchNode* Tool::getSpriteBatchNode(std::string name) {
    Singleton<AnimatePacker>::getInstance()->loadAnimations((kActFolder + name + ".xml").c_str());
    return engine::SpriteBatchNode::create(kActFolder + name + ".png", 29);
}

// ---- toast ----

namespace {

// Each node gets an action of its own, made inside the visit, because one action can run on only
// one target at a time.
void fadeTree(engine::Node* root, float duration, bool in) {
    Tool::setNodeRecursion(root, [duration, in](engine::Node* n) {
        n->runAction(in ? static_cast<engine::Action*>(engine::FadeIn::create(duration))
                        : static_cast<engine::Action*>(engine::FadeOut::create(duration)));
    });
}

} // namespace

// Shows a short message over the running scene that removes itself after 0.4 + 1.8 + 0.3 = 2.5 s.
// Without a running scene or the background frame nothing is shown.
void Tool::createMsgLabel(std::string text) {
    engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    if (!scene) return;
    engine::Scale9Sprite* bg = engine::Scale9Sprite::createWithSpriteFrameName("w_tccd_bg.png");
    if (!bg) return;
    bg->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    engine::Label* label = getTxtLable(text, 22, engine::Color3B(255, 255, 255), engine::TextHAlignment::CENTER,
                                       engine::TextVAlignment::TOP);
    if (label) {
        // The line width is set before the height is read, because wrapping decides how tall the
        // text is.
        label->setMaxLineWidth(bg->getContentSize().width - 60);
        bg->addChild(label);
        const float needed = label->getContentSize().height + 20;
        // The background only grows: text 90 high needs 110, while shorter text keeps the frame's
        // own height.
        if (bg->getContentSize().height < needed)
            bg->setContentSize(engine::Size(bg->getContentSize().width, needed));
        label->setPosition(engine::Vec2(bg->getContentSize().width / 2, bg->getContentSize().height / 2));
    }
    // Runs after the label was added, so both start transparent and the fade-in begins from
    // nothing.
    setNodeRecursion(bg, [](engine::Node* n) { n->setOpacity(0); });
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    const engine::Vec2 shown(win.width / 2, win.height - 130);
    scene->addChild(bg, 100);
    bg->setPosition(shown);
    // The first move goes to where the message already is and only fills the 0.4 s of the fade-in.
    // The fades run as separate actions on each node, so the moves beside them give the sequence
    // its timing.
    bg->runAction(engine::Sequence::create(
        engine::Spawn::create(engine::MoveTo::create(0.4f, shown),
                              engine::CallFuncN::create([](engine::Node* n) { fadeTree(n, 0.4f, true); }), nullptr),
        engine::DelayTime::create(1.8f),
        engine::Spawn::create(engine::MoveTo::create(0.3f, engine::Vec2(win.width / 2, win.height + 80)),
                              engine::CallFuncN::create([](engine::Node* n) { fadeTree(n, 0.3f, false); }), nullptr),
        engine::RemoveSelf::create(true), nullptr));
}

// ---- masked sprite ----

engine::Sprite* Tool::createMaskedSprite(engine::Sprite* src, const char* maskFile) {
    if (!src || !maskFile || !engine::FileUtils::getInstance()->isFileExist(maskFile)) return nullptr;
    engine::Sprite* mask = engine::Sprite::create(maskFile);
    if (!mask) return nullptr;
    const engine::Size s = src->getContentSize();
    engine::RenderTexture* target =
        engine::RenderTexture::create(static_cast<int>(s.width), static_cast<int>(s.height));
    if (!target) return nullptr;
    const engine::Size m = mask->getContentSize();
    // Stretches the mask over the whole source: a 50 by 50 mask on a 100 by 200 source is scaled
    // by 2 and 4. An empty mask is left alone to avoid dividing by zero.
    if (m.width > 0 && m.height > 0) mask->setScale(s.width / m.width, s.height / m.height);
    const engine::Vec2 centre(s.width / 2, s.height / 2);
    mask->setPosition(centre);
    // The source sprite itself is moved and keeps the blend mode set below, so the caller should
    // not expect it back unchanged.
    src->setPosition(centre);
    // The mask overwrites the target, alpha included. The source is then multiplied by that alpha
    // and replaces the mask's colour, so it shows only where the mask is opaque.
    mask->setBlendFunc(engine::BlendFunc{engine::BlendFunc::ONE, engine::BlendFunc::ZERO});
    src->setBlendFunc(engine::BlendFunc{engine::BlendFunc::DST_ALPHA, engine::BlendFunc::ZERO});
    target->begin();
    // The mask must be drawn first, because the source's blending reads the alpha it leaves in the
    // target.
    mask->visit();
    src->visit();
    target->end();
    engine::Texture2D* texture = target->getSprite() ? target->getSprite()->getTexture() : nullptr;
    engine::Sprite* result = texture ? engine::Sprite::createWithTexture(texture) : engine::Sprite::create();
    if (!result) return nullptr;
    // Without a texture the result is an empty sprite, given the target's whole-number size so
    // that layouts still work.
    if (!texture) result->setContentSize(engine::Size(static_cast<float>(static_cast<int>(s.width)),
                                                      static_cast<float>(static_cast<int>(s.height))));
    // A render texture is stored upside down in OpenGL, so the sprite is flipped to stand upright.
    result->setFlippedY(true);
    return result;
}
