#pragma once
// Static helpers every screen stands on: random numbers, texts, encodings,
// times, checksums, localized texts, resource caches, sound and node helpers.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/LabelAlignment.h"
#include "engine/Size.h"
#include "data/TextFormat.h"
#include "data/ToolSeam.h"

struct FIGHT_NPC_INFO;
struct FIGHT_SE_INFO;
class UI_MsgBox;

namespace engine {
class Armature;
class Label;
class Node;
class Sprite;
class SpriteBatchNode;
struct Color3B;
struct Vec2;
}

// random, a2ll, split, getSystemTimeS, getcurrTime, getDaysIntervalofDate,
// getString and getStringFormat are declared with the data layer's seam
// (data/ToolSeam.h), which every Tool caller sees through this header.
namespace Tool {
    // ---- numbers ----
    // Seeds the generator explicitly (host --seed, tests); later calls of
    // random() no longer seed from the clock.
    void seedRandom(long seed);
    int Calc(int a, int b);
    float Calcf(float x, int n);
    std::string int2str(int n);

    // ---- text ----
    char ToHex(unsigned char v);
    unsigned char FromHex(unsigned char ch);
    std::string urlEncode(std::string s);
    std::string urlDecode(std::string s);
    // 32 lower-case hex digits of the MD5 digest.
    std::string md5Hex(const std::string& data);
    std::string md5Hex(const void* data, size_t size);

    // ---- character sets ----
    int code_convert(const char* from, const char* to, char* in, size_t inLength,
                     char* out, size_t outLength);
    std::string u2a(char* text, int length);  // utf-8 -> gb2312
    std::string a2u(char* text, int length);  // gb2312 -> utf-8

    // ---- time ----
    // The wall clock in milliseconds since the epoch.
    using Clock = std::function<int64_t()>;
    // Replaces the wall clock (milliseconds since the epoch): the host's
    // frame clock, tests; an empty function restores the system clock.
    void setClockForTest(Clock clock);
    int64_t getCurrentTimeForSec();
    // Seconds of the date's local midnight, in 64 bits: a date past
    // 2038-01-19 (or a damaged one) does not wrap.
    int64_t convertDate(int yyyymmdd);

    // ---- data checksum ----
    // Values end at the first -1.
    void SignGameData(int key, int first, ...);
    bool CheckgameDataIsmodify(int key, int first, ...);
    // The salt appended to the signed values.
    std::string checksumSalt();

    // ---- localized text ----
    std::string getResNameWithLanguage(std::string name);
    void setArrayLanguage(std::string* names, int count);
    // Forgets the loaded text table (tests).
    void resetStringsForTest();

    // ---- resource caches
    // Owners: 1 whole process, 0 battle screens, negative records nothing.
    // Removal masks are sums of owner bits 2^owner (1 for owner <= 0).
    void initPlistCache(std::string& name, int owner);
    void removePlistCache(std::string& name, int mask);
    // Loads name's language variant and leaves that name in name.
    void initXMLCache(std::string& name, int owner);
    void removeXMLCache(std::string& name, int mask);
    void initMusicEffCache(std::string& name, int owner);
    void removeMusicEffCache(std::string& name, int mask);
    void initAnXMLCache(std::string& name);
    void removeAnXMLCache(std::string& name);
    void initMusicBGCache(std::string& name);
    void removeMusicBGCache(std::string& name);
    void removePicCache(std::string& name);
    void updateMainCacheState(int owner, std::map<std::string, int>& cache, std::string name);
    // Releases every name of xmlNames / soundNames recorded with owner and
    // not kept, and erases it from the map.
    void removeMainCacheOfNoUse(std::map<std::string, int>& xmlNames,
                                std::map<std::string, int>& soundNames,
                                std::map<std::string, int>& keepXml,
                                std::map<std::string, int>& keepSounds, int owner, int bit);
    // Preloads what one fighter needs in battle and enters its skeletal
    // animations in xmlNames and its sound effects in soundNames with value,
    // so the caller can release them by name.
    void initFightNPCResCache(FIGHT_NPC_INFO* fighter, std::map<std::string, int>& xmlNames,
                              std::map<std::string, int>& soundNames, bool load, int value,
                              bool withSkills, int owner);
    // The same with a sound map the caller does not keep (a copy).
    void initFightNPCResCache(FIGHT_NPC_INFO* fighter, std::map<std::string, int>& xmlNames,
                              std::map<std::string, int>&& soundNames, bool load, int value,
                              bool withSkills, int owner);
    void removeRes();
    // Writes text to a file of that bare name in the writable folder.
    // 0 on success; -1 for a name with a path separator or "..", or when
    // the file cannot be written.
    int saveFile(const char* text, std::string name);

    // ---- sprites
    // A sprite of the loaded frame name + ".png".
    engine::Sprite* getPNG(std::string name);
    // The same, placed by mode: 0 (x, y); 1 lower-left corner at the
    // parent's origin; 2 window centre; 3 upper-left corner at (x, y);
    // 4 middle of the left edge at (x, y); other modes leave it.
    engine::Sprite* getPNG(std::string name, int x, int y, int mode);
    // A sprite of the picture file name.png (index 0) or name_index.png.
    engine::Sprite* getPNG(int index, std::string name, int x, int y, int mode);
    // An item icon with the forge-level star badge for 1 to 5 stars.
    engine::Sprite* getGoodsSprite(std::string frame, int stars);
    engine::Sprite* getGoodsBBSprite(int id, int quality);
    // Loads ACT/name.xml and makes a batch node on ACT/name.png.
    engine::SpriteBatchNode* getSpriteBatchNode(std::string name);

