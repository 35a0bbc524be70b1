/*
 * Follows sprite sheets from plist text to named frames, to the textures behind them and to
 * animations built from those frames. Sheets come from the fixture folder or are written to a
 * temporary one, then loaded through SpriteFrameCache, whose frames share textures with
 * TextureCache. The caches are singletons, so what one load leaves behind is visible to the next
 * load in the same test, and several tests depend on that. Tests that replace the search paths put
 * the fixture folder back at the end. Outcomes are read from frame counts, texture sizes and
 * captured log text.
 */
#include "engine/Animation.h"
#include "engine/AnimationCache.h"
#include "engine/Image.h"
#include "ResourceFixture.h"
#include "engine/SpriteFrame.h"
#include "engine/SpriteBatchNode.h"
#include "engine/SpriteFrameCache.h"
#include "engine/Sprite.h"
#include "TestSupport.h"
#include "engine/Texture2D.h"
#include "engine/TextureCache.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace engine;

namespace {

// Gives these tests a suite name of their own; the inherited SetUp has already reset the director
// and file utilities and entered a scene.
class SheetTest : public enginetest::ResourceTest {};

TEST_F(SheetTest, FramesWithRectSizeOffsetRotation) {
    auto* cache = SpriteFrameCache::getInstance();
    ASSERT_TRUE(cache->addSpriteFramesWithFile("sheet.plist"));
    EXPECT_TRUE(cache->isSpriteFramesWithFileLoaded("sheet.plist"));
    SpriteFrame* b = cache->getSpriteFrameByName("b.png");
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->getRect(), Rect(40, 0, 20, 30));
    // The original size, 24 x 34, differs from the 20 x 30 rect, so a loader that copied one into
    // the other would be caught.
    EXPECT_EQ(b->getOriginalSize(), Size(24, 34));
    EXPECT_EQ(b->getOffset(), Vec2(1.5f, -2.0f));
    EXPECT_TRUE(b->isRotated());
    EXPECT_EQ(b->getName(), "b.png");
    SpriteFrame* a = cache->getSpriteFrameByName("a.png");
    EXPECT_EQ(a->getOriginalSize(), Size(40, 60));
    EXPECT_FALSE(a->isRotated());
    // Size from the sheet's descriptor (no picture exists).
    EXPECT_EQ(a->getTexture()->getContentSize(), Size(256, 128));
    EXPECT_EQ(cache->getSpriteFrameByName("none.png"), nullptr);
    EXPECT_FALSE(cache->hasSpriteFrame("none.png"));
}

TEST_F(SheetTest, RemoveByFileKeepsFramesOfOtherSheets) {
    testsupport::TempDir dir;
    testsupport::writeFile(dir.file("other.plist"),
                           "<plist><dict><key>frames</key><dict><key>o.png</key><dict>"
                           "<key>x</key><integer>0</integer><key>y</key><integer>0</integer>"
                           "<key>w</key><integer>4</integer><key>h</key><integer>4</integer>"
                           "</dict></dict></dict></plist>");
    auto* cache = SpriteFrameCache::getInstance();
    ASSERT_TRUE(cache->addSpriteFramesWithFile("sheet.plist"));
    // Capturing starts after sheet.plist is loaded, so the count below covers the second sheet
    // alone.
    platform::LogCapture log;
    ASSERT_TRUE(cache->addSpriteFramesWithFile(dir.file("other.plist")));
    EXPECT_EQ(log.count("picture missing"), 1u);  // other.png does not exist
    // The sheet was added by its asset name and is removed by its full path, so both spellings
    // must lead to the same record.
    cache->removeSpriteFramesFromFile(FileUtils::getInstance()->fullPathForFilename("sheet.plist"));
    EXPECT_FALSE(cache->hasSpriteFrame("a.png"));
    EXPECT_TRUE(cache->hasSpriteFrame("o.png"));
    // o.png's sheet gives neither a size nor a picture that exists, which leaves its texture at
    // the default size.
    EXPECT_EQ(cache->getSpriteFrameByName("o.png")->getTexture()->getContentSize(), TextureCache::kDefaultSize);
}

