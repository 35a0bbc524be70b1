#pragma once
// The battle unit, written once for every battle that fields units: a node
// with its own copy of the unit's record, its body animation and effect
// animations, its HP bar, its state and timers and its pools of effect
// objects. Self is the concrete fighter (FightNPC of the campaign); it names
// its companion types and its rules in FighterTypes<Self> and supplies the
// steps that differ between battles as members of its own, which the core
// calls through self(). The member definitions live in the FighterCore*.ipp
// parts; FighterCore.ipp includes them all where the template is
// instantiated (one .cpp per fighter, with an extern template in its
// header).
//
// What a fighter of another battle provides: FighterTypes<Self> with its
// companion types and rules (FighterTypes.h), and these members of its own.
//
// Members of Self the core calls (no default: a fighter without one does
// not compile):
//   static Field* currentField()       the field new fighters are made on
//                                      (Field derives from BattleField<Self>;
//                                      the core uses only that part)
//   bool decide(float dt, int ms, bool due, int& action)
//                                      the frame's decision by kind and
//                                      state (after the busy check); true
//                                      ends the frame, else action 1 strikes,
//                                      2 shoots or acts (startAction)
//   bool strikeStructure()             at a strike's frame: true when it
//                                      went to a structure (campaign: the
//                                      ordered cave in state 11), else the
//                                      strike lands on units (pushPTAtk)
//   void dropGoods()                   the drop at the start of a death
//   FIGHT_NPC_INFO bianShenRecord(NPC_INFO* form) const
//                                      the record of the form it turns into
//   void bossDefeated()                the end of a boss's death movement
// A fighter of the wave battles (campaign, endless) derives from
// WaveFighter<Self>, which is its decision step and asks for a few more
// (see WaveFighter.h). A fighter's own steps (the endless and PVP walk-in
// doEditSite) are its own members.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/ArmatureAnimation.h"
#include "engine/Node.h"
#include "engine/Rect.h"
#include "engine/RefPtr.h"
#include "engine/Vec2.h"

#include "data/GameRecords.h"
#include "fight/FightUnitIndex.h"
#include "fight/FighterTypes.h"

namespace engine {
class Armature;
class Sprite;
}

template <class Self>
class FighterCore : public engine::Node {
public:
    using Types = FighterTypes<Self>;
    using Field = typename Types::Field;
    using Rules = typename Types::Rules;
    using SiteT = typename Types::Site;
    using BuffT = typename Types::Buff;
    using LongRangeT = typename Types::LongRange;
    using OnceDHT = typename Types::OnceDH;
    using CloudT = typename Types::Cloud;
    using Units = std::vector<engine::RefPtr<Self>>;

    // ---- creation and tear-down
    // A new autoreleased fighter, or null when its body (or the node) cannot
    // be made. kind -1 takes the kind from the type's camp. Callers skip null.
    static Self* createFightNPC(FIGHT_NPC_INFO info, int siteId, engine::Vec2 position, int kind);
    ~FighterCore() override;
    // Every move of a fighter comes here: the searches' index follows it.
    using engine::Node::setPosition;
    void setPosition(const engine::Vec2& position) override;
    std::string describe() const override;

    void initPro();
    void initRes();
    void initDropGoodsPro(int money, int chancePercent);
    // Joins its own side's list of the battle screen.
    void npcDelayInGameCallBack();
    // Tears the links down; quiet: nothing plays and nothing is given back.
    void removeNPCInfo(bool removeFromParent, bool quiet);
    // The battle screen this fighter was made on; null once it has left it.
    Field* fightField() const { return field_; }
    void leaveField() { field_ = nullptr; }

    static bool checkIsArmature(engine::Armature* armature, std::string_view name);
    // Not null, alive and still in its own side's list.
    static bool checkLive(Self* unit);
    void checkFightBuffPause();

    // ---- effective stats
    int getHP() const;
    int getMaxHP() const;
    int getAP() const;
    int getDef() const;
    int getGS() const;
    float getTX() const;
    float getSP() const;
    float getIgnoreDef() const;
    int getWindowShock(int kind) const;
    void initBJ();

