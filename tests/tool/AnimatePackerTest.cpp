// Frame-animation files: parse, load once, free, restore flag and flips.
#include "ToolFixture.h"

#include <sys/stat.h>

#include "engine/Animate.h"
#include "tool/AnimatePacker.h"
#include "tool/AnimateSaxDelegator.h"
#include "engine/Animation.h"
#include "engine/AnimationCache.h"
#include "engine/FileUtils.h"
#include "engine/Sequence.h"
#include "tool/Singleton.h"
#include "engine/Sprite.h"
#include "engine/SpriteFrameCache.h"
#include "TestSupport.h"
#include "tool/Tool.h"

namespace {

// Two frames of 24 by 20 side by side, the second starting at x 24. It has no missing.png, which
// the animation list below asks for on purpose.
const char* kSheet =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>"
    "<key>texture</key><string>spin.png</string>"
    "<key>textureWidth</key><integer>64</integer><key>textureHeight</key><integer>32</integer>"
    "<key>frames</key><dict>"
    "<key>spin_1.png</key><dict><key>x</key><integer>0</integer><key>y</key><integer>0</integer>"
    "<key>w</key><integer>24</integer><key>h</key><integer>20</integer></dict>"
    "<key>spin_2.png</key><dict><key>x</key><integer>24</integer><key>y</key><integer>0</integer>"
    "<key>w</key><integer>24</integer><key>h</key><integer>20</integer></dict>"
    "</dict></dict></plist>\n";

// Holds one animation inside a group and one outside, with values at the edge of what is accepted:
// "TRUE" and "1" as flips and "x" as a delay. Tests below replace the text after "<plist>" and
// "<delay>0.08", so those spellings must stay.
const char* kAnimations =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<animations>\n"
    "  <plist>spin.plist</plist>\n"
    "  <group>\n"
    "  <animation><name>Spin_1</name><delay>0.08</delay><flipX>true</flipX><flipY>TRUE</flipY>\n"
    "    <spriteFrame>spin_1.png</spriteFrame><spriteFrame>missing.png</spriteFrame>\n"
    "    <spriteFrame>spin_2.png</spriteFrame></animation>\n"
    "  </group>\n"
    "  <animation><name>Spin_2</name><delay>x</delay><flipX>1</flipX>\n"
    "    <spriteFrame>spin_2.png</spriteFrame></animation>\n"
    "</animations>\n";

TEST(AnimateSax, ReadsRecordsAndIgnoresOtherText) {
    AnimateSaxDelegator d;
    engine::SAXParser parser;
    ASSERT_TRUE(parser.init("UTF-8"));
    parser.setDelegator(&d);
    // The pointer is moved forward to "<animations>", which drops the XML declaration: that may
    // stand only at the start of a document, and here the list is wrapped in another element. The
    // name "early" lies outside any animation and must leave no record.
    std::string xml = std::string("<a><name>early</name>") + (kAnimations + std::string(kAnimations).find("<animations>")) ;
    xml += "</a>";
    parser.parseText(xml.data(), xml.size());
    ASSERT_EQ(d.plists, (std::vector<std::string>{"spin.plist"}));
    ASSERT_EQ(d.animates.size(), 2u);
    EXPECT_EQ(d.animates[0].name, "Spin_1");
    EXPECT_FLOAT_EQ(d.animates[0].delay, 0.08f);
    EXPECT_TRUE(d.animates[0].flipX);
    EXPECT_FALSE(d.animates[0].flipY);  // only "true" counts
    // The parser keeps missing.png, as it knows nothing of the sheets; the frame is dropped only
    // when the animation is built.
    EXPECT_EQ(d.animates[0].spriteFrames.size(), 3u);
    EXPECT_FLOAT_EQ(d.animates[1].delay, 0.0f);
    EXPECT_FALSE(d.animates[1].flipX);
}

// Gives each test its own small asset tree, while the packer is a singleton that carries its
// loaded files and its parse count from one test to the next.
class Packer : public ToolEngineTest {
protected:
    void SetUp() override {
        ToolEngineTest::SetUp();
        engine::FileUtils::getInstance()->reset();
        engine::FileUtils::getInstance()->setSearchPaths({dir_.path()});
        // mkdir makes one level at a time, so the parent has to come first.
        mkdir(dir_.file("DUV_QOV_RPG").c_str(), 0755);
        mkdir(dir_.file("DUV_QOV_RPG/ACT").c_str(), 0755);
        ASSERT_TRUE(testsupport::writeFile(dir_.file("DUV_QOV_RPG/ACT/spin.plist"), kSheet));
        ASSERT_TRUE(testsupport::writeFile(dir_.file("DUV_QOV_RPG/ACT/Spin.xml"), kAnimations));
        path_ = "DUV_QOV_RPG/ACT/Spin.xml";
    }
    void TearDown() override {
        // Frees what the tests loaded through the shared packer, so the next test parses its own
        // copy of the file. None.xml is freed too, because a missing file also counts as loaded.
        packer()->freeAnimations(path_.c_str());
        packer()->freeAnimations("DUV_QOV_RPG/ACT/None.xml");
        engine::AnimationCache::getInstance()->removeAllAnimations();
        engine::FileUtils::getInstance()->reset();
        ToolEngineTest::TearDown();
    }
    static AnimatePacker* packer() { return Singleton<AnimatePacker>::getInstance(); }
    testsupport::TempDir dir_;
    // Relative to the search root, as the packer expects it; dir_.file() gives the full path used
    // for writing.
    std::string path_;
};

TEST_F(Packer, LoadsOnceAndReturnsTheFirstFrameSize) {
    int before = packer()->parseCount();
    engine::Size size = packer()->loadAnimations(path_.c_str());
    EXPECT_FLOAT_EQ(size.width, 24.0f);
    EXPECT_FLOAT_EQ(size.height, 20.0f);
    size = packer()->loadAnimations(path_.c_str());
    EXPECT_FLOAT_EQ(size.width, 24.0f);
    // Two loads but one parse: the second call answers from what the first one recorded.
    EXPECT_EQ(packer()->parseCount(), before + 1);
    engine::Animation* spin = engine::AnimationCache::getInstance()->getAnimation("Spin_1");
    ASSERT_NE(spin, nullptr);
    EXPECT_EQ(spin->getFrames().size(), 2u);  // the missing frame is skipped
    EXPECT_FLOAT_EQ(spin->getDelayPerUnit(), 0.08f);
    EXPECT_EQ(spin->getLoops(), 1u);
}

// A sheet named by absolute path or climbing out of the asset roots is not
// read.
TEST_F(Packer, SheetsOutsideTheAssetRootsAreRefused) {
    testsupport::TempDir outside;
    ASSERT_TRUE(testsupport::writeFile(outside.file("spin.plist"), kSheet));
    // Three steps up leave ACT, DUV_QOV_RPG and the temporary folder itself, then the path goes
    // down into the sibling folder: for an outside folder "/tmp/b" it is "../../../b/spin.plist".
    // This relies on both temporary folders sharing a parent.
    const std::string climbing = "../../../" + outside.path().substr(outside.path().rfind('/') + 1) + "/spin.plist";
    std::string xml = kAnimations;
    for (const std::string& name : {outside.file("spin.plist"), climbing}) {
        // The 7 is the length of "<plist>", so only the text between the tags is exchanged. The
        // string is kept between rounds, and the second name replaces the first.
        xml.replace(xml.find("<plist>") + 7, xml.find("</plist>") - xml.find("<plist>") - 7, name);
        ASSERT_TRUE(testsupport::writeFile(dir_.file("DUV_QOV_RPG/ACT/Spin.xml"), xml));
        // Without this the second round would find the file already loaded and never read the new
        // text.
        packer()->freeAnimations(path_.c_str());
        platform::LogCapture log;
        packer()->loadAnimations(path_.c_str());
        // The sheet outside exists and is well formed, so its missing frame shows a refusal and
        // not a failed read.
        EXPECT_FALSE(engine::SpriteFrameCache::getInstance()->hasSpriteFrame("spin_1.png")) << name;
        EXPECT_TRUE(log.contains("leaves the asset folders")) << name;
    }
}

// A delay that is no number of seconds a sequence gets through (1e30 would
// never end it, so what follows it would never run) is taken as 0, as a text
// that is not a number, and the log names the file.
TEST_F(Packer, DelaysOutOfRangeAreTakenAsZeroAndLogged) {
    struct Case { const char* text; float delay; };
    // 3600 is the largest delay accepted here: it is kept as it is, while 3600.5 becomes 0.
    const Case cases[] = {{"1e30", 0.0f}, {"-0.5", 0.0f}, {"nan", 0.0f}, {"inf", 0.0f},
                          {"3600.5", 0.0f}, {"3600", 3600.0f}, {"0.25", 0.25f}};
    for (const Case& c : cases) {
        std::string xml = kAnimations;
        // Exchanges the four characters of "0.08", which only Spin_1 has; the delay of Spin_2
        // stays "x".
        xml.replace(xml.find("<delay>0.08") + 7, 4, c.text);
        ASSERT_TRUE(testsupport::writeFile(dir_.file("DUV_QOV_RPG/ACT/Spin.xml"), xml));
        packer()->freeAnimations(path_.c_str());
        platform::LogCapture log;
        packer()->loadAnimations(path_.c_str());
        engine::Animation* spin = engine::AnimationCache::getInstance()->getAnimation("Spin_1");
        ASSERT_NE(spin, nullptr) << c.text;
        EXPECT_FLOAT_EQ(spin->getDelayPerUnit(), c.delay) << c.text;
        // A message is expected just where the value was changed: "3600" reads as 3600 and stays
        // silent, "1e30" differs from 0 and is logged. "nan" fits the rule as well, since it is
        // unequal to every number.
        EXPECT_EQ(log.contains("Spin.xml: delay '" + std::string(c.text) + "' out of range"), c.delay != std::stof(c.text))
            << c.text;
    }
}

TEST_F(Packer, MissingFileCountsAsLoaded) {
    engine::Size size = packer()->loadAnimations("DUV_QOV_RPG/ACT/None.xml");
    // The first call gives a width of 32 although no frame was read. It also marks the file as
    // loaded, so the second call does not try again and finds no recorded size.
    EXPECT_FLOAT_EQ(size.width, 32.0f);
    EXPECT_TRUE(packer()->isLoaded("DUV_QOV_RPG/ACT/None.xml"));
    size = packer()->loadAnimations("DUV_QOV_RPG/ACT/None.xml");
    EXPECT_FLOAT_EQ(size.width, 0.0f);  // nothing was recorded
}

TEST_F(Packer, FreeThenReloadReadsTheFileAgain) {
    std::string name = "Spin";
    // Tool takes the bare name and reaches the same Spin.xml that SetUp wrote.
    Tool::initAnXMLCache(name);
    ASSERT_NE(packer()->getAnimate("Spin_1", false), nullptr);
    EXPECT_TRUE(engine::SpriteFrameCache::getInstance()->hasSpriteFrame("spin_1.png"));
    Tool::removeAnXMLCache(name);
    EXPECT_EQ(packer()->getAnimate("Spin_1", false), nullptr);
    EXPECT_EQ(packer()->getSequence("Spin_1"), nullptr);
    // Removing the file takes the frames of its sheet out of the cache too, not just the
    // animations.
    EXPECT_FALSE(engine::SpriteFrameCache::getInstance()->hasSpriteFrame("spin_1.png"));
    // Compared as a difference, because the shared packer's count also includes parses by earlier
    // tests.
    int before = packer()->parseCount();
    Tool::initAnXMLCache(name);
    EXPECT_EQ(packer()->parseCount(), before + 1);
    EXPECT_NE(packer()->getAnimate("Spin_1", false), nullptr);
}

TEST_F(Packer, RestoreFlagStaysOnTheCachedAnimation) {
    packer()->loadAnimations(path_.c_str());
    engine::Sprite* s = engine::Sprite::createWithSpriteFrameName("spin_2.png");
    scene_->addChild(s);
    s->runAction(packer()->getAnimate("Spin_1", true));
    // The flag is written to the shared cached animation, so it is not private to the action just
    // made.
    EXPECT_TRUE(engine::AnimationCache::getInstance()->getAnimation("Spin_1")->getRestoreOriginalFrame());
    // Spin_1 has two usable frames of 0.08 s. At 0.08 s the second, spin_2.png, is showing; the
    // next step reaches 0.18 s, past the total of 0.16 s, and the action ends.
    step(0.08f);
    EXPECT_EQ(s->getSpriteFrame(), engine::SpriteFrameCache::getInstance()->getSpriteFrameByName("spin_2.png"));
    step(0.1f);  // both frames shown: the original frame comes back
    EXPECT_EQ(s->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(s->getSpriteFrame(), engine::SpriteFrameCache::getInstance()->getSpriteFrameByName("spin_2.png"));
}

TEST_F(Packer, SequenceAppliesTheFlips) {
    packer()->loadAnimations(path_.c_str());
    engine::Sprite* s = engine::Sprite::createWithSpriteFrameName("spin_1.png");
    scene_->addChild(s);
    engine::Sequence* seq = packer()->getSequence("Spin_1");
    ASSERT_NE(seq, nullptr);
    s->runAction(seq);
    // A step of no length is enough: the flips take effect at once, before any frame delay has
    // passed. Y stays as it was because the file says "TRUE".
    step(0.0f);
    EXPECT_TRUE(s->isFlippedX());
    EXPECT_FALSE(s->isFlippedY());
}

TEST_F(Packer, CreateSequenceNestsFromTheLeft) {
    std::vector<engine::FiniteTimeAction*> none;
    EXPECT_EQ(AnimatePacker::createSequence(none), nullptr);
    engine::FiniteTimeAction* one = engine::DelayTime::create(1.0f);
    std::vector<engine::FiniteTimeAction*> single{one};
    // A single action comes back itself, with no sequence around it.
    EXPECT_EQ(AnimatePacker::createSequence(single), one);
    // The null closes the variable argument list and must be there; the three delays add up to 1
    // s.
    engine::FiniteTimeAction* seq = AnimatePacker::createSequence(
        engine::DelayTime::create(0.5f), engine::DelayTime::create(0.25f), engine::DelayTime::create(0.25f), nullptr);
    ASSERT_NE(seq, nullptr);
    EXPECT_FLOAT_EQ(seq->getDuration(), 1.0f);
}

TEST_F(Packer, BatchNodeLoadsTheAnimations) {
    // Nothing has loaded Spin.xml before this call, so finding Spin_2 afterwards shows that asking
    // for the batch node loads it.
    engine::SpriteBatchNode* batch = Tool::getSpriteBatchNode("Spin");
    EXPECT_NE(batch, nullptr);
    EXPECT_NE(packer()->getAnimate("Spin_2", false), nullptr);
}

} // namespace

namespace {

// The name serves as both the file to load and the prefix of its animations. The ids are listed
// one by one because they can have gaps, as in DropGoods, which goes from 3 to 5.
struct PackageSet {
    const char* name;
    std::vector<int> ids;
};

// Battle, video-advert and login-bonus drops; the chapter-map figures.
TEST_F(Packer, PackageAnimationSetsLoad) {
    // Replaces the temporary folder with the built assets; TearDown resets the search paths.
    engine::FileUtils::getInstance()->setSearchPaths({testsupport::assetsDir()});
    const PackageSet sets[] = {
        {"DropGoods", {1, 2, 3, 5, 7, 10}},
        {"m_ck_na", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}},
    };
    for (const PackageSet& set : sets) {
        std::string name = set.name;
        Tool::initAnXMLCache(name);
        for (int id : set.ids) {
            // Id 3 of DropGoods gives the animation "DropGoods_3", whose first frame must be
            // called "DropGoods_3_1.png".
            std::string anim = name + "_" + std::to_string(id);
            EXPECT_NE(packer()->getAnimate(anim.c_str(), true), nullptr) << anim;
            EXPECT_TRUE(engine::SpriteFrameCache::getInstance()->hasSpriteFrame(anim + "_1.png")) << anim;
        }
        Tool::removeAnXMLCache(name);
        std::string first = name + "_1";
        // Id 1 is in both sets, so it can stand for the whole set once that is freed.
        EXPECT_EQ(packer()->getAnimate(first.c_str(), true), nullptr) << name;
    }
}

} // namespace
