// Localized texts, language variants of resource names and the device id.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/Label.h"
#include "data/GameGlobal.h"
#include "TestSupport.h"
#include "tool/Tool.h"
#include "net/ToolBridge.h"
#include "engine/UserDefault.h"

namespace {

// The tests write small property-list tables into a temporary directory, point the file utilities
// at it and check what Tool answers from them; later ones cover label fonts, language variants of
// resource names and the kept device id. The language suffix, Tool's loaded strings, the search
// paths and the stored settings are shared by the whole process, so the fixture puts them back
// before and after each test. A test that changes the suffix or the search path once a table has
// been read has to call resetStringsForTest() before it asks for a text again.
std::string plist(const std::string& body) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n<dict>\n" + body +
           "</dict>\n</plist>\n";
}

class ToolText : public ::testing::Test {
protected:
    // The order matters: the reset comes before the new paths, and the settings are reloaded only
    // after the writable path points at this test's own directory, so that a device id kept by an
    // earlier test is not picked up.
    void SetUp() override {
        engine::FileUtils::getInstance()->reset();
        engine::FileUtils::getInstance()->setSearchPaths({dir_.path()});
        engine::FileUtils::getInstance()->setWritablePath(dir_.path());
        engine::UserDefault::getInstance()->reload();
        languageSuffix = "";
        Tool::resetStringsForTest();
    }
    // Runs while dir_ still exists, because gtest destroys the fixture's members after TearDown.
    // The shared objects therefore stop pointing at the directory before it goes.
    void TearDown() override {
        languageSuffix = "";
        Tool::resetStringsForTest();
        engine::FileUtils::getInstance()->reset();
        engine::UserDefault::getInstance()->reload();
    }
    void writeTable(const std::string& name, const std::string& body) {
        // A fatal assertion in a helper leaves only the helper. The calling test runs on with the
        // failure recorded, and its later checks then fail for want of the table.
        ASSERT_TRUE(testsupport::writeFile(dir_.file(name), plist(body)));
    }
    testsupport::TempDir dir_;
};

TEST_F(ToolText, ReadsTheEditionsTableOnce) {
    writeTable("strings.xml", "<key>HELLO</key><string>ni hao</string>"
                              "<key>TS_NET_ERR_%i</key><string>err %i</string>");
    // This first request loads the table; the checks further down depend on it having happened
    // before the file is rewritten.
    EXPECT_EQ(Tool::getString("HELLO"), "ni hao");
    EXPECT_EQ(Tool::getString("TS_NET_ERR_%i"), "err %i");  // placeholder kept
    // The file on disk now disagrees with what was loaded, so the old text below can only come
    // from memory.
    writeTable("strings.xml", "<key>HELLO</key><string>changed</string>");
    EXPECT_EQ(Tool::getString("HELLO"), "ni hao");
    // Asked twice, because looking up an unknown key must not change the answer of the next
    // lookup.
    EXPECT_EQ(Tool::getString("MISSING"), "");
    EXPECT_EQ(Tool::getString("MISSING"), "");
}

TEST_F(ToolText, InternationalEditionReadsItsOwnTable) {
    // Both tables exist and hold the same key, so the text that comes back tells which file was
    // opened.
    writeTable("strings.xml", "<key>HELLO</key><string>ni hao</string>");
    writeTable("strings_en.xml", "<key>HELLO</key><string>hello</string>");
    // Set before the first getString(), since a table is kept once it is loaded.
    languageSuffix = "_en";
    EXPECT_EQ(Tool::getString("HELLO"), "hello");
}

TEST_F(ToolText, MissingTableGivesEmptyTexts) {
    // The failed load counts as the one load: the table written next is ignored until the strings
    // are reset.
    EXPECT_EQ(Tool::getString("HELLO"), "");
    writeTable("strings.xml", "<key>HELLO</key><string>late</string>");
    EXPECT_EQ(Tool::getString("HELLO"), "");  // never read twice
}