    // ---- labels (the TrueType font named by "PHONE_SYSTEM_FONT_TTF")
    engine::Label* getGameTxtLable(std::string text, float size, const engine::Color3B& colour,
                                   const engine::Size& dimensions, engine::TextHAlignment h,
                                   engine::TextVAlignment v);
    engine::Label* getTxtLableNoShaDow(std::string text, float size, const engine::Color3B& colour,
                                       engine::TextHAlignment h, engine::TextVAlignment v);
    // With a shadow (0, 0, 0, 155) at (0, -2).
    engine::Label* getTxtLable(std::string text, float size, const engine::Color3B& colour,
                               engine::TextHAlignment h, engine::TextVAlignment v);
    // A bitmap-font label of FONT/font.fnt.
    engine::Label* getBMFont_NC(std::string text, std::string font, float scale, float maxWidth,
                                float x, float y, engine::TextHAlignment h);
    // Rolls shown toward target by a growing step; writes "%i" (total < 0)
    // or "%i/%i" into the label.
    void tbNumberData(int& shown, int& step, int startStep, int increment, int target,
                      engine::Label* label, int total);
    // The same by a fixed step.
    void tbNumberData(int& shown, int step, int target, engine::Label* label, int total);
    // A toast over the running scene for about 2.5 s.
    void createMsgLabel(std::string text);

    // ---- skeletal animations
    engine::Armature* getJsonAct(std::string name);
    engine::Armature* getJsonAct(int id);
    // Weapon skins "Skin_<heroId>_Z_A_<i>.png" on bones "L_<armName>_A_<i>".
    void changeAtkArmBone(int heroId, std::string armName, engine::Armature* armature, int count);
    void changeHSBone(std::string name, engine::Armature* armature, int variant, int count);
    int getHSChangeBoneNum(int kind);
    engine::Armature* getHSArmature(int kind, int variant);

    // ---- nodes
    // visit(node), then each child's subtree in child order.
    void setNodeRecursion(engine::Node* node, std::function<void(engine::Node*)> visit);
    void setNodeOpacity(engine::Node* node, int opacity);
    void setGreyShaderForNode(engine::Node* node);
    // 1 flips horizontally, 2 vertically, 0 clears both.
    void setSpriteDir(engine::Sprite* sprite, int dir);
    // After 0.1 s: done, or the node's removal from its parent.
    void removePlayingArmature(engine::Node* node, std::function<void()> done);
    void removePlayingArmature(engine::Node* node);
    float getToPointDistance(const engine::Vec2& a, engine::Vec2 b);
    // src cut out by the alpha of the picture file maskFile; null when
    // either is missing.
    engine::Sprite* createMaskedSprite(engine::Sprite* src, const char* maskFile);

    // ---- tints
    void addColor3B(engine::Node* node, const engine::Color3B& tint);
    void removeColor3B(engine::Node* node, const engine::Color3B& tint);
    engine::Color3B getOpaColor3B(const engine::Color3B& colour, unsigned char opacity);

    // ---- game state
    // Asks the registered battle pauses in their order until one's screen
    // exists: a running campaign battle is paused, or else a running endless
    // one.
    void gamePauseInEnterBackground();
    // A battle screen's background pause: pauses it when it is fighting and
    // its pause layer (tag 12776) is not open; returns whether the screen
    // exists. A battle screen registers its own while it lives, at its place
    // in the asking order (lower first; the screen names its place beside
    // its pause), and takes it off with a null pause. The PVP screen has
    // none.
    using BattlePause = std::function<bool()>;
    void setBattlePause(int order, BattlePause pause);
    // Kind 1: a plain message box with "TS_USER_DATA_ERR_NOIN_NET", not yet
    // added to a parent; null for any other kind.
    UI_MsgBox* getUserErrMsgBox(int kind);
    bool hasSXById(int id);
    // Whether the travelling merchant may appear today: the seven-day date
    // is reached, its counter is at most 1 and at least 9 stages are reached.
    bool judgeMerchantTrigger();

    // ---- sound (under the op_s switch)
    void playBackGroundMusic(std::string name);
    void stopBackGroundMusic();
    void setBackgroundMusicVolume(float volume);
    void pauseBackgroundMusic();
    void resumeBackgroundMusic();
    bool isBackgroundMusicPlaying();
    unsigned int playSoundEffect(std::string name, bool loop = false);
    void stopSoundEffect(int id);
    // A fighter's attack sound: 1 normal, 2 special effect, 3 special skill, 4 long range.
    void playSoundEffect(FIGHT_SE_INFO* sounds, int kind);

    // ---- the platform bridge's, reached through UiKitSeams
    // Opens the app's page in the store so that the player can rate it.
    void userTouchPJ();
} // namespace Tool

// The tools' side of the Tool functions the data layer declares
// (data/ToolSeam.h); ToolStart installs them.
namespace ToolBasics {
int random(int n);
long long a2ll(const char* text);
void split(const std::string& text, const std::string& delimiter, std::vector<std::string>* out);
int64_t getSystemTimeS();
int getcurrTime();
int getDaysIntervalofDate(int yyyymmdd);
std::string getString(const char* key);
std::string getStringFormat(const char* key, const std::vector<TextFormat::Arg>& args);
} // namespace ToolBasics
