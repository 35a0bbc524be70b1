/*
 * Writes an item's stats as a column of labels and, beside them, what a forge level adds to each.
 * kLineDefs gives every row a kind and a text key, intValue and floatValue fetch the number for a
 * row, and baseLine and forgeLine turn it into text. The labels are created once and afterwards
 * only filled, moved, shown or hidden. showBaseCont has to run before showStarCont, which places
 * each bonus at the end of its base label.
 */
#include "hero/UI_Goods_Content.h"

#include <cmath>
#include <cstdlib>

#include "engine/AutoreleasePool.h"
#include "engine/Colors.h"
#include "engine/Label.h"

#include "data/GameRecords.h"
#include "data/IntRange.h"
#include "data/Game_Unpack.h"
#include "data/TextFormat.h"
#include "tool/Tool.h"

namespace {

const engine::Color3B kWhite(255, 255, 255);
const engine::Color3B kPurple(230, 95, 255);
const engine::Color3B kGreen(114, 255, 81);

// The kind selects the number format and the rounding. FLAT values come from goods_info and ROLLED
// ones from the item's own fields; INTERVAL is held in milliseconds and shown in seconds.
enum LineKind { EFFECT, FLAT_INT, INTERVAL, FLAT_TX, PERCENT, ROLLED_INT, ROLLED_TX };

struct LineDef {
    LineKind kind;
    const char* key;
};

// The order is binding: a row's position is the index used in the switches of intValue and
// floatValue, and also its place from top to bottom. A row inserted here shifts all later case
// numbers. The effect row has no key because its text depends on the effect type.
const LineDef kLineDefs[UI_Goods_Content::kLines] = {
    {EFFECT, nullptr},
    {FLAT_INT, "GOODS_INFO_TS_HP"},
    {FLAT_INT, "GOODS_INFO_TS_AP"},
    {FLAT_INT, "GOODS_INFO_TS_DEF"},
    {INTERVAL, "GOODS_INFO_TS_GS"},
    {FLAT_TX, "GOODS_INFO_TS_TX"},
    {PERCENT, "GOODS_INFO_TS_HP_CZL"},
    {PERCENT, "GOODS_INFO_TS_AP_CZL"},
    {PERCENT, "GOODS_INFO_TS_DEF_CZL"},
    {PERCENT, "GOODS_INFO_TS_TX_CZL"},
    {PERCENT, "GOODS_INFO_TS_HP_B"},
    {PERCENT, "GOODS_INFO_TS_AP_B"},
    {PERCENT, "GOODS_INFO_TS_DEF_B"},
    {PERCENT, "GOODS_INFO_TS_TX_B"},
    {ROLLED_INT, "GOODS_INFO_TS_AHP"},
    {ROLLED_INT, "GOODS_INFO_TS_AAP"},
    {ROLLED_INT, "GOODS_INFO_TS_ADEF"},
    {ROLLED_TX, "GOODS_INFO_TS_ATX"},
};

// The whole-number value of an int line.
int intValue(int index, const USER_GOODS_INFO& item) {
    // goods_info must not be null here; baseLine and forgeLine check it before they ask for a
    // value.
    const NPC_GOODS_INFO& g = *item.goods_info;
    switch (index) {
    case 1: return g.hp;
    case 2: return g.ap;
    case 3: return g.def;
    case 4: return g.gs;
    case 14: return item.ahp;
    case 15: return item.aap;
    case 16: return item.adef;
    default: return 0;
    }
}

// The value of a fractional line.
float floatValue(int index, const USER_GOODS_INFO& item) {
    const NPC_GOODS_INFO& g = *item.goods_info;
    switch (index) {
    case 0: return g.eff;
    case 5: return g.tx;
    case 6: return g.hp_czl;
    case 7: return g.ap_czl;
    case 8: return g.def_czl;
    case 9: return g.tx_czl;
    case 10: return g.hp_b;
    case 11: return g.ap_b;
    case 12: return g.def_b;
    case 13: return g.tx_b;
    case 17: return item.atx;
    default: return 0.0f;
    }
}

// Effects 2, 4 and 6 raise a value the player wants higher; 1, 3 and 5 are
// shown without a sign.
bool effectSigned(int type) { return type == 2 || type == 4 || type == 6; }

// The seconds of an attack interval in milliseconds.
double seconds(int ms) { return static_cast<double>(ms) / 1000.0; }

UI_Goods_Content::Line line(bool shown, const std::string& text) {
    UI_Goods_Content::Line l;
    l.shown = shown;
    if (shown) l.text = text;
    return l;
}

engine::Label* makeLabel(const std::string& text, int size, const engine::Color3B& colour,
                         const engine::Vec2& at) {
    engine::Label* label = Tool::getTxtLable(text, static_cast<float>(size), colour, engine::TextHAlignment::CENTER,
                                             engine::TextVAlignment::TOP);
    // Anchored at the left edge, a label grows to the right, so its x plus its width is where the
    // text ends. showStarCont relies on that.
    label->setAnchorPoint(engine::Vec2(0.0f, 0.5f));
    label->setPosition(at);
    return label;
}

} // namespace

