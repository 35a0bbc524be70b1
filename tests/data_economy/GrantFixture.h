#pragma once
// A player with 1000 coins, 50 premium and 10 stamina saved, the hero and
// item tables loaded, and a reward that grants coins, premium currency, two
// items and a hero in one transaction, as reward flows do.
#include "EconomyFixture.h"

#include "data/DBTransaction.h"

namespace economytest {

constexpr int kGrantItemA = 100;
constexpr int kGrantItemB = 101;
constexpr int kGrantHero = CZLB_SEND_NPC_ID;

// True when the whole reward was kept.
inline bool grantReward() {
    DBTransaction tx(*userDB);
    Game_Unpack::updateMoney(500, true);
    Game_Unpack::updateGold(30, false);
    Game_Unpack::insertUserGoods(kGrantItemA, 0);
    Game_Unpack::insertUserGoods(kGrantItemB, 0);
    Game_Unpack::insertUserFightNPC(kGrantHero);
    Game_Unpack::updateGold(-5, true);
    return tx.commit();
}

class GrantFixture : public EconomyFixture {
protected:
    void SetUp() override {
        EconomyFixture::SetUp();
        loadHeroTables();
        Game_Unpack::unpackPayInfo();
        exec(userDB, "delete from my_fight_npc where id=" + std::to_string(kGrantHero));
        game_pc.money = 1000;
        game_pc.gold = 50;
        game_pc.tlz = 10;
        userSetting.m_tlz = 60;
        ASSERT_TRUE(Game_Unpack::tbUserData());
        ASSERT_TRUE(Game_Unpack::tbUserSetting());
    }
};

} // namespace economytest
