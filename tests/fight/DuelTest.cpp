// A hero and an enemy fight it out on the real screen at 60 fps: every hit
// is the rules' result for the draws the seed gave, the kill gives its rage,
// the coins show as the split says, the body fades and goes, and a seed
// repeats the battle exactly.
#include "FightFixture.h"

#include <algorithm>

#include "engine/Armature.h"
#include "engine/ArmatureAnimation.h"
#include "engine/SpriteBatchNode.h"

#include "copy/UI_Copy_TopLayer.h"
#include "copy/UI_Fight_Drop_Goods.h"
#include "fight/FightDamageRules.h"
#include "fight/FightLifeRules.h"
#include "fight/FightRandom.h"

namespace fighttest {
namespace {

namespace D = FightDamageRules;

struct Drawn {
    int n;
    int value;
};

// Hands out recorded draws in order; a draw of another range does not fit.
class Replay {
public:
    Replay(const std::vector<Drawn>& draws, size_t from) : draws_(draws), next_(from) {}
    FightRandom::Draw draw() {
        return [this](int n) {
            if (next_ >= draws_.size() || draws_[next_].n != n) {
                fits_ = false;
                return 0;
            }
            return draws_[next_++].value;
        };
    }
    bool fits() const { return fits_; }
    size_t next() const { return next_; }

private:
    const std::vector<Drawn>& draws_;
    size_t next_;
    bool fits_ = true;
};

// What the rules need of each side of a hit.
struct Side {
    int ap = 0, def = 0;
    float ignoreDef = 0, bj = 0, txBJ = 0, itemCrit = 0, tx = 0;
    bool blockPassive = false;
    static Side of(const FightNPC* f) {
        Side s;
        s.ap = f->getAP();
        s.def = f->getDef();
        s.ignoreDef = f->ignoreDef;
        s.bj = f->bj;
        s.txBJ = f->txBJ;
        s.itemCrit = f->npcInfo.eff_4;
        s.tx = f->getTX();
        s.blockPassive = f->npcInfo.tx_info && f->npcInfo.tx_info->c_time == 2 && f->npcInfo.tx_info->eff == 1;
        return s;
    }
};

// One melee hit by the rules from the draws at r; -1 when they do not fit.
int replayHit(Replay& r, const Side& attacker, const Side& defender, int hpBefore, bool blocked) {
    const FightRandom::Draw d = r.draw();
    const bool critical = D::rollCritical(attacker.bj, attacker.txBJ, 0.0f, attacker.itemCrit, d).critical;
    if (defender.blockPassive) {
        // A passive that acts may still not parry (the hit from behind, a
        // fighter that attacks); one that does not act never does.
        if (!D::passiveActs(defender.tx, d) && blocked) return -1;
    } else if (blocked) {
        return -1;
    }
    int dmg = D::baseDamage(attacker.ap, defender.def, attacker.ignoreDef, hpBefore, d);
    if (critical) dmg = D::criticalHit(dmg, d).damage;
    if (blocked) dmg = D::blockedDamage(dmg);
    if (dmg > 0) d(1000);  // the item draw (no items here)
    dmg = D::weakHitFloor(dmg, d);
    d(4);  // the hit flash
    if (hpBefore - dmg > 0 && !blocked) d(100);  // the hit reaction
    return r.fits() ? dmg : -1;
}

struct Hit {
    bool onEnemy;
    int hpBefore;
    int hpAfter;
};

// The hits of one frame explain its draws in this order.
bool explains(const std::vector<Drawn>& draws, const std::vector<Hit>& hits, const Side& hero, const Side& enemy,
              size_t* after) {
    size_t at = 0;
    for (const Hit& h : hits) {
        bool matched = false;
        for (bool blocked : {false, true}) {
            Replay r(draws, at);
            const int dmg = h.onEnemy ? replayHit(r, hero, enemy, h.hpBefore, blocked)
                                      : replayHit(r, enemy, hero, h.hpBefore, blocked);
            if (dmg >= 0 && std::max(0, h.hpBefore - dmg) == h.hpAfter) {
                at = r.next();
                matched = true;
                break;
            }
        }
        if (!matched) return false;
    }
    *after = at;
    return true;
}

struct DuelLog {
    int hitsOnEnemy = 0;
    int hitsOnHero = 0;
    int killFrame = -1;
    int removedFrame = -1;
    std::vector<int> hp;
    std::string dump;
};

class DuelTest : public FightTest {
protected:
    // Hero 3 on site 5 against one 577 from lane 1's out point, to the end.
    DuelLog duel(long seed, bool check) {
        DuelLog log;
        testsupport::BattleHarness::Options o = plainStage();
        o.seed = seed;
        start(o);
        if (!screen) return log;
        FightNPC* h = hero(3, 5);
        EXPECT_TRUE(startFight());
        engine::RefPtr<FightNPC> wolf(make(577, -1, outPoint(1)));
        wolf->initDropGoodsPro(75, 100);
        EXPECT_EQ(wolf->npcType, 0);
        const Side heroSide = Side::of(h);
        const Side wolfSide = Side::of(wolf.get());
        std::vector<Drawn> draws;
        FightRandom::setObserver([&draws](int n, int v) { draws.push_back({n, v}); });
        int wolfHP = wolf->getHP();
        int heroHP = h->getHP();
        bool firstHit = true;
        int unexplained = 0;
        for (int frame = 0; frame < 4000 && listed(wolf.get()); ++frame) {
            draws.clear();
            const std::string heroMove = h->npcArmature->getAnimation()->getCurrentMovementID();
            const int rage = h->nq;
            const int deathTime = wolf->deathTime;
            frames(1);
            log.hp.push_back(wolf->getHP());
            log.hp.push_back(h->getHP());
            std::vector<Hit> hits;
            if (wolf->getHP() < wolfHP) hits.push_back({true, wolfHP, wolf->getHP()});
            if (h->getHP() < heroHP) hits.push_back({false, heroHP, h->getHP()});
            for (const Hit& hit : hits) (hit.onEnemy ? log.hitsOnEnemy : log.hitsOnHero) += 1;
            if (check && !hits.empty()) {
                size_t after = 0;
                bool ok = explains(draws, hits, heroSide, wolfSide, &after);
                if (!ok && hits.size() == 2) {
                    std::swap(hits[0], hits[1]);
                    ok = explains(draws, hits, heroSide, wolfSide, &after);
                }
                if (!ok) ++unexplained;
                if (wolf->dealState != 0 && log.killFrame < 0 && ok) {
                    // The coins: the chance, then the split.
                    Replay r(draws, after);
                    const FightRandom::Draw d = r.draw();
                    d(100);
                    const FightLifeRules::CoinSplit split = FightLifeRules::splitCoins(75, d);
                    EXPECT_TRUE(r.fits());
                    int byKind[9] = {};
                    for (engine::Node* n : screen->dropBatch->getChildren())
                        byKind[static_cast<UI_Fight_Drop_Goods*>(n)->dropKind] += 1;
                    EXPECT_EQ(byKind[1], split.fifties);
                    EXPECT_EQ(byKind[2], split.twenties);
                    EXPECT_EQ(byKind[8], split.tens);
                    EXPECT_EQ(screen->topLayer->money, 75);
                }
            }
            if (firstHit && wolf->getHP() < wolfHP) {
                firstHit = false;
                // The strike lands as its begin movement ends.
                EXPECT_NE(heroMove.find("gongji_b"), std::string::npos) << heroMove;
                EXPECT_NE(h->npcArmature->getAnimation()->getCurrentMovementID().find("gongji_e"), std::string::npos);
            }
            if (wolf->dealState != 0 && log.killFrame < 0) {
                log.killFrame = frame;
                EXPECT_EQ(h->nq - rage, ATK_DEAL_NPC_ADD_NQ_NUM + (h->getHP() < heroHP ? DEF_NPC_ADD_NQ_NUM : 0));
            }
            if (log.killFrame >= 0 && log.killFrame != frame) {
                const int opacity = wolf->npcArmature->getOpacity();
                if (!listed(wolf.get())) {
                    EXPECT_GE(deathTime + 16, FightLifeRules::kDeathRemoveMs);
                    EXPECT_EQ(wolf->getParent(), nullptr);
                    log.removedFrame = frame;
                } else if (wolf->deathTime < FightLifeRules::kDeathFadeFromMs) {
                    EXPECT_EQ(opacity, 255) << wolf->deathTime;
                } else {
                    EXPECT_EQ(opacity, FightLifeRules::deathOpacity(wolf->deathTime)) << wolf->deathTime;
                    EXPECT_LT(wolf->deathTime, FightLifeRules::kDeathRemoveMs);
                }
            }
            wolfHP = wolf->getHP();
            heroHP = h->getHP();
        }
        FightRandom::setObserver(nullptr);
        EXPECT_EQ(unexplained, 0) << "hits the rules do not give for the draws";
        EXPECT_GE(log.killFrame, 0) << "the enemy was never killed";
        EXPECT_GE(log.removedFrame, 0) << "the body was never removed";
        EXPECT_EQ(h->dealState, 0);
        log.dump = harness->dump();
        wolf.reset();
        screen = nullptr;
        EXPECT_TRUE(harness->tearDown());
        harness.reset();
        return log;
    }
};

TEST_F(DuelTest, EveryHitIsTheRulesForItsSeed) {
    for (long seed : {7L, 8L, 19L, 1234L}) {
        SCOPED_TRACE(seed);
        const DuelLog log = duel(seed, true);
        EXPECT_GE(log.hitsOnEnemy, 5);
        EXPECT_GE(log.hitsOnHero, 1);
    }
}

TEST_F(DuelTest, ASeedRepeatsTheBattleAndAnotherChangesIt) {
    const DuelLog first = duel(7, false);
    const DuelLog again = duel(7, false);
    const DuelLog other = duel(8, false);
    EXPECT_EQ(first.killFrame, again.killFrame);
    EXPECT_EQ(first.removedFrame, again.removedFrame);
    EXPECT_EQ(first.hp, again.hp);
    EXPECT_EQ(first.dump, again.dump);
    EXPECT_NE(first.hp, other.hp);
}

} // namespace
} // namespace fighttest