UI_Goods_Content* UI_Goods_Content::createContent(int size, const engine::Vec2& at, float top, float step,
                                                  bool withNote) {
    return engine::createWith<UI_Goods_Content>([=](UI_Goods_Content& panel) {
        if (!panel.engine::Layer::init()) return false;
        panel.fontSize = size;
        panel.origin = at;
        panel.topY = top;
        panel.lineStep = step;
        panel.uniqueNote = withNote;
        return panel.initContent();
    });
}

bool UI_Goods_Content::initContent() {
    for (int i = 0; i < kLines; ++i) {
        const engine::Color3B& colour = kLineDefs[i].kind == PERCENT ? kPurple : kWhite;
        lines[i] = makeLabel("", fontSize, colour, origin);
        addChild(lines[i]);
    }
    note = makeLabel(Tool::getString("GOODS_INFO_TS_JJ"), fontSize, kPurple, origin);
    addChild(note);
    for (int i = 0; i < kLines; ++i) {
        forges[i] = makeLabel("", fontSize, i == 0 ? kWhite : kGreen, origin);
        addChild(forges[i]);
    }
    // All labels start at the same origin with their rows unassigned, so they stay hidden until
    // they get a height.
    hiddenContFont();
    return true;
}

UI_Goods_Content::Line UI_Goods_Content::baseLine(int index, const USER_GOODS_INFO& item) {
    if (index < 0 || index >= kLines || !item.goods_info) return Line();
    const LineDef& def = kLineDefs[index];
    const std::string text = def.key ? Tool::getString(def.key) : std::string();
    switch (def.kind) {
    case EFFECT: {
        const int type = item.goods_info->eff_t;
        const float eff = item.goods_info->eff;
        if (type == 0 || eff == 0.0f) return Line();
        // The effect is stored as a fraction: 0.125 reads "+12.5%" for type 2 and "12.5%" for type
        // 1. A negative value brings its own minus sign.
        const std::string value =
            TextFormat::format(eff > 0.0f && effectSigned(type) ? "+%.1f%%" : "%.1f%%", {eff * 100.0f});
        const std::string key = TextFormat::format("GOODS_INFO_TS_EFF_%i", {type});
        return line(true, Tool::getStringFormat(key.c_str(), {value}));
    }
    case FLAT_INT:
    case ROLLED_INT: {
        const int v = intValue(index, item);
        // Zero hides the row. Negative numbers get no plus because the format already prints their
        // minus.
        return line(v != 0, TextFormat::format(v >= 1 ? "%s+%i" : "%s%i", {text, v}));
    }
    case INTERVAL: {
        const int gs = intValue(index, item);
        // 1500 ms reads "+1.50s" and -200 ms reads "-0.20s".
        return line(gs != 0, TextFormat::format(gs >= 1 ? "%s+%.2fs" : "%s%.2fs", {text, seconds(gs)}));
    }
    case FLAT_TX:
    case ROLLED_TX: {
        const float v = floatValue(index, item);
        // The cast cuts toward zero, so 0.257 is shown as 25.
        const int hundredths = static_cast<int>(v * 100.0f);
        return line(v != 0.0f, TextFormat::format(v > 0.0f ? "%s+%i" : "%s%i", {text, hundredths}));
    }
    case PERCENT: {
        const float v = floatValue(index, item);
        return line(v != 0.0f, TextFormat::format(v > 0.0f ? "%s+%.1f%%" : "%s%.1f%%", {text, v * 100.0f}));
    }
    }
    return Line();
}