    // ---- the frame
    // The whole life of one frame; false exactly when the fighter has just
    // removed itself after death (the caller drops it from its list).
    bool doAct(float dt);
    void checkRedTime(int ms);
    // Timed special-skill hits.
    void doBSAct(int ms);
    // The walk of the team pick to the home site.
    void doChoSite(float dt);

    // ---- targets, sites and attack points
    Self* getActRaidTarget();
    bool checkMAtk(Self* unit) const;
    static Self* getFriendRaidTarget(engine::Vec2 p, const Units& units);
    bool checkInRaid(Self* unit) const;
    Self* getRaidTarget();
    void checkAtkWoundedToChange(bool due);
    bool checkLKAtk(Self* unit);
    // 1 on the attack point, 2 still walking, 3 no point to be had.
    int initAtkPoint(Self* target, float& dt);
    int getDefPointIdx(Self* asking, int current);
    engine::Vec2 getDefPoint(const engine::Rect& attackerBody, int id) const;
    std::vector<int> getShortestFX(Self* asking, const std::vector<int>& ids) const;
    static int getFzFx(int id);
    bool checkContinueAtkNPC(Self* unit);
    bool continueAtkNPC();
    void releaseAtkPoint();

    // ---- attacks
    void fight(int action);
    void pushPTAtk();
    void pushTSAtk();
    Units getAtkCatchNpcList(engine::Vec2 p, int& facing, const FIGHT_ATK_INFO& record, const Units& units) const;
    void addNPCHP(Self* unit, int source);
    void addNPCNQ(Self* unit, int source);
    void addNPC_ONCEDH_ATK(Self* unit, int source);
    // Called on the receiver.
    void setBuff(Self* caster, bool roll, int source);
    void playHSArmDH(int effectType);
    // A free pooled effect of the kind asked for, or a new one; null when
    // its animation is not loaded (logged once, never pooled).
    BuffT* checkBuffFull(int poolType);
    OnceDHT* checkOnceDHFull(int poolType, int dhType);
    LongRangeT* checkLrFull(int poolType);
    // A pet of the summon list at a point, its levels all `level`, made by
    // a special skill or by a projectile's kill (byShot); its kind, state,
    // life clock and level cap follow the battle's rules. It pops in and
    // then joins its side. Null when the type or its body is missing.
    Self* makeSummon(int typeId, engine::Vec2 at, int facing, int level, bool byShot);

    // ---- damage and rage
    // One hit on this fighter; every loss of HP goes through here.
    //   atk           the attack; negative kills outright (takes all HP)
    //   ignoreDefence the share of the defence the hit ignores (0..1)
    //   atkDir        the striker's facing (isRight): equal to this
    //                 fighter's own is a hit from behind, which is never parried
    //   isBJ          critical (x1.5 .. x2, and the screen shakes by shockIdx
    //                 when that is 0 or more)
    //   isPlayDef     the hit flash plays
    //   isReal        a direct hit: false for reflections, splashes and
    //                 buff ticks, which skip parry, dodge, items, the
    //                 freeze's double damage, invulnerability and the stagger
    //   numDelay      seconds before the number shows
    //   atkType       0 melee, 1 ranged (the item cuts and the reflection)
    //   atkNPC        the melee striker a reflection goes back to, or null
    // Returns true when the hit killed it (its death has begun). Does
    // nothing and returns false for a fighter that is not alive, and once
    // the battle is over (the field's state 3): nothing deals damage then.
    bool reduceHp(int atk, float ignoreDefence, int atkDir, bool isBJ, int shockIdx, bool isPlayDef, bool isReal,
                  float numDelay, int atkType, Self* atkNPC);
    bool checkBJ();
    void addFightNum(int value, int kind, float delay);
    void playDefArm();
    void atkWounded();
    void addNQ(int n);

