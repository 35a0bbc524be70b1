// The item detail panel: what each line shows of an item and of its forge
// level, which lines show at all, how they stack, and the unique note.
#include "HallFixture.h"

#include <climits>
#include <string>

#include "engine/Colors.h"
#include "engine/Label.h"

#include "data/GameRecords.h"
#include "data/Game_Unpack.h"
#include "hero/UI_Goods_Content.h"
#include "tool/Tool.h"

namespace {

const engine::Color3B kWhite(255, 255, 255);
const engine::Color3B kPurple(230, 95, 255);
const engine::Color3B kGreen(114, 255, 81);

class GoodsContent : public HallTest {
protected:
    // Every test needs the game loaded, as the expected texts come from Tool::getString.
    void SetUp() override { start(); }
    // An owned item of a template of quality pz at forge level lvl.
    USER_GOODS_INFO itemOf(int pz, int lvl) {
        // The template is reset on each call, so a test sets its fields after itemOf, never
        // before. The item returned points at this member, which is why values put into goods
        // later still show in the item.
        goods = NPC_GOODS_INFO();
        goods.id = 900;
        goods.pz = pz;
        USER_GOODS_INFO item;
        item.lvl = lvl;
        item.goods_info = &goods;
        return item;
    }
    static std::string text(const char* key) { return Tool::getString(key); }
    NPC_GOODS_INFO goods;
};

TEST_F(GoodsContent, EachLineShowsItsValueAndItsForgeGain) {
    // The gain is the value times a factor from quality and level: 1 for quality 5 at level 5,
    // 0.30 for quality 4 at level 2. So 0.05 gives 5.0% and +1.5%, and a gs of -40 gives 12
    // thousandths, shown as +0.01s. A template's penalty gains upwards (-50 gets +50), while a
    // rolled one grows with its own sign (-30 gets -30).
    const struct {
        const char* what;
        // The setter gets both records because fixed values lie in the template and rolled ones in
        // the owned item.
        void (*set)(NPC_GOODS_INFO&, USER_GOODS_INFO&);
        int pz, lvl, line;
        std::string base;  // after the key's text
        std::string forge; // empty: no forge label
        const char* key;
    } cases[] = {
        {"flat hp at full forge", [](NPC_GOODS_INFO& g, USER_GOODS_INFO&) { g.hp = 120; }, 5, 5, 1, "+120", "+120",
         "GOODS_INFO_TS_HP"},
        {"forge level 0", [](NPC_GOODS_INFO& g, USER_GOODS_INFO&) { g.hp = 120; }, 5, 0, 1, "+120", "",
         "GOODS_INFO_TS_HP"},
        {"a penalty lessened by forging", [](NPC_GOODS_INFO& g, USER_GOODS_INFO&) { g.hp = -50; }, 5, 5, 1, "-50",
         "+50", "GOODS_INFO_TS_HP"},
        {"attack", [](NPC_GOODS_INFO& g, USER_GOODS_INFO&) { g.ap = 45; }, 2, 3, 2, "+45", "+14", "GOODS_INFO_TS_AP"},
        {"attack interval in seconds", [](NPC_GOODS_INFO& g, USER_GOODS_INFO&) { g.gs = 150; }, 5, 5, 4, "+0.15s",
         "+0.15s", "GOODS_INFO_TS_GS"},
        {"a slower attack", [](NPC_GOODS_INFO& g, USER_GOODS_INFO&) { g.gs = -40; }, 4, 2, 4, "-0.04s", "+0.01s",
         "GOODS_INFO_TS_GS"},
        {"special value in hundredths", [](NPC_GOODS_INFO& g, USER_GOODS_INFO&) { g.tx = 0.05f; }, 5, 5, 5, "+5",
         "+5", "GOODS_INFO_TS_TX"},
        {"hp percent at f 0.30", [](NPC_GOODS_INFO& g, USER_GOODS_INFO&) { g.hp_b = 0.05f; }, 4, 2, 10, "+5.0%",
         "+1.5%", "GOODS_INFO_TS_HP_B"},
        {"a negative growth", [](NPC_GOODS_INFO& g, USER_GOODS_INFO&) { g.def_czl = -0.1f; }, 0, 1, 8, "-10.0%",
         "+0.8%", "GOODS_INFO_TS_DEF_CZL"},
        {"a rolled hp", [](NPC_GOODS_INFO&, USER_GOODS_INFO& i) { i.ahp = 20; }, 3, 2, 14, "+20", "+4",
         "GOODS_INFO_TS_AHP"},
        {"a rolled gain below one whole point", [](NPC_GOODS_INFO&, USER_GOODS_INFO& i) { i.aap = 7; }, 3, 1, 15,
         "+7", "", "GOODS_INFO_TS_AAP"},
        {"a rolled penalty keeps its sign", [](NPC_GOODS_INFO&, USER_GOODS_INFO& i) { i.adef = -30; }, 5, 5, 16,
         "-30", "-30", "GOODS_INFO_TS_ADEF"},
        {"a rolled special value", [](NPC_GOODS_INFO&, USER_GOODS_INFO& i) { i.atx = 0.04f; }, 5, 5, 17, "+4", "+4",
         "GOODS_INFO_TS_ATX"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        USER_GOODS_INFO item = itemOf(c.pz, c.lvl);
        c.set(goods, item);
        UI_Goods_Content* panel = UI_Goods_Content::createContent(22, engine::Vec2(100, 0), 400, 30, true);
        ASSERT_NE(panel, nullptr);
        panel->hiddenContFont();
        panel->showBaseCont(&item);
        // Comes after showBaseCont because the forge label is placed behind the finished text of
        // its line.
        panel->showStarCont(&item, item.lvl);
        for (int i = 0; i < UI_Goods_Content::kLines; ++i) {
            engine::Label* line = panel->getLineLabel(i);
            engine::Label* forge = panel->getForgeLabel(i);
            // One value is set, so exactly one line may show, and it stands at the top whatever
            // its number: hidden lines take no room.
            EXPECT_EQ(line->isVisible(), i == c.line) << i;
            if (i != c.line) {
                EXPECT_FALSE(forge->isVisible()) << i;
                continue;
            }
            EXPECT_EQ(line->getString(), text(c.key) + c.base);
            EXPECT_FLOAT_EQ(line->getPositionY(), 400);
            EXPECT_EQ(line->getColor(), i >= 6 && i <= 13 ? kPurple : kWhite);
            EXPECT_EQ(forge->isVisible(), !c.forge.empty());
            if (c.forge.empty()) continue;
            EXPECT_EQ(forge->getString(), c.forge);
            EXPECT_EQ(forge->getColor(), kGreen);
            // The gain begins 8 to the right of the line's text, so its place follows the width of
            // that text from the panel's x of 100.
            EXPECT_FLOAT_EQ(forge->getPositionX(), 100 + line->getContentSize().width + 8);
            EXPECT_FLOAT_EQ(forge->getPositionY(), 400);
        }
        // The note was allowed when the panel was made, but these templates are not unique ones,
        // and both are needed.
        EXPECT_FALSE(panel->getNoteLabel()->isVisible());
    }
}

TEST_F(GoodsContent, EffectsOfTypesTwoFourAndSixAloneCarryAPlus) {
    for (int type = 1; type <= 6; ++type) {
        SCOPED_TRACE(type);
        USER_GOODS_INFO item = itemOf(5, 5);
        goods.eff_t = type;
        goods.eff = 0.12f;
        // baseLine and forgeLine work out the text without a panel, so the rules can be checked
        // with no label on the screen.
        const UI_Goods_Content::Line line = UI_Goods_Content::baseLine(0, item);
        ASSERT_TRUE(line.shown);
        const bool plus = type % 2 == 0;
        const std::string key = "GOODS_INFO_TS_EFF_" + std::to_string(type);
        EXPECT_EQ(line.text, Tool::getStringFormat(key.c_str(), {plus ? "+12.0%" : "12.0%"}));
        const UI_Goods_Content::Line forge = UI_Goods_Content::forgeLine(0, item, 1.0f);
        ASSERT_TRUE(forge.shown);
        // The gain has its plus for every type and no percent sign: 0.12 at factor 1 is +12, even
        // where the base reads 12.0% without a sign.
        EXPECT_EQ(forge.text, "+12");
    }
    // An effect type without a value, and a value without a type, show nothing.
    USER_GOODS_INFO item = itemOf(5, 5);
    goods.eff_t = 4;
    EXPECT_FALSE(UI_Goods_Content::baseLine(0, item).shown);
    // The type is cleared before the value is set, so that a value alone is tested and not the
    // pair.
    goods.eff_t = 0;
    goods.eff = 0.1f;
    EXPECT_FALSE(UI_Goods_Content::baseLine(0, item).shown);
    EXPECT_FALSE(UI_Goods_Content::forgeLine(0, item, 1.0f).shown);
}

// Stored values at the int range's ends: the forge gains stop there.
TEST_F(GoodsContent, ForgeGainsOfValuesAtTheIntRangesEndsStopThere) {
    USER_GOODS_INFO item = itemOf(5, 5);
    goods.hp = INT_MAX;
    goods.ap = INT_MIN;
    item.ahp = INT_MIN;
    // 1.5 times either end does not fit an int. A template's gain is positive even for INT_MIN, so
    // it stops at the upper end; a rolled INT_MIN keeps its sign and stops at the lower one.
    EXPECT_EQ(UI_Goods_Content::forgeLine(1, item, 1.5f).text, "+2147483647");
    EXPECT_EQ(UI_Goods_Content::forgeLine(2, item, 1.5f).text, "+2147483647");
    EXPECT_EQ(UI_Goods_Content::forgeLine(14, item, 1.5f).text, "-2147483648");
}

TEST_F(GoodsContent, ShownLinesStackInTableOrderAndTheUniqueNoteEndsThem) {
    USER_GOODS_INFO item = itemOf(4, 1);
    goods.hp = 675;
    goods.def = 46;
    goods.hp_czl = 0.1f;
    goods.hp_b = 0.02f;
    goods.isZs = 1;
    // The same item with and without the note allowed: the four value lines must stand alike, and
    // only what follows them may differ.
    for (bool note : {true, false}) {
        SCOPED_TRACE(note);
        UI_Goods_Content* panel = UI_Goods_Content::createContent(22, engine::Vec2(0, 0), 300, 30, note);
        const float below = panel->showBaseCont(&item);
        // hp, def, then the growth before the percent bonus.
        EXPECT_FLOAT_EQ(panel->getLineLabel(1)->getPositionY(), 300);
        EXPECT_FLOAT_EQ(panel->getLineLabel(3)->getPositionY(), 270);
        EXPECT_FLOAT_EQ(panel->getLineLabel(6)->getPositionY(), 240);
        EXPECT_FLOAT_EQ(panel->getLineLabel(10)->getPositionY(), 210);
        EXPECT_FALSE(panel->getLineLabel(2)->isVisible());
        EXPECT_EQ(panel->getNoteLabel()->isVisible(), note);
        if (note) {
            EXPECT_FLOAT_EQ(panel->getNoteLabel()->getPositionY(), 180);
            EXPECT_EQ(panel->getNoteLabel()->getString(), Tool::getString("GOODS_INFO_TS_JJ"));
            EXPECT_EQ(panel->getNoteLabel()->getColor(), kPurple);
        }
        // showBaseCont returns the height of the next free line, so that a caller can go on below
        // it: four lines of 30 from 300 end at 180, and the note takes one more, to 150.
        EXPECT_FLOAT_EQ(below, note ? 150 : 180);
        // Hiding before the next item leaves nothing of this one.
        panel->hiddenContFont();
        for (int i = 0; i < UI_Goods_Content::kLines; ++i) EXPECT_FALSE(panel->getLineLabel(i)->isVisible()) << i;
        EXPECT_FALSE(panel->getNoteLabel()->isVisible());
    }
    // A common item never shows the note, whatever the flag.
    goods.isZs = 0;
    UI_Goods_Content* panel = UI_Goods_Content::createContent(22, engine::Vec2(0, 0), 300, 30, true);
    panel->showBaseCont(&item);
    EXPECT_FALSE(panel->getNoteLabel()->isVisible());
}

TEST_F(GoodsContent, APreviewedLevelRewritesOnlyTheForgeLabels) {
    USER_GOODS_INFO item = itemOf(5, 0);
    goods.ap = 100;
    UI_Goods_Content* panel = UI_Goods_Content::createContent(23, engine::Vec2(0, 0), 300, 32, false);
    panel->showBaseCont(&item);
    panel->showStarCont(&item, 0);
    EXPECT_FALSE(panel->getForgeLabel(2)->isVisible());
    // The gains of 100 at quality 5 give the factors 0.10, 0.45 and 1.00 for levels 1, 3 and 5.
    // The last step goes back to 0, where the label shown a moment ago must vanish.
    const struct {
        int level;
        const char* forge;
    } steps[] = {{1, "+10"}, {3, "+45"}, {5, "+100"}, {0, nullptr}};
    for (const auto& s : steps) {
        SCOPED_TRACE(s.level);
        // The level passed in decides, not the item's own, which stays 0 throughout. A preview can
        // thus be shown without touching the record, and the base line needs no second
        // showBaseCont.
        panel->showStarCont(&item, s.level);
        EXPECT_EQ(panel->getLineLabel(2)->getString(), Tool::getString("GOODS_INFO_TS_AP") + "+100");
        EXPECT_EQ(panel->getForgeLabel(2)->isVisible(), s.forge != nullptr);
        if (s.forge) {
            EXPECT_EQ(panel->getForgeLabel(2)->getString(), s.forge);
        }
    }
}

}  // namespace