TEST_F(ToolText, FormattedTextFallsBackWhenPlaceholdersDoNotFit) {
    writeTable("strings.xml", "<key>COINS</key><string>%i coins</string>"
                              "<key>NAME</key><string>hi %s</string>");
    EXPECT_EQ(Tool::getStringFormat("COINS", {12}), "12 coins");
    // A string argument cannot fill %i, so the raw text comes back with its placeholder instead of
    // being formatted.
    EXPECT_EQ(Tool::getStringFormat("COINS", {"twelve"}), "%i coins");
    EXPECT_EQ(Tool::getStringFormat("NAME", {"Ossiv"}), "hi Ossiv");
    // Too few arguments are handled like a wrong kind: the text stays as it stands in the table.
    EXPECT_EQ(Tool::getStringFormat("NAME", {}), "hi %s");
}

TEST_F(ToolText, PackageTablesHoldTheFontKey) {
    for (const char* suffix : {"", "_en"}) {
        engine::FileUtils::getInstance()->setSearchPaths({testsupport::assetsDir()});
        languageSuffix = suffix;
        // Without this the second round would still answer from the table loaded for the empty
        // suffix, and strings_en.xml would go untested.
        Tool::resetStringsForTest();
        EXPECT_FALSE(Tool::getString("PHONE_SYSTEM_FONT_TTF").empty()) << suffix;
        // A text that does not take exactly this one string would come back raw, with %s still in
        // it, as in the fallback test above.
        EXPECT_EQ(Tool::getStringFormat("TS_USER_DATA_ERR_NOIN_NET", {"\n"}).find("%s"),
                  std::string::npos) << suffix;
    }
}

// Pairs a text key with sample arguments; their number and kinds have to fit the placeholders in
// both language tables.
struct KeyCase {
    const char* key;
    std::vector<TextFormat::Arg> args;  // what the callers format the text with
};

// Keys the shop, the price texts and the partner hall ask for.
TEST_F(ToolText, PackageTablesHoldTheShopAndUnlockTexts) {
    // An empty list means the text is used without arguments. STR_QOV_UNLOCK_TYPE_6 is the one
    // entry here with two, so its text needs two integer placeholders.
    const KeyCase cases[] = {
        {"GOLD_STR", {}},
        {"MONEY_STR", {}},
        {"PAY_ADD_GOLD_TS", {30}},
        {"PAY_ADD_MONEY_TS", {9600}},
        {"PAY_ADD_MAX_TLZ_TS", {10}},
        {"PAY_ADD_TLZ_TS", {60}},
        {"STR_CHAOZHI_LIBAO", {}},
        {"STR_HAOHUA_LIBAO", {}},
        {"STR_JOIN_FIGHT_NUM_SX", {}},
        {"STR_YUEKA_LIBAO", {}},
        {"STR_ZUNGUI_LIBAO", {}},
        {"USB_STR", {}},
        {"RMB_STR", {}},
        {"STR_QOV_UNLOCK_TYPE_1", {}},
        {"STR_QOV_UNLOCK_TYPE_2", {30000}},
        {"STR_QOV_UNLOCK_TYPE_3", {300}},
        {"STR_QOV_UNLOCK_TYPE_4", {}},
        {"STR_QOV_UNLOCK_TYPE_5", {}},
        {"STR_QOV_UNLOCK_TYPE_6", {2, 5}},
        {"STR_QOV_UNLOCK_TYPE_6_1", {}},
        {"STR_QOV_UNLOCK_TYPE_7", {}},
        {"STR_QOV_UNLOCK_TYPE_8", {}},
        {"STR_QOV_UNLOCK_TYPE_9", {}},
    };
    engine::FileUtils::getInstance()->setSearchPaths({testsupport::assetsDir()});
    for (const char* suffix : {"", "_en"}) {
        languageSuffix = suffix;
        Tool::resetStringsForTest();
        for (const KeyCase& c : cases) {
            // Read raw, not through getStringFormat(), because fits() has to see the placeholders
            // themselves.
            const std::string text = Tool::getString(c.key);
            // Checked apart from the fit: a missing key gives an empty text, which has no
            // placeholder that could clash with an empty argument list.
            EXPECT_FALSE(text.empty()) << suffix << " " << c.key;
            EXPECT_TRUE(TextFormat::fits(text, c.args)) << suffix << " " << c.key << ": " << text;
        }
    }
}