// Gives the amount added by the factor f, not the new total: hp 240 at 0.25 gives "+60". All kinds
// but the rolled ones show the size of the change with a plus, even for a negative base value.
UI_Goods_Content::Line UI_Goods_Content::forgeLine(int index, const USER_GOODS_INFO& item, float f) {
    if (index < 0 || index >= kLines || !item.goods_info) return Line();
    switch (kLineDefs[index].kind) {
    case EFFECT: {
        const float p = item.goods_info->eff * f;
        const bool shown = item.goods_info->eff_t != 0 && p != 0.0f;
        // Whole percent without a percent sign: an effect of 0.5 at 0.25 is 0.125 and reads "+12".
        return line(shown, TextFormat::format("+%i", {IntRange::truncated(std::fabs(p) * 100.0f)}));
    }
    case FLAT_INT: {
        // Truncation comes before the zero test, so hp 3 at 0.25 makes 0.75, becomes 0 and hides
        // the bonus.
        const int r = IntRange::truncated(std::fabs(static_cast<float>(intValue(index, item)) * f));
        return line(r != 0, TextFormat::format("+%i", {r}));
    }
    case INTERVAL: {
        // The product is cut to whole milliseconds before it becomes seconds: -200 ms at 0.25
        // gives 50 and reads "+0.05s".
        const int r = IntRange::truncated(std::fabs(static_cast<float>(intValue(index, item)) * f));
        return line(r != 0, TextFormat::format("+%.2fs", {seconds(r)}));
    }
    case FLAT_TX: {
        const float p = floatValue(index, item) * f;
        return line(p != 0.0f, TextFormat::format("+%i", {IntRange::truncated(std::fabs(p) * 100.0f)}));
    }
    case PERCENT: {
        const float p = floatValue(index, item) * f;
        return line(p != 0.0f, TextFormat::format("+%.1f%%", {std::fabs(p) * 100.0f}));
    }
    case ROLLED_INT: {
        // Rolled values keep their sign: -40 at 0.25 reads "-10".
        const int r = IntRange::truncated(static_cast<float>(intValue(index, item)) * f);
        return line(r != 0, TextFormat::format(r >= 1 ? "+%i" : "%i", {r}));
    }
    case ROLLED_TX: {
        const float p = floatValue(index, item) * f;
        return line(p != 0.0f, TextFormat::format(p > 0.0f ? "+%i" : "%i", {IntRange::truncated(p * 100.0f)}));
    }
    }
    return Line();
}

void UI_Goods_Content::hiddenContFont() {
    for (int i = 0; i < kLines; ++i) {
        lines[i]->setVisible(false);
        forges[i]->setVisible(false);
    }
    note->setVisible(false);
}

void UI_Goods_Content::initPower(engine::Label* label, float y, const std::string& text) {
    if (!label) return;
    label->setVisible(true);
    label->setPositionY(y);
    label->setString(text);
}

// Returns the height below the last row used, so a caller can go on from there. Hidden rows take
// no space: from 300 with a step of 30, three shown rows return 210. Without an item it returns
// the top and leaves the labels untouched.
float UI_Goods_Content::showBaseCont(const USER_GOODS_INFO* item) {
    float y = topY;
    if (!item || !item->goods_info) return y;
    for (int i = 0; i < kLines; ++i) {
        const Line l = baseLine(i, *item);
        if (!l.shown) {
            lines[i]->setVisible(false);
            continue;
        }
        initPower(lines[i], y, l.text);
        y -= lineStep;
    }
    if (uniqueNote && item->goods_info->isZs != 0) {
        note->setVisible(true);
        note->setPositionY(y);
        y -= lineStep;
    }
    return y;
}

void UI_Goods_Content::showStarCont(const USER_GOODS_INFO* item, int level) {
    if (!item || !item->goods_info) return;
    // One factor, taken from the item's pz and the level, applies to all rows.
    const float f = Game_Unpack::getGoodsLvlAddPro(item->goods_info->pz, level);
    for (int i = 0; i < kLines; ++i) {
        const Line l = forgeLine(i, *item, f);
        if (!l.shown) {
            forges[i]->setVisible(false);
            continue;
        }
        // Each bonus is a product of its base value, so a bonus that is shown has a visible base
        // row beside it, provided showBaseCont ran for the same item. The position uses that
        // label's current width, so the base text must already be set.
        engine::Label* base = lines[i];
        forges[i]->setString(l.text);
        forges[i]->setVisible(true);
        forges[i]->setPosition(base->getPositionX() + base->getContentSize().width + kForgeGap, base->getPositionY());
    }
}
