/*
 * Makes itself the current campaign field and answers the campaign's extra calls by adding a line
 * of text to `calls`, which tests then read. No money, coin or gold total changes here.
 */
#include "FakeCampaignField.h"

#include <string>

#include "fight/FightSXGoods.h"

namespace testsupport {

FakeCampaignField::FakeCampaignField() { setCurrent(this); }

FakeCampaignField::~FakeCampaignField() {
    // Units leave while this class's overrides and goods still exist; the base destructor would be
    // too late for that.
    tearDownUnits();
    for (const auto& g : goods) g->leaveField();
    goods.clear();
}

FightDoor* FakeCampaignField::getFightDoor(int) const { return nullptr; }

void FakeCampaignField::atkDoor(int lane, int damage) {
    calls.push_back("atkDoor " + std::to_string(lane) + " " + std::to_string(damage));
}

void FakeCampaignField::updateMoney(int coins) { calls.push_back("updateMoney " + std::to_string(coins)); }

void FakeCampaignField::dropCoin(const engine::Vec2&) { calls.push_back("dropCoin"); }

void FakeCampaignField::addDropGoods(const engine::Vec2&, int kind) {
    calls.push_back("addDropGoods " + std::to_string(kind));
}

void FakeCampaignField::updateGold(int amount) { calls.push_back("updateGold " + std::to_string(amount)); }

void FakeCampaignField::initPlayer(FightNPC* unit) {
    // A null unit is recorded as "initPlayer 0".
    calls.push_back("initPlayer " + std::to_string(unit ? unit->npcInfo.id : 0));
}

void FakeCampaignField::checkHelp(int hook) { calls.push_back("checkHelp " + std::to_string(hook)); }

} // namespace testsupport