    // ---- rage and special skills
    // Whether the special skill may start now.
    bool checkFightNPCCanBS();
    // The phases: the wind-up, the main movement and the end have ended.
    void fightBS_XL();
    void fightBS_B();
    void fightBS_E();
    // One hit of the skill by its effect id.
    void fightBS_Atk();
    void fightBS_AddOtherBSArm();
    void bsArmatureCheck(engine::Armature* armature, engine::MovementEventType event, const std::string& name);
    // This fighter's skill pause is over.
    void JNPauseOver();
    // The HP bar and marks while the skill plays (false) and after (true).
    void updateVisNodeInBS(bool show);
    void bsScaleToCallBack();
    // A unit of the list in the field, alive and not jumping, or null.
    static Self* getRandomNPC(const Units& list);
    // Its skill is playing under the battle's skill pause.
    bool inJNNPCMap() const;

    // ---- death, healing and the HP bar
    void setDeal();
    void addHp(int amount, bool isBJ);
    void txCheckHP(bool isHurt);
    void setTxCheckHPPro(float value);
    void tbShowHP();
    void updateHPSprite(int value);
    void updateHPMake();
    void checkSmallHPTS();

    // ---- body movements and their events
    // Plays only what the body has: a missing movement plays idle instead
    // (logged once), and an awaited one completes on the next frame.
    void setNPCArmatureID(int id, int combo);
    void armatureCheck(engine::Armature* armature, engine::MovementEventType event, const std::string& name);
    void atkArmatureCheck(engine::Armature* armature, engine::MovementEventType event, const std::string& name);
    void txCheckHPArmatureCheck(engine::Armature* armature, engine::MovementEventType event, const std::string& name);
    void defArmatureCheck(engine::Armature* armature, engine::MovementEventType event, const std::string& name);
    void hsArmatureCheck(engine::Armature* armature, engine::MovementEventType event, const std::string& name);
    void zzArmatureCheck(engine::Armature* armature, engine::MovementEventType event, const std::string& name);
    void nqArmatureCheck(engine::Armature* armature, engine::MovementEventType event, const std::string& name);

    // ---- sites
    void backHome(int site);
    bool checkCanInSite(int site) const;
    int getRandomCanInSite(int site) const;

    // ---- movement, jumps, facing and rectangles
    bool moveToTarget(engine::Vec2 target, engine::Vec2 face, float dt);
    void setThisPosition(engine::Vec2 pos, engine::Vec2 face);
    void checkChangeDirection(engine::Vec2 p);
    void changeDirection(engine::Node* node) const;
    float getNowSP() const;
    bool checkCanMove();
    bool choAction(engine::Vec2 point, int nearID, int farID);
    void jump(int siteIdx);
    void jumpToPoint(engine::Vec2 point, float speedFactor);
    void jumpJiangLuo();
    void setOpa(int opacity);
    static void setOpa(engine::Node* node, int opacity);
    void setNPCZOrder(int z);
    engine::Rect getRaidRect(int mode) const;
    engine::Rect getBodyRaidRect() const;
    engine::Rect getTouchBodyRaidRect() const;
    engine::Rect getNPCDefLongRangeRaidRect(int dir) const;
    static bool isArcRectCollides(engine::Vec2 centre, float radius, engine::Rect rect);
    // The battle screen's list of the own side (own) or of the other side.
    Units& getTargetArray(bool own) const;

    // Unique for the process: what remembers a fighter without holding it.
    uint64_t serial() const { return serial_; }

