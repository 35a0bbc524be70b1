#pragma once
// What the forge's item picker and experience bar use of the forge screen.
// Scene_DZ implements it; the picker and the bar get it at creation and
// never reach the forge through its static instance.
#include <vector>

struct FIGHT_NPC_INFO;

class ForgeHost {
public:
    virtual ~ForgeHost() = default;

    // The owned heroes the forge loaded; the picker names wearers with them.
    virtual std::vector<FIGHT_NPC_INFO>& getDZHeroes() = 0;
    // An entry of the picker's list was tapped (its index in that list).
    virtual void touchEditIdx(int index) = 0;
    // The picker has finished closing; the forge sets its blacksmith.
    virtual void choGoodsClosed() = 0;
    // The bar's animated level moved: the preview stars from `from` blink
    // below `count`, and the detail panel shows the lines of level `count`.
    virtual void updateTmpEditGoodsInfoStar(int from, int count) = 0;
    // A forging reached its final level (kind 0 normal, 1 master).
    virtual void showStarArmAndHiddenTmpStar(int kind, int level) = 0;
    // The level from which the next star animation starts.
    virtual void setStarBaseLevel(int level) = 0;
    // The detail panel shows the forge lines of that level for the item.
    virtual void showStarCont(int level) = 0;
};
