// An offered PVP opponent read from act 1041: the server's numbers are
// clamped before they reach the stats (levels, star, forge level, rolled
// bonuses, the skill bonus with its decimals, the beast grade), and the team
// keeps at most its size of heroes on distinct sites 0-8.
#include "NetFixture.h"

#include <algorithm>
#include <climits>

#include "data/Unpack_Level.h"
#include "engine/JsonDocument.h"
#include "net/PvpOpponentReader.h"

using namespace nettest;

namespace {

class PvpOpponentReaderTest : public NetFixture {
protected:
    void SetUp() override {
        NetFixture::SetUp();
        loadHeroTables();
        Game_Unpack::unpackNPCLvlUpConfig();
        // An item template with a roll range.
        for (const auto& entry : npcGoodsInfoMap)
            if (npcGoodsRndMap.count(entry.second.rnd_id) && !gid_) gid_ = entry.first;
        ASSERT_NE(gid_, 0);
        range_ = npcGoodsRndMap.at(npcGoodsInfoMap.at(gid_).rnd_id);
    }
    PVP_USER_INFO read(const std::string& json) {
        engine::JsonDocument doc;
        EXPECT_TRUE(doc.parse(json)) << json;
        return PvpOpponentReader::readOpponent(doc.root());
    }
    static std::string hero(int site, const std::string& extra = "") {
        return "{\"siteId\":" + std::to_string(site) + ",\"npcId\":3" + extra + "}";
    }
    static std::string team(const std::vector<std::string>& heroes) {
        std::string list;
        for (const std::string& h : heroes) list += (list.empty() ? "" : ",") + h;
        return "{\"uid\":7,\"cList\":[" + list + "]}";
    }

    int gid_ = 0;
    NPC_GOODS_RND_INFO range_;
};

TEST_F(PvpOpponentReaderTest, ServerNumbersAreClampedBeforeTheStats) {
    const int top = Game_Unpack::getMaxProLvl();
    ASSERT_GT(top, 0);
    const std::string item = ",\"aid\":" + std::to_string(gid_) + ",\"alvl\":99,\"aid_ahp\":2147483647" +
                             ",\"aid_aap\":-99999,\"aid_adef\":1e300,\"aid_atx\":0.25";
    const PVP_USER_INFO u = read(team({hero(4, ",\"star\":999,\"hpLvl\":2147483647,\"atkLvl\":1e12,"
                                                "\"defLvl\":-5,\"txLvl\":1e30" + item)}));
    ASSERT_EQ(u.cList.size(), 1u);
    const PVP_FIGHT_NPC_INFO& h = u.cList[0];
    ASSERT_NE(h.npc, nullptr);
    EXPECT_EQ(h.hp_lvl, top);
    EXPECT_EQ(h.atk_lvl, top);
    EXPECT_EQ(h.def_lvl, 0);
    EXPECT_EQ(h.tx_lvl, top);
    EXPECT_EQ(h.star, std::max(h.npc->max_star, h.npc->init_star));
    EXPECT_EQ(h.atk_goods_copy.lvl, PvpOpponentReader::kMaxForgeLevel);
    EXPECT_EQ(h.atk_goods_copy.ahp, std::max(0, range_.m_hp));
    EXPECT_EQ(h.atk_goods_copy.aap, std::min(0, range_.ap));
    EXPECT_EQ(h.atk_goods_copy.adef, std::max(0, range_.m_def));
    EXPECT_FLOAT_EQ(h.atk_goods_copy.atx, 0.25f) << "a bonus with decimals is not truncated";
    // The stats of the clamped levels stay positive (no overflowed cast).
    EXPECT_GT(h.hp, 0);
    EXPECT_GT(h.ap, 0);
}

TEST_F(PvpOpponentReaderTest, SkillBonusAndBeastGradeStayInTheirRanges) {
    struct Case {
        const char* atx;
        float expected;
    } cases[] = {{"0.1234", 0.1234f}, {"3", 1.0f}, {"-0.5", 0.0f}, {"\"x\"", 0.0f}};
    for (const Case& c : cases) {
        const PVP_USER_INFO u =
            read(team({hero(0, ",\"aid\":" + std::to_string(gid_) + ",\"aid_atx\":" + c.atx)}));
        ASSERT_EQ(u.cList.size(), 1u) << c.atx;
        EXPECT_FLOAT_EQ(u.cList[0].atk_goods_copy.atx, c.expected) << c.atx;
    }
    EXPECT_EQ(read("{\"exc\":1,\"exc_pz\":77}").exc_pz, 5);
    EXPECT_EQ(read("{\"exc\":1,\"exc_pz\":-3}").exc_pz, 0);
}

TEST_F(PvpOpponentReaderTest, AtMostATeamOnDistinctSites) {
    const size_t teamSize = static_cast<size_t>(MAX_IN_FIGHT_NPC_NUM + 1);
    // Ten heroes on sites 0-9: site 9 is off the grid, six are kept.
    std::vector<std::string> ten;
    for (int i = 0; i < 10; ++i) ten.push_back(hero(i));
    PVP_USER_INFO u = read(team(ten));
    ASSERT_EQ(u.cList.size(), teamSize);
    for (size_t i = 0; i < teamSize; ++i) EXPECT_EQ(u.cList[i].siteId, static_cast<int>(i));
    // A second hero on a taken site and heroes off the grid are dropped.
    u = read(team({hero(4), hero(4), hero(-1), hero(100), hero(2)}));
    ASSERT_EQ(u.cList.size(), 2u);
    EXPECT_EQ(u.cList[0].siteId, 4);
    EXPECT_EQ(u.cList[1].siteId, 2);
}

} // namespace