// A sheet of frames 4x4 at the origin, one per name.
std::string sheetOf(const std::vector<std::string>& names) {
    std::string s = "<plist><dict><key>frames</key><dict>";
    // Names go into the XML unescaped, so they must not contain characters such as & or <.
    for (const auto& n : names)
        s += "<key>" + n + "</key><dict><key>x</key><integer>0</integer><key>y</key><integer>0</integer>"
             "<key>w</key><integer>4</integer><key>h</key><integer>4</integer></dict>";
    return s + "</dict></dict></plist>";
}

// A frame listed by two sheets stays until both are removed, whichever goes first. Both orders are
// tried because keeping just the latest or just the first owner would pass in one order and fail
// in the other.
TEST_F(SheetTest, AFrameTwoSheetsListGoesWithTheLastOfThem) {
    testsupport::TempDir dir;
    testsupport::writeFile(dir.file("one.plist"), sheetOf({"shared.png", "one.png"}));
    testsupport::writeFile(dir.file("two.plist"), sheetOf({"shared.png", "two.png"}));
    auto* cache = SpriteFrameCache::getInstance();
    // Both passes use the same cache and files, so the second also shows that the first left no
    // record behind.
    for (bool laterFirst : {true, false}) {
        SCOPED_TRACE(laterFirst ? "the later sheet removed first" : "the earlier sheet removed first");
        ASSERT_TRUE(cache->addSpriteFramesWithFile(dir.file("one.plist")));
        ASSERT_TRUE(cache->addSpriteFramesWithFile(dir.file("two.plist")));
        cache->removeSpriteFramesFromFile(dir.file(laterFirst ? "two.plist" : "one.plist"));
        EXPECT_TRUE(cache->hasSpriteFrame("shared.png"));
        // one.png is listed in one.plist alone, so it outlives the first removal exactly when
        // two.plist was the sheet removed.
        EXPECT_EQ(cache->hasSpriteFrame("one.png"), laterFirst);
        EXPECT_EQ(cache->hasSpriteFrame("two.png"), !laterFirst);
        cache->removeSpriteFramesFromFile(dir.file(laterFirst ? "one.plist" : "two.plist"));
        EXPECT_FALSE(cache->hasSpriteFrame("shared.png"));
        EXPECT_FALSE(cache->hasSpriteFrame("one.png"));
        EXPECT_FALSE(cache->hasSpriteFrame("two.png"));
    }
    // Loaded again after all that, one sheet alone takes its shared frame away.
    ASSERT_TRUE(cache->addSpriteFramesWithFile(dir.file("two.plist")));
    cache->removeSpriteFramesFromFile(dir.file("two.plist"));
    EXPECT_FALSE(cache->hasSpriteFrame("shared.png"));
    // Removing every frame forgets which sheets listed them.
    ASSERT_TRUE(cache->addSpriteFramesWithFile(dir.file("one.plist")));
    ASSERT_TRUE(cache->addSpriteFramesWithFile(dir.file("two.plist")));
    cache->removeSpriteFrames();
    ASSERT_TRUE(cache->addSpriteFramesWithFile(dir.file("one.plist")));
    // If removeSpriteFrames had kept its record of two.plist, that sheet would still count as
    // holding shared.png and the frame would stay after this call.
    cache->removeSpriteFramesFromFile(dir.file("one.plist"));
    EXPECT_FALSE(cache->hasSpriteFrame("shared.png"));
}

struct BadSheet {
    const char* name;
    const char* text;
};

// Takes WithParamInterface and not TestWithParam because SheetTest already derives from
// testing::Test, and a second Test base would be ambiguous.
class BadSheets : public SheetTest, public ::testing::WithParamInterface<BadSheet> {};

