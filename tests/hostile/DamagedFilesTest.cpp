// The game started on damaged files: the writable folder's settings, device
// id, databases and planted links, and damaged package assets. Each start
// ends by itself without a crash or a sanitizer report, and the account's
// rows are as they were.
#include "HostileRun.h"
#include "NetFixture.h"

#include "tool/AnimatePacker.h"
#include "engine/Image.h"
#include "tool/Singleton.h"
#include "engine/SpriteFrameCache.h"

#include <filesystem>
#include <unistd.h>

namespace {

using hostile::accountUnchanged;
using hostile::prepareAccount;
using hostile::ranCleanly;
using hostile::startHost;
namespace fs = std::filesystem;

// The assertion inside this helper ends only the helper: when a write fails, the test is marked
// failed but the calling code still goes on to its next step.
void write(const std::string& path, const std::string& data) { ASSERT_TRUE(testsupport::writeFile(path, data)); }

// The step 131 is odd, so any 256 bytes in a row hold each byte value once: they begin 7, 138, 13,
// and the first NUL comes at index 211. Every length used below is larger than that, so each
// damaged file does contain NULs. The bytes depend on n alone, which makes a failure repeatable.
std::string bytesWithNuls(size_t n) {
    std::string s(n, '\0');
    for (size_t i = 0; i < n; ++i) s[i] = static_cast<char>((i * 131 + 7) % 256);
    return s;
}

// ---------------------------------------------------------------- writable folder

struct FolderDamage {
    const char* name;
    // A plain function pointer, so the lambdas in the table must capture nothing. The second
    // argument is a folder apart from the writable one, for cases that point out of it.
    void (*apply)(const std::string& writable, const std::string& outside);
};

// GoogleTest finds this overload through the type's namespace and shows the case by name rather
// than as raw bytes.
void PrintTo(const FolderDamage& d, std::ostream* os) { *os << d.name; }

// The damage is applied to a folder that has already been through prepareAccount, so a case may
// count on the files of earlier starts. Each name becomes part of a test name and has to be
// unique, with letters, digits and underscores only.
const FolderDamage kFolderDamages[] = {
    {"SettingsNotJson", [](const std::string& w, const std::string&) { write(w + "/UserDefault.json", "<html>"); }},
    {"SettingsNested300KB",
     [](const std::string& w, const std::string&) { write(w + "/UserDefault.json", std::string(300000, '[')); }},
    {"SettingsWrongTypes",
     [](const std::string& w, const std::string&) {
         // This one parses as JSON; only the values are off, being a number, an array, an object
         // and a null.
         write(w + "/UserDefault.json", R"({"udid":5,"uniKey":[],"uniKeyPending":{"a":"b"},"isShowPt":null})");
     }},
    {"SettingsBinaryWithNuls",
     [](const std::string& w, const std::string&) { write(w + "/UserDefault.json", bytesWithNuls(4096)); }},
    {"SettingsHuge",
     [](const std::string& w, const std::string&) {
         // Well-formed too, but with a single string of 3 << 20 = 3145728 characters.
         write(w + "/UserDefault.json", "{\"pad\":\"" + std::string(3 << 20, 'p') + "\"}");
     }},
    {"DeviceIdFileGarbage",
     [](const std::string& w, const std::string&) { write(w + "/DeviceId.txt", bytesWithNuls(5000)); }},
    {"EveryCopyOfTheDeviceIdLost",
     [](const std::string& w, const std::string&) {
         // Both files are spoiled in one case, because the cases above damage one of them and
         // leave the other in place.
         fs::remove(w + "/DeviceId.txt");
         write(w + "/UserDefault.json", "garbage");
     }},
    {"UserDatabaseGarbage",
     [](const std::string& w, const std::string&) {
         // The garbage has the length of the real database, so its size gives nothing away. The
         // length is taken before write replaces the file, and file_size throws if there is none.
         // No row survives here, so the account check can pass only if the start gets the rows
         // from another copy.
         write(w + "/USER.db", std::string(static_cast<size_t>(fs::file_size(w + "/USER.db")), '\x5a'));
     }},
    {"UserDatabaseJournalGarbage",
     [](const std::string& w, const std::string&) { write(w + "/USER.db-journal", bytesWithNuls(8192)); }},
    {"BackupCopyGarbage", [](const std::string& w, const std::string&) { write(w + "/USER.bak", bytesWithNuls(9000)); }},
    {"GameDatabaseGarbage",
     [](const std::string& w, const std::string&) { write(w + "/GAME.db", bytesWithNuls(40000)); }},
    {"PlantedLinks",
     [](const std::string& w, const std::string& outside) {
         // Each link has the name of a temporary or partial file and leads to the victim file. A
         // start that opened such a name and wrote through it would change the victim's text,
         // which the test compares afterwards. symlink fails if the name is already taken, so the
         // prepared folder must hold none of them.
         for (const char* name : {"UserDefault.json.tmp", "GAME.db.part", "USER.db.part", "USER.dl.part",
                                  "DeviceId.txt.tmp", "USER.bak.tmp"})
             ASSERT_EQ(symlink((outside + "/victim").c_str(), (w + "/" + name).c_str()), 0) << name;
     }},
};

class DamagedFolder : public ::testing::TestWithParam<FolderDamage> {};

// The victim is written before the damage so that the links have a real target. The account is
// checked after both starts, since the first could pass and still leave files behind that harm the
// second.
TEST_P(DamagedFolder, StartsCleanlyAndKeepsTheAccount) {
    testsupport::TempDir dir;
    testsupport::TempDir outside;
    write(outside.file("victim"), "untouched");
    const std::string writable = dir.file("w");
    ASSERT_TRUE(prepareAccount(writable));
    GetParam().apply(writable, outside.path());
    EXPECT_TRUE(ranCleanly(startHost(writable)));
    EXPECT_TRUE(accountUnchanged(writable));
    EXPECT_EQ(testsupport::readFile(outside.file("victim")), "untouched");
    // And the start after that, on what the damaged start left behind.
    EXPECT_TRUE(ranCleanly(startHost(writable)));
    EXPECT_TRUE(accountUnchanged(writable));
}

INSTANTIATE_TEST_SUITE_P(Files, DamagedFolder, ::testing::ValuesIn(kFolderDamages),
                         [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------- package assets
// What the host's start reads: the settings, the text table, the game
// database.

struct AssetDamage {
    const char* name;
    void (*apply)(const std::string& assets);
};

void PrintTo(const AssetDamage& d, std::ostream* os) { *os << d.name; }

// The objects are never closed: depth 2 gives {"a":{"a": and the 60000 levels used below make
// 300000 bytes. A parser that recurses for each level meets the full depth before it can see that
// the text is incomplete.
std::string nestedObjects(int depth) {
    std::string text;
    for (int i = 0; i < depth; ++i) text += "{\"a\":";
    return text;
}

const AssetDamage kStartAssetDamages[] = {
    {"SettingsNested", [](const std::string& a) { write(a + "/settings.json", nestedObjects(60000)); }},
    {"SettingsNotJson", [](const std::string& a) { write(a + "/settings.json", "not settings"); }},
    {"TextTableGarbage", [](const std::string& a) { write(a + "/strings.xml", bytesWithNuls(3000)); }},
    {"TextTableNested", [](const std::string& a) { write(a + "/strings.xml", std::string(200000, '<')); }},
    {"GameDatabaseGarbage", [](const std::string& a) { write(a + "/GAME.db", bytesWithNuls(50000)); }},
};

class DamagedAssets : public ::testing::TestWithParam<AssetDamage> {};

// The account is prepared on the built package and only then is a copy damaged, so the damage
// cannot affect the preparation or other cases.
TEST_P(DamagedAssets, StartCleanlyAndKeepTheAccount) {
    testsupport::TempDir dir;
    const std::string writable = dir.file("w");
    ASSERT_TRUE(prepareAccount(writable));
    const std::string assets = hostile::copyOfAssets(dir.path());
    GetParam().apply(assets);
    EXPECT_TRUE(ranCleanly(startHost(writable, {"--assets", assets})));
    EXPECT_TRUE(accountUnchanged(writable));
    // The sound package again: the account is all there.
    EXPECT_TRUE(ranCleanly(startHost(writable)));
    EXPECT_TRUE(accountUnchanged(writable));
}

INSTANTIATE_TEST_SUITE_P(Assets, DamagedAssets, ::testing::ValuesIn(kStartAssetDamages),
                         [](const auto& info) { return std::string(info.param.name); });

// What the screens load: the request layer's waiting animation (skeleton and
// sheet), a frame-animation file and its sheet, and a picture decoded from
// bytes. Run in the game's own process on a damaged copy of the package.

std::string boneChain(int bones) {
    // b0 has no parent and every later bone names the one before it, so boneChain(3) gives b0, b1
    // under b0 and b2 under b1. The depth of the tree equals the number of bones.
    std::string xml = "<skeleton width=\"96\" height=\"96\" originX=\"48\" originY=\"48\"><bone name=\"b0\"/>";
    for (int i = 1; i < bones; ++i)
        xml += "<bone name=\"b" + std::to_string(i) + "\" parent=\"b" + std::to_string(i - 1) + "\"/>";
    return xml + "<movement name=\"loading\" duration=\"1.0\" loop=\"1\"/></skeleton>";
}

std::string sheetNaming(const std::string& picture) {
    // Apart from the picture's path the sheet is ordinary, with one 96 by 96 frame, so the path is
    // what the case tests.
    return "<plist><dict><key>texture</key><string>" + picture +
           "</string><key>frames</key><dict><key>Loading_TS_ring.png</key><dict><key>x</key><integer>0</integer>"
           "<key>y</key><integer>0</integer><key>w</key><integer>96</integer><key>h</key><integer>96</integer>"
           "</dict></dict></dict></plist>";
}

std::string animationsNaming(const std::string& sheet) {
    return "<animations><plist>" + sheet +
           "</plist><animation><name>DropGoods_1</name><delay>0.08</delay>"
           "<spriteFrame>Loading_TS_ring.png</spriteFrame></animation></animations>";
}

// Paths without an extension, starting with a slash so that they can be appended directly to the
// package folder.
const char* const kLoading = "/DUV_QOV_RPG/JSN/Loading_TS";
const char* const kDrop = "/DUV_QOV_RPG/ACT/DropGoods";

const AssetDamage kLoadedAssetDamages[] = {
    {"SkeletonOfAHundredThousandBoneChain",
     [](const std::string& a) { write(a + kLoading + std::string(".xml"), boneChain(100000)); }},
    {"SkeletonGarbage", [](const std::string& a) { write(a + kLoading + std::string(".xml"), bytesWithNuls(2000)); }},
    {"SheetPictureByAbsolutePath",
     [](const std::string& a) { write(a + kLoading + std::string(".plist"), sheetNaming("/etc/passwd")); }},
    {"SheetPictureClimbingOut",
     [](const std::string& a) {
         // Going up from the root directory stays at the root, so surplus steps do no harm to the
         // path.
         write(a + kLoading + std::string(".plist"), sheetNaming("../../../../../../../../../etc/hostname"));
     }},
    {"SheetGarbage", [](const std::string& a) { write(a + kLoading + std::string(".plist"), bytesWithNuls(700)); }},
    {"AnimationSheetByAbsolutePath",
     [](const std::string& a) { write(a + kDrop + std::string(".xml"), animationsNaming(a + kLoading + ".plist")); }},
    {"AnimationSheetClimbingOut",
     [](const std::string& a) {
         write(a + kDrop + std::string(".xml"), animationsNaming("../../../../../../../../../etc/hostname"));
     }},
    {"AnimationGarbage", [](const std::string& a) { write(a + kDrop + std::string(".xml"), bytesWithNuls(900)); }},
    {"PictureClaimingAHugeSize",
     [](const std::string& a) {
         // The length 33 is passed because the text holds NULs and would otherwise end at the
         // first one. The header claims 0x4000, or 16384, pixels each way, and no picture data
         // follows it.
         write(a + kLoading + std::string(".png"),
               std::string("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR\0\0\x40\0\0\0\x40\0\x08\x06\0\0\0\x5a\x1b\x0e\x93", 33));
     }},
};

// NetFixture is already a test fixture, so only the parameter interface is added; TestWithParam
// would bring in a second Test base.
class DamagedLoadedAssets : public nettest::NetFixture, public ::testing::WithParamInterface<AssetDamage> {};

TEST_P(DamagedLoadedAssets, LoadWithoutACrashAndLeaveTheAccount) {
    testsupport::TempDir package;
    const std::string assets = hostile::copyOfAssets(package.path());
    GetParam().apply(assets);
    // The search path has to lead to the damaged copy before addLayer, which loads the waiting
    // animation.
    engine::FileUtils::getInstance()->setSearchPaths({assets});
    game_pc.money = 12345;
    // Called after money is set, as the end of the test expects 12345 both in the user row and in
    // game_pc.
    Game_Unpack::tbUserData();

    CurlHttp* layer = addLayer();  // loads and shows the waiting animation
    layer->sendData(1041, NetMode::kModal);
    Singleton<AnimatePacker>::getInstance()->loadAnimations("DUV_QOV_RPG/ACT/DropGoods.xml");
    const std::string picture = testsupport::readFile(assets + kLoading + ".png");
    engine::Image* image = engine::Image::create();
    // The result is not checked, since a damaged picture may be refused; the case asks only that
    // decoding does not crash.
    image->initWithImageData(reinterpret_cast<const unsigned char*>(picture.data()), picture.size());
    ASSERT_TRUE(pumpUntil([layer] { return !layer->hasModalInFlight(); }));
    // 90 steps of 1/60 s give 1.5 s of game time after the request has ended.
    step(1.0f / 60.0f, 90);
    Singleton<AnimatePacker>::getInstance()->freeAnimations("DUV_QOV_RPG/ACT/DropGoods.xml");
    EXPECT_EQ(firstInt("select money from user"), 12345);
    EXPECT_EQ(game_pc.money, 12345);
}

INSTANTIATE_TEST_SUITE_P(Assets, DamagedLoadedAssets, ::testing::ValuesIn(kLoadedAssetDamages),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
