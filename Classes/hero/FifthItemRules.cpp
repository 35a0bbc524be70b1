/*
 * Draws a random fifth-item template in two steps, first a grade by weight and then an item of
 * that grade with equal chances. draw() asks stockedGrades() which grades have a template, sizes
 * the random range with drawRange() and maps the number back with gradeOfDraw(). Both of those
 * must get the same stocked array, or some draws would match no grade.
 */
#include "hero/FifthItemRules.h"

#include "data/GameGlobal.h"
#include "data/GameRecords.h"
#include "tool/Tool.h"

namespace FifthItemRules {

namespace {
// Thousandths of each grade, in grade order.
constexpr int kShares[kGrades] = {151, 200, 250, 300, 80, 19};
}

int gradeShare(int grade) { return grade >= 0 && grade < kGrades ? kShares[grade] : 0; }

// Walks the grades adding up the shares of the stocked ones; the first running total above t wins.
// With only grades 1 and 3 stocked the totals are 200 and 500, so t = 199 gives grade 1, 200 gives
// grade 3 and 500 gives -1.
int gradeOfDraw(int t, const std::array<bool, kGrades>& stocked) {
    if (t < 0) return -1;
    int top = 0;
    for (int grade = 0; grade < kGrades; ++grade) {
        if (!stocked[static_cast<size_t>(grade)]) continue;
        top += kShares[grade];
        if (t < top) return grade;
    }
    return -1;
}

int gradeOfDraw(int t) {
    std::array<bool, kGrades> all;
    all.fill(true);
    return gradeOfDraw(t, all);
}

int drawRange(const std::array<bool, kGrades>& stocked) {
    int range = 0;
    for (int grade = 0; grade < kGrades; ++grade)
        if (stocked[static_cast<size_t>(grade)]) range += kShares[grade];
    return range;
}

std::vector<NPC_GOODS_INFO*> pool(int grade) {
    std::vector<NPC_GOODS_INFO*> items;
    for (auto& entry : npcGoodsInfoMap) {
        NPC_GOODS_INFO& g = entry.second;
        if (g.type == kFifthItemType && g.pz == grade) items.push_back(&g);
    }
    return items;
}

std::array<bool, kGrades> stockedGrades() {
    std::array<bool, kGrades> stocked;
    stocked.fill(false);
    for (const auto& entry : npcGoodsInfoMap) {
        const NPC_GOODS_INFO& g = entry.second;
        // The grade is used as an array index here, so a template with a grade outside 0-5 has to
        // be passed over first.
        if (g.type == kFifthItemType && g.pz >= 0 && g.pz < kGrades) stocked[static_cast<size_t>(g.pz)] = true;
    }
    return stocked;
}

NPC_GOODS_INFO* draw() {
    const std::array<bool, kGrades> stocked = stockedGrades();
    const int range = drawRange(stocked);
    if (range <= 0) return nullptr;
    const int grade = gradeOfDraw(Tool::random(range), stocked);
    const std::vector<NPC_GOODS_INFO*> items = pool(grade);
    if (items.empty()) return nullptr;
    int index = Tool::random(static_cast<int>(items.size()));
    if (index < 0 || index >= static_cast<int>(items.size())) index = 0;
    return items[static_cast<size_t>(index)];
}

} // namespace FifthItemRules