TEST_P(BadSheets, AddNoFrameAndLog) {
    testsupport::TempDir dir;
    testsupport::writeFile(dir.file("bad.plist"), GetParam().text);
    platform::LogCapture log;
    EXPECT_FALSE(SpriteFrameCache::getInstance()->addSpriteFramesWithFile(dir.file("bad.plist")));
    // The count must be zero even for a sheet that breaks off inside its first frame: no partly
    // read frame may stay in the cache.
    EXPECT_EQ(SpriteFrameCache::getInstance()->frameCount(), 0u);
    EXPECT_GE(log.count("sprite sheet"), 1u);
}

// TextNumber holds a complete frame whose x is the string "1", so text is refused where a number
// is expected and is not converted. Array is a well-formed plist whose top value is of the wrong
// kind.
INSTANTIATE_TEST_SUITE_P(
    Table, BadSheets,
    ::testing::Values(BadSheet{"Empty", ""}, BadSheet{"Garbage", "\xff\xfe junk"},
                      BadSheet{"Truncated", "<plist><dict><key>frames</key><dict><key>a.png</key><dict><key>x"},
                      BadSheet{"NoFrames", "<plist><dict></dict></plist>"},
                      BadSheet{"FrameWithoutRect",
                               "<plist><dict><key>frames</key><dict><key>a</key><dict></dict></dict></dict></plist>"},
                      BadSheet{"TextNumber", "<plist><dict><key>frames</key><dict><key>a</key><dict>"
                                             "<key>x</key><string>1</string><key>y</key><integer>0</integer>"
                                             "<key>w</key><integer>1</integer><key>h</key><integer>1</integer>"
                                             "</dict></dict></dict></plist>"},
                      BadSheet{"Array", "<plist><array/></plist>"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SheetTest, TextureSizeFromPngHeaderOrDefault) {
    auto* tc = TextureCache::getInstance();
    Texture2D* t = tc->addImage("tiny.png");
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->getContentSize(), Size(3, 2));
    EXPECT_TRUE(t->hasPicture());
    // Asset name and full path are one key.
    EXPECT_EQ(tc->getTextureForKey(FileUtils::getInstance()->fullPathForFilename("tiny.png")), t);
    platform::LogCapture log;
    Texture2D* missing = tc->addImage("DUV_QOV_RPG/PNG/none.png");
    EXPECT_EQ(missing->getContentSize(), TextureCache::kDefaultSize);
    EXPECT_FALSE(missing->hasPicture());
    // Asking again for the same missing picture must not log a second time, which is why the count
    // below stays at 1.
    tc->addImage("DUV_QOV_RPG/PNG/none.png");
    EXPECT_EQ(log.count("picture missing"), 1u);
    tc->removeTextureForKey("tiny.png");
    EXPECT_EQ(tc->getTextureForKey("tiny.png"), nullptr);
}

TEST_F(SheetTest, MissingPictureHasOneKeyByAssetNameOrFullPath) {
    // The sheet is loaded by its full path; its picture does not exist.
    const std::string sheet = FileUtils::getInstance()->fullPathForFilename("sheet.plist");
    ASSERT_FALSE(sheet.empty());
    // Cuts the five letters of "plist" but keeps the dot, so a path ending in sheet.plist ends in
    // sheet.png.
    const std::string picture = sheet.substr(0, sheet.size() - 5) + "png";
    ASSERT_TRUE(SpriteFrameCache::getInstance()->addSpriteFramesWithFile(sheet));
    auto* tc = TextureCache::getInstance();
    // Loading the sheet has already made a texture for this picture from the full path. Asking by
    // asset name must give that same object and not a second one.
    Texture2D* byName = tc->addImage("sheet.png");
    EXPECT_EQ(tc->getTextureForKey(picture), byName);
    SpriteBatchNode* batch = SpriteBatchNode::create("sheet.png");
    ASSERT_NE(batch, nullptr);
    Sprite* cell = Sprite::createWithSpriteFrameName("a.png");
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->getTexture(), byName);
    // A batch draws its children with one texture, so the sprite and the batch must have reached
    // the same object: one through the sheet, the other through the asset name.
    batch->addChild(cell, 0, 7);
    EXPECT_EQ(batch->getChildByTag(7), cell);
    // Removing by either name drops the one texture.
    tc->removeTextureForKey(picture);
    EXPECT_EQ(tc->getTextureForKey("sheet.png"), nullptr);
}

