/*
 * Supplies the two things the campaign decides for the flying immortal: which list holds his boons
 * and how their kind is drawn.
 */
#include "fight/FightSX.h"

#include "fight/CampaignField.h"
#include "fight/FightNPC.h"
#include "fight/FightSXCore.ipp"
#include "fight/FightSXGoods.h"

template class FightSXCore<FightSX, FightNPC>;

FightSX::~FightSX() = default;

std::vector<engine::RefPtr<FightSXGoods>>& FightSX::goodsOnField() { return fightField()->getSXGoodsList(); }

// draw(100) gives 0..99, so the + 1 makes the 1..100 goodsKind() expects; types 10 and 11 use up a
// draw too, though their kind is fixed.
int FightSX::boonKind(int type) { return FightStageRules::goodsKind(type, FightRandom::draw(100) + 1); }
