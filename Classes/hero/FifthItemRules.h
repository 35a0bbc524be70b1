#pragma once
// The fifth-item reroll's draw, which needs no screen: a draw t of 0..999
// gives a grade by the chance table (0-150 grade 0, 151-350 grade 1, 351-600
// grade 2, 601-900 grade 3, 901-980 grade 4, 981-999 grade 5); the item is
// then one of the fifth-item templates of that grade, in ascending id. Only
// grades that have a template take part: their shares keep their sizes and
// order, so with every grade stocked the table holds as it is.
#include <array>
#include <vector>

struct NPC_GOODS_INFO;

namespace FifthItemRules {

constexpr int kGrades = 6;
constexpr int kDrawRange = 1000;
constexpr int kFifthItemType = 4;

// The grade of a draw by the whole table; -1 outside 0..999.
int gradeOfDraw(int t);
// The share of a grade in the table (thousandths); 0 outside 0-5.
int gradeShare(int grade);
// The grade of a draw t in 0 .. the sum of the stocked grades' shares - 1;
// -1 when t is outside it or no grade is stocked.
int gradeOfDraw(int t, const std::array<bool, kGrades>& stocked);
// The sum of the shares of the stocked grades.
int drawRange(const std::array<bool, kGrades>& stocked);
// The fifth-item templates of a grade, in ascending id.
std::vector<NPC_GOODS_INFO*> pool(int grade);
// Which grades have at least one template.
std::array<bool, kGrades> stockedGrades();
// One seeded draw (Tool::random): the grade among the stocked ones, then an
// item of its pool; null when no grade is stocked.
NPC_GOODS_INFO* draw();

} // namespace FifthItemRules