// A picture or sheet named outside the asset roots (absolute, or climbing out
// with "../") is never read: the sheet's frames get the default texture and
// an animation file's outside sheet is not loaded.
TEST_F(SheetTest, NamesOutsideTheAssetRootsAreRefused) {
    testsupport::TempDir outside;
    // A PNG header claiming 77 x 33: read, it would give the texture its size.
    std::string png("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR\0\0\0\x4d\0\0\0\x21\x08\x06\0\0\0", 29);
    // The header is 29 bytes: 8 of signature, 4 of length, 4 of type and 13 of IHDR data. The
    // length is passed explicitly because the literal contains zero bytes. In the data, 0x4d is 77
    // and 0x21 is 33.
    ASSERT_TRUE(testsupport::writeFile(outside.file("x.png"), png));
    // Climbs many levels before naming the outside file; at the root a further ".." stays there,
    // so extra steps do no harm.
    const std::string up = "../../../../../../../../../../.." + outside.path() + "/x.png";
    for (const std::string& name : {outside.file("x.png"), up}) {
        testsupport::TempDir assets;
        testsupport::writeFile(assets.file("s.plist"),
                               "<plist><dict><key>texture</key><string>" + name +
                                   "</string><key>frames</key><dict><key>q.png</key><dict><key>x</key><integer>0</integer>"
                                   "<key>y</key><integer>0</integer><key>w</key><integer>4</integer><key>h</key>"
                                   "<integer>4</integer></dict></dict></dict></plist>");
        FileUtils::getInstance()->setSearchPaths({assets.path()});
        platform::LogCapture log;
        auto* cache = SpriteFrameCache::getInstance();
        // Loading still succeeds: the refusal concerns the picture, and the frames themselves are
        // kept.
        ASSERT_TRUE(cache->addSpriteFramesWithFile("s.plist"));
        EXPECT_EQ(cache->getSpriteFrameByName("q.png")->getTexture()->getContentSize(), TextureCache::kDefaultSize)
            << name;
        EXPECT_TRUE(log.contains("leaves the asset folders")) << name;
        // Both passes use the names s.plist and q.png, so frames and textures are dropped here to
        // keep the first pass from answering for the second.
        cache->removeSpriteFramesFromFile("s.plist");
        TextureCache::getInstance()->removeAllTextures();
    }
    FileUtils::getInstance()->setSearchPaths({enginetest::fixturesDir()});
}