TEST_F(ToolText, LabelsUseThePackagedFontAndFallBackWithoutIt) {
    // The assets directory holds the font file, which is what makes the first label a TTF one.
    engine::FileUtils::getInstance()->setSearchPaths({testsupport::assetsDir()});
    engine::Label* ttf = Tool::getTxtLable("x", 20, engine::Color3B(255, 255, 255),
                                           engine::TextHAlignment::CENTER, engine::TextVAlignment::TOP);
    ASSERT_NE(ttf, nullptr);
    EXPECT_EQ(ttf->getKind(), engine::Label::Kind::TTF);
    EXPECT_EQ(ttf->getFontName(), "DUV_QOV_RPG/FONT/GameFont.ttf");
    EXPECT_TRUE(ttf->isShadowEnabled());
    EXPECT_EQ(ttf->getShadowColor().a, 155);
    EXPECT_FLOAT_EQ(ttf->getShadowOffset().height, -2.0f);
    // The same font name without the file on the search path: a system-font label.
    engine::FileUtils::getInstance()->setSearchPaths({dir_.path()});
    // The three colour channels differ, so the check of green against 2 would also notice swapped
    // channels.
    engine::Label* plain = Tool::getTxtLableNoShaDow("x", 20, engine::Color3B(1, 2, 3),
                                                     engine::TextHAlignment::LEFT, engine::TextVAlignment::TOP);
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(plain->getKind(), engine::Label::Kind::SystemFont);
    EXPECT_FALSE(plain->isShadowEnabled());
    EXPECT_EQ(plain->getColor().g, 2);
    // Neither label was added to a node, so nothing but the engine's pool still holds them. A
    // frame of zero seconds empties it without moving any time on.
    engine::Director::getInstance()->mainLoop(0.0f);  // drains the labels
}

// One renaming case: suffix goes into languageSuffix, then name is looked up and compared with
// expected.
struct NameCase {
    const char* suffix;
    const char* name;
    const char* expected;
};

TEST_F(ToolText, LanguageVariantsOfListedNames) {
    // Only a listed name gets the suffix, and it has to match as a whole and in case: "piantou"
    // and "PianTouX" stay as they are. A name that already ends in the suffix is not extended
    // again.
    const NameCase cases[] = {
        {"", "PianTou", "PianTou"},
        {"", "other", "other"},
        {"_en", "PianTou", "PianTou_en"},
        {"_en", "gPlist", "gPlist_en"},
        {"_en", "Sr", "Sr_en"},
        {"_en", "PianTou_en", "PianTou_en"},
        {"_en", "piantou", "piantou"},
        {"_en", "PianTouX", "PianTouX"},
        {"_en", "other", "other"},
    };
    for (const NameCase& c : cases) {
        languageSuffix = c.suffix;
        EXPECT_EQ(Tool::getResNameWithLanguage(c.name), c.expected) << c.suffix << " " << c.name;
    }
}

TEST_F(ToolText, ArrayRenameIsIdempotent) {
    languageSuffix = "_en";
    std::string names[] = {"aPlist", "F_NQ", "mine"};
    // A count of 0 must leave the array untouched, even though its first name is a listed one.
    Tool::setArrayLanguage(names, 0);
    EXPECT_EQ(names[0], "aPlist");
    Tool::setArrayLanguage(names, 3);
    // The second pass meets "aPlist_en" and "F_NQ_en" and must not turn them into names with a
    // doubled suffix.
    Tool::setArrayLanguage(names, 3);
    EXPECT_EQ(names[0], "aPlist_en");
    EXPECT_EQ(names[1], "F_NQ_en");
    EXPECT_EQ(names[2], "mine");
}

