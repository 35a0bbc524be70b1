#pragma once
// The campaign fighter's field without the campaign screen: FakeField over
// CampaignField, the current campaign field while it lives. The campaign's
// extras are recorded calls too ("atkDoor 1 120", "updateGold 5",
// "checkHelp 8", ...); it has no caves, no bonus time and no goods unless a
// test puts them there.
#include "FakeField.h"

#include "fight/CampaignField.h"
#include "fight/FightNPC.h"
#include "fight/FightSite.h"
#include "fight/LongRange.h"

namespace testsupport {

class FakeCampaignField : public FakeField<FightNPC, CampaignField> {
public:
    FakeCampaignField();
    ~FakeCampaignField() override;

    FightDoor* getFightDoor(int lane) const override;
    bool isBonusTimeOn() const override { return bonusTime; }
    void atkDoor(int lane, int damage) override;
    void updateMoney(int coins) override;
    void dropCoin(const engine::Vec2& at) override;
    void addDropGoods(const engine::Vec2& at, int kind) override;
    void updateGold(int amount) override;
    engine::Armature* getBossInArm() const override { return nullptr; }
    int getEnemyLevel() const override { return enemyLevel; }
    void initPlayer(FightNPC* unit) override;
    void checkHelp(int hook) override;
    SXGoodsList& getSXGoodsList() override { return goods; }

    bool bonusTime = false;
    int enemyLevel = 1;
    SXGoodsList goods;
};

} // namespace testsupport