// A sheet loaded again after its frames went reads what the file says now.
TEST_F(SheetTest, ASheetLoadedAgainReadsItsTextAsItIsNow) {
    testsupport::TempDir assets;
    // Hides the sheetOf declared above. This one varies the frame's name and width, and states a
    // 64 x 32 texture so that no picture is needed.
    auto sheetOf = [](const char* frame, int w) {
        return std::string("<plist><dict><key>textureWidth</key><integer>64</integer><key>textureHeight</key>"
                           "<integer>32</integer><key>frames</key><dict><key>") +
               frame + "</key><dict><key>x</key><integer>1</integer><key>y</key><integer>2</integer><key>w</key>"
                       "<integer>" + std::to_string(w) + "</integer><key>h</key><integer>4</integer></dict></dict>"
                       "</dict></plist>";
    };
    FileUtils::getInstance()->setSearchPaths({assets.path()});
    auto* cache = SpriteFrameCache::getInstance();
    // The steps load a file, the same text again, a new width (5 becomes 9) and a new frame name.
    // A result kept from an earlier load would show up in the third or fourth step.
    const struct {
        const char* frame;
        int width;
    } loads[] = {{"a.png", 5}, {"a.png", 5}, {"a.png", 9}, {"b.png", 9}};
    for (const auto& load : loads) {
        ASSERT_TRUE(testsupport::writeFile(assets.file("s.plist"), sheetOf(load.frame, load.width)));
        ASSERT_TRUE(cache->addSpriteFramesWithFile("s.plist"));
        SpriteFrame* f = cache->getSpriteFrameByName(load.frame);
        ASSERT_NE(f, nullptr) << load.frame;
        EXPECT_EQ(f->getRect(), Rect(1, 2, static_cast<float>(load.width), 4)) << load.frame;
        EXPECT_EQ(f->getTexture()->getContentSize(), Size(64, 32));
        // One frame, not two: when the name changes from a.png to b.png the old entry must be
        // gone.
        EXPECT_EQ(cache->frameCount(), 1u);
        cache->removeSpriteFramesFromFile("s.plist");
        EXPECT_EQ(cache->frameCount(), 0u);
    }
    // Now the file is a valid plist without frames, so the earlier good loads under this name must
    // not make the call succeed.
    ASSERT_TRUE(testsupport::writeFile(assets.file("s.plist"), "<plist><dict></dict></plist>"));
    platform::LogCapture log;
    EXPECT_FALSE(cache->addSpriteFramesWithFile("s.plist"));
    EXPECT_TRUE(log.contains("no frames dictionary"));
    FileUtils::getInstance()->setSearchPaths({enginetest::fixturesDir()});
}

TEST_F(SheetTest, SizeDescriptorBesideAPicture) {
    testsupport::TempDir dir;
    // bg.png itself is not written; the descriptor, named by appending .size to the picture's
    // name, supplies the width and then the height.
    testsupport::writeFile(dir.file("bg.png.size"), "960 640\n");
    EXPECT_EQ(TextureCache::getInstance()->addImage(dir.file("bg.png"))->getContentSize(), Size(960, 640));
}

TEST_F(SheetTest, ImageFromDownloadedBytes) {
    std::string png = testsupport::readFile(enginetest::fixturesDir() + "/tiny.png");
    Image* img = Image::create();
    ASSERT_TRUE(img->initWithImageData(reinterpret_cast<const unsigned char*>(png.data()), png.size()));
    EXPECT_EQ(img->getWidth(), 3);
    EXPECT_EQ(img->getHeight(), 2);
    // Pixels are held as four bytes each, so 3 x 2 pixels take 24 bytes.
    ASSERT_EQ(img->getData().size(), 3u * 2u * 4u);
    EXPECT_EQ(img->getData()[0], 255);  // red
    EXPECT_EQ(img->getData()[1], 0);
    Texture2D* t = TextureCache::getInstance()->addImage(img, "http://host/ad.png");
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->getContentSize(), Size(3, 2));

    platform::LogCapture log;
    Image* bad = Image::create();
    // The signature and a whole IHDR chunk take 8 + 25 = 33 bytes, so 30 bytes end inside that
    // chunk's checksum.
    EXPECT_FALSE(bad->initWithImageData(reinterpret_cast<const unsigned char*>(png.data()), 30));  // truncated
    EXPECT_FALSE(bad->initWithImageData(reinterpret_cast<const unsigned char*>("GIF89a......................"), 28));
    EXPECT_FALSE(bad->initWithImageData(nullptr, 0));
    // An image that failed to decode gives no texture at all, unlike a missing file, which gets
    // one of the default size.
    EXPECT_EQ(TextureCache::getInstance()->addImage(bad, "k"), nullptr);
}