    // ---- the record (names used by every battle rule)
    int npcType = 0;
    int isRight = 1;
    bool isAtkBreak = false;
    int atkPointFx = -1;
    int defPointFx = -1;
    bool isAtkPoint = false;
    int atkTime = 0;
    int atkVariant = 0;
    int siteId = -1;
    int homeSiteId = -1;
    bool isJump = false;
    int jumpSiteId = -1;
    int petTime = -1;
    // Came as a summon (of a skill or of a shot's kill).
    bool isSummon = false;
    int txFireTime = 0;
    int enterTime = 0;
    int comboIdx = 0;
    int bsAtkCount = 0;
    int bsTime = 0;
    bool isBSTimeAtk = false;
    int idleTime = 0;
    int dealState = 0;
    int deathTime = 0;
    int buffState = 0;
    int armatureID = 0;
    int dunTime = 0;
    bool isRed = false;
    int redTime = 0;
    bool isJN = false;
    bool isHurt = false;
    bool isInFight = false;
    int dropMoney = 0;
    int dropMoneyRan = 0;
    bool isCloudShow = false;
    float bodyWidth = 0.0f;
    float bodyHeight = 0.0f;
    int nq = 0;
    float bj = 0.0f;
    float hpMakeWait = 0.0f;
    int armSpeed = 100;
    int atkArmSpeed = 100;
    int npcState = 0;
    int orderId = -1;
    float hpRateA = 0, apRateA = 0, defRateA = 0, gsRateA = 0, txRateA = 0;
    float hpRateB = 0, apRateB = 0, defRateB = 0, gsRateB = 0, txRateB = 0, spRateB = 0;
    float txHP = 0, txBJ = 0, txAP = 0, txDef = 0, txGS = 0;
    // The gate beast's crit and dodge shares (PVP; 0 in the other battles).
    float beastBJ = 0.0f;
    float beastDodge = 0.0f;
    float ignoreDef = 0.0f;
    int txCheckHPState = 0;
    int txCheckHPTime = 0;
    float hpStep = 1.0f;
    bool isNQFull = false;
    FIGHT_NPC_INFO npcInfo;

    // Children of the fighter (null when not made).
    engine::Armature* atkArmature = nullptr;
    engine::Armature* txArmature = nullptr;
    engine::Armature* npcArmature = nullptr;
    engine::Armature* nqArmature = nullptr;
    engine::Armature* defArmature = nullptr;
    engine::Armature* zzArmature = nullptr;
    engine::Armature* hsArmature = nullptr;
    engine::Sprite* hpBg = nullptr;
    engine::Sprite* hpSprite = nullptr;
    engine::Sprite* hpMakeSprite = nullptr;
    engine::Sprite* smallHPTS = nullptr;
    // Held: put on the field when used.
    engine::RefPtr<CloudT> atkCloud;
    engine::RefPtr<engine::Armature> bsArmature;

    std::vector<engine::RefPtr<BuffT>> buffList;
    // A counted reference to another fighter: a cycle that removeNPCInfo breaks.
    engine::RefPtr<Self> targetNPC;
    engine::Vec2 movePoint;
    int showHP = 0;
    engine::Rect hpRect;
    engine::Rect hpMakeRect;
    bool isFuHuo = false;
    int bsAtkMultiple = 1;
    engine::Vec2 jumpPoint;
    // Pools of the effects this fighter casts; never holding a null.
    std::vector<engine::RefPtr<BuffT>> buffPool;
    std::vector<engine::RefPtr<OnceDHT>> onceDHPool;
    std::vector<engine::RefPtr<LongRangeT>> longRangePool;

protected:
    FighterCore() = default;
    Self& self() { return static_cast<Self&>(*this); }
    const Self& self() const { return static_cast<const Self&>(*this); }

    bool initFightNPC(const FIGHT_NPC_INFO& info, int site, engine::Vec2 position, int kind);