// Describes the form of a newly made id: exactly 32 lower-case hexadecimal digits. Upper-case
// digits fail here, although getUDID() keeps such an id when it is already stored.
bool isHex32(const std::string& s) {
    if (s.size() != 32) return false;
    for (char c : s)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    return true;
}

TEST_F(ToolText, DeviceIdIsMadeOnceAndKept) {
    std::string id = Tool::getUDID();
    EXPECT_TRUE(isHex32(id)) << id;
    EXPECT_EQ(Tool::getUDID(), id);
    // Throws away the settings held in memory, so the next call has to find the id on disk; that
    // works only if the first call saved it.
    engine::UserDefault::getInstance()->reload();
    EXPECT_EQ(Tool::getUDID(), id);
    EXPECT_EQ(engine::UserDefault::getInstance()->getStringForKey("udid"), id);
}

// An id that cannot key a database (blank, too long, control bytes) is
// replaced; any other kept id, upper-case ones included, is used as it is.
TEST_F(ToolText, DeviceIdThatCannotBeAKeyIsReplaced) {
    for (const std::string& bad : {std::string(), std::string(82, 'a'), std::string("bad id"), std::string("a\x01b")}) {
        // The bad value goes into both places an id is kept in. A usable id left in either one
        // would be taken instead of a new one being made.
        engine::UserDefault::getInstance()->setStringForKey("udid", bad);
        testsupport::writeFile(dir_.file("DeviceId.txt"), bad);
        std::string id = Tool::getUDID();
        EXPECT_TRUE(isHex32(id)) << id;
        EXPECT_NE(id, bad);
        std::remove(dir_.file("DeviceId.txt").c_str());
    }
}

TEST_F(ToolText, AnUpperCaseDeviceIdIsKept) {
    const std::string upper = "0123456789ABCDEF0123456789ABCDEF";
    engine::UserDefault::getInstance()->setStringForKey("udid", upper);
    // isHex32() would refuse this value, so the check shows that a kept id is not held to the form
    // of a new one.
    EXPECT_EQ(Tool::getUDID(), upper);
    engine::UserDefault::getInstance()->reload();
    EXPECT_EQ(Tool::getUDID(), upper);
}

// The id lives in a file of its own too: a settings file that lost it (or
// one damaged beside it) leaves the id as it was.
TEST_F(ToolText, DeviceIdOutlivesADamagedSettingsFile) {
    // This first call makes the id and stores it in the settings as well as in DeviceId.txt; the
    // rest of the test damages one of the two at a time.
    const std::string id = Tool::getUDID();
    const std::string settings = engine::UserDefault::getInstance()->filePath();
    // Three kinds of damage: bytes that are no settings at all, a udid that is a number instead of
    // a string, and an empty file.
    for (const std::string& damage : {std::string("\x01garbage"), std::string("{\"udid\":7}"), std::string()}) {
        testsupport::writeFile(settings, damage);
        engine::UserDefault::getInstance()->reload();
        EXPECT_EQ(Tool::getUDID(), id);
        // A second reload reads the settings file again, which proves that getUDID() wrote the
        // recovered id back to disk and not just into memory.
        engine::UserDefault::getInstance()->reload();
        EXPECT_EQ(engine::UserDefault::getInstance()->getStringForKey("udid"), id);
    }
    testsupport::writeFile(dir_.file("DeviceId.txt"), "");
    engine::UserDefault::getInstance()->reload();
    EXPECT_EQ(Tool::getUDID(), id);  // the setting still holds it
    // The emptied file is filled again from the setting. It ends with a newline, which getUDID()
    // has to strip when it reads the id back, since the loop above got the bare id.
    EXPECT_EQ(testsupport::readFile(dir_.file("DeviceId.txt")), id + "\n");
}

} // namespace