uint32_t crc32Of(const std::string& bytes) {
    uint32_t crc = 0xffffffffu;
    // Bytes are taken as unsigned: a negative char such as 0x89 would widen with its upper 24 bits
    // set and spoil the checksum.
    for (unsigned char c : bytes) {
        crc ^= c;
        // 0u - (crc & 1u) is all ones when the low bit is set and zero otherwise, so the reflected
        // CRC-32 polynomial is applied exactly when a 1 is shifted out.
        for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

std::string bigEndian(uint32_t v) {
    // Each cast keeps the low eight bits of its shifted value: 16384, which is 0x4000, becomes the
    // bytes 00 00 40 00.
    return std::string{static_cast<char>(v >> 24), static_cast<char>(v >> 16), static_cast<char>(v >> 8),
                       static_cast<char>(v)};
}

std::string chunk(const std::string& type, const std::string& data) {
    // The length counts the data alone, while the checksum covers type and data. An empty IEND
    // therefore has length 0 but still a checksum over its four letters.
    return bigEndian(static_cast<uint32_t>(data.size())) + type + data + bigEndian(crc32Of(type + data));
}

// A well-formed PNG header with a claimed size and a few bytes of pixel data.
std::string pngClaiming(uint32_t width, uint32_t height) {
    const std::string header = bigEndian(width) + bigEndian(height) + std::string("\x08\x06\0\0\0", 5);
    // Signature and chunk checksums are correct, so a refusal has to come from the claimed size
    // and not from a damaged file.
    return std::string("\x89PNG\r\n\x1a\n", 8) + chunk("IHDR", header) +
           chunk("IDAT", std::string("\x78\x9c\x03\0\0\0\0\x01", 8)) + chunk("IEND", "");
}

// The size a header claims is bounded before anything is allocated for it:
// a small file cannot claim a huge picture.
TEST_F(SheetTest, APictureClaimingMoreThanItsBytesCanHoldIsRefusedUndecoded) {
    // The whole file is 65 bytes. At four bytes a pixel, a side of 16384 would need 1 GiB, 8192
    // would need 256 MiB and 2048 still 16 MiB, so even the smallest claim is far beyond what the
    // data could fill.
    for (uint32_t side : {16384u, 8192u, 2048u}) {
        const std::string png = pngClaiming(side, side);
        platform::LogCapture log;
        Image* img = Image::create();
        EXPECT_FALSE(img->initWithImageData(reinterpret_cast<const unsigned char*>(png.data()), png.size()));
        // The log text tells a refusal before decoding from a decoder that started and then
        // failed.
        EXPECT_TRUE(log.contains("not decoded")) << side;
        EXPECT_TRUE(img->getData().empty());
    }
}

TEST_F(SheetTest, AnimationCacheAddGetRemove) {
    SpriteFrameCache::getInstance()->addSpriteFramesWithFile("sheet.plist");
    auto* fc = SpriteFrameCache::getInstance();
    Animation* anim = Animation::createWithSpriteFrames(
        {fc->getSpriteFrameByName("a.png"), fc->getSpriteFrameByName("b.png")}, 0.08f, 1);
    anim->setRestoreOriginalFrame(true);
    EXPECT_EQ(anim->getFrames().size(), 2u);
    // Two frames of 0.08 s each give 0.16 s for one loop.
    EXPECT_FLOAT_EQ(anim->getDuration(), 0.16f);
    EXPECT_EQ(anim->getLoops(), 1u);
    auto* ac = AnimationCache::getInstance();
    ac->addAnimation(anim, "DropGoods_1");
    // The cache returns the very object that was added, so the restore flag set on anim is seen
    // through it as well.
    EXPECT_EQ(ac->getAnimation("DropGoods_1"), anim);
    EXPECT_TRUE(ac->getAnimation("DropGoods_1")->getRestoreOriginalFrame());
    EXPECT_EQ(ac->getAnimation("none"), nullptr);
    ac->removeAnimation("DropGoods_1");
    EXPECT_EQ(ac->getAnimation("DropGoods_1"), nullptr);
    // A null frame is dropped and not stored, and a loop count of 0 is raised to 1.
    Animation* empty = Animation::createWithSpriteFrames({nullptr}, 0.1f, 0);
    EXPECT_TRUE(empty->getFrames().empty());
    EXPECT_EQ(empty->getLoops(), 1u);
}

} // namespace