    // ---- building blocks of the decision steps
    // Takes an opponent it touches as its target (state 13).
    bool switchToContact(Self* contact);
    // Lets its target go and seeks again (state 0).
    void dropTarget();
    enum class Approach { Act, Failed, Walking };
    // A melee unit's approach to its target: strike now, give up, or walking.
    Approach meleeApproach(float dt);
    void walkLeft(float dt);
    // Walks (or jumps) to a site and takes it.
    void siteMove(int site, float dt);
    void faceRight();
    bool isChargeUnit() const;
    // Starts its special skill on the battle screen.
    void fireSkill();
    // Faces its target, then strikes or shoots when due, else charges or
    // idles.
    void startAction(int action, bool due);

private:
    // ---- what a fighter reaches (checkInRaid), taken once per search
    struct Reach {
        bool byRect = false;
        engine::Rect area;    // by rectangle (raid types 2 and 3)
        engine::Vec2 centre;  // else by circle
        float radius = 0.0f;
        engine::Rect bounds() const {
            return byRect ? area : engine::Rect(centre.x - radius, centre.y - radius, 2 * radius, 2 * radius);
        }
    };
    Reach reachNow() const;
    static bool reaches(const Reach& reach, Self* unit);
    // The list's index, made to mirror it; null when it cannot serve (no
    // field, or a unit also in another list): then the list is walked.
    FightUnitIndex<Self>* indexOf(const Units& list) const;
    // Calls visit(unit, place in the list) for the units of the list whose
    // body may meet the area (a superset: visit tests each one).
    template <class Visit>
    void visitNear(const Units& list, const engine::Rect& area, Visit visit) const;

    // ---- the frame's steps
    void updateBuffs(int ms);
    void dropFreePoolEntries();
    void updateHPTrail(int ms);
    bool actDead(int ms);
    void endLowHPPassive(int ms);
    void firePassiveShot(int ms);
    bool countAttackTimer(int ms);
    bool isBusy() const;

    // ---- skill helpers
    // The battle is being fought (its state is 1).
    bool fighting() const;
    void skillWindUpEnded();
    // The screen's skill flash leaves this fighter (the skill has ended, or
    // the fighter goes): it plays again on the next caster.
    void takeFlashOff();
    bool bsArmatureOut() const;
    void removeBSArmatureLater();
    void takeBSArmatureOff();
    void playBSArmature(int index);
    // A movement of the extra animation has ended (completed false: a loop
    // of it, or one it lacks).
    void bsArmatureEnded(const std::string& name, bool completed);
    void skillDamageHit(const FIGHT_ATK_INFO& bs);
    void summonPets(const FIGHT_ATK_INFO& bs);
    void strikeRandomEnemy();

    // ---- attack helpers
    void launchProjectile(LongRangeT* projectile, float posx, float posy);
    void putOnceDH(OnceDHT* effect, Self* unit, int amount);
    void transform();
    void comboStepEnded(const std::string& name);
    void deathEnded();
    void splash(int damage);

    // ---- movements that are missing or loop
    void deliverSkippedMovement();
    bool awaitsLoop(engine::MovementEventType event, const std::string& name);
    bool logOnce(const std::string& what);

    bool initBody();
    void initEffects();
    void initHPBar();
    void initAssistMark();
    void initWeaponLook();
    // Fills a pool with count objects; a missing animation leaves it short
    // and is logged once.
    template <class Pool, class Make>
    void fillPool(Pool& pool, int count, int missingBit, Make make);
    // Bits of missingEffects_: family 0 buffs, 1 one-shot effects, 2
    // projectiles; pool types 0..2.
    static int effectBit(int family, int poolType) { return 1 << (family * 3 + poolType); }
    engine::Armature* addEffectArmature(const std::string& name, int z);
    // The Bezier jump to a point at speed px/s, then the landing.
    void jumpToward(engine::Vec2 to, float speed);

    Field* field_ = nullptr;
    // Handed out as the lists of a fighter without a field; always empty.
    mutable Units noUnits_;
    // Where this fighter was last found in its own side's list (checkLive
    // looks there first).
    mutable size_t listSlot_ = 0;
    // The index of the list it is in and its entry there (kept by the index).
    friend class FightUnitIndex<Self>;
    typename FightUnitIndex<Self>::Link indexLink_;
    uint64_t serial_ = 0;
    // An awaited movement the body lacks: completed at the next frame.
    std::string skippedMovement_;
    // What was logged once already (missing or looping movements).
    std::vector<std::string> logged_;
    // Effects whose animation is not loaded, by family and pool type.
    int missingEffects_ = 0;
    // Families (bit 1 << family) whose pool may hold an effect made on
    // demand, the only kind a frame drops: the others' pools are not looked
    // through.
    int onDemandPools_ = 0;
};
