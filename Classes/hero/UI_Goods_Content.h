#pragma once
// The text panel that lists an owned item line by line: its special effect,
// flat stats, growth and percent bonuses and the bonuses rolled for this
// copy, each line with what the item's forge level adds to it in green
// beside it. Hidden lines take no space. The screen that makes it places it
// beside the item's picture and shows an item with hiddenContFont(),
// showBaseCont(item) and showStarCont(item, forge level).
#include <string>

#include "engine/Layer.h"
#include "engine/Vec2.h"

struct USER_GOODS_INFO;
namespace engine {
class Label;
}

class UI_Goods_Content : public engine::Layer {
public:
    static constexpr int kLines = 18;
    static constexpr float kForgeGap = 8.0f;

    // What one line shows of an item: whether it shows, and its text.
    struct Line {
        bool shown = false;
        std::string text;
    };

    // A new panel for the caller to add; null when it cannot be made.
    static UI_Goods_Content* createContent(int fontSize, const engine::Vec2& origin, float topY, float lineStep,
                                           bool uniqueNote);
    const char* typeName() const override { return "UI_Goods_Content"; }

    // The base text of line 0..17 of an item, and its forge text at factor f.
    static Line baseLine(int index, const USER_GOODS_INFO& item);
    static Line forgeLine(int index, const USER_GOODS_INFO& item, float f);

    // Hides every label.
    void hiddenContFont();
    // Places and fills the lines of the item; the y below the last one.
    float showBaseCont(const USER_GOODS_INFO* item);
    // The forge labels for that forge level, beside the lines as they stand.
    void showStarCont(const USER_GOODS_INFO* item, int level);
    void initPower(engine::Label* label, float y, const std::string& text);

    engine::Label* getLineLabel(int index) const { return index >= 0 && index < kLines ? lines[index] : nullptr; }
    engine::Label* getForgeLabel(int index) const { return index >= 0 && index < kLines ? forges[index] : nullptr; }
    engine::Label* getNoteLabel() const { return note; }

protected:
    friend class engine::FactoryAccess;
    UI_Goods_Content() = default;
    bool initContent();

private:
    // Children.
    engine::Label* lines[kLines] = {};
    engine::Label* forges[kLines] = {};
    engine::Label* note = nullptr;
    int fontSize = 22;
    engine::Vec2 origin;
    float topY = 0.0f;
    float lineStep = 30.0f;
    bool uniqueNote = false;
};
