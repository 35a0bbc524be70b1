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
// header), and writes down that .cpp's include rule.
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

    // ---- the record
    // The names are the campaign's; the endless and PVP fighter headers list
    // their own names beside them. Times are ms of battle time (the frame's
    // dt), distances and sizes design pixels, sites the field's site ids (PVP:
    // 100..108 on the opponent's side). "Screen" is the mode's battle screen
    // with its lobby or pick; a field without a writer named is the core's
    // own. "Wave battles only" fields are never set or read by the PVP battle;
    // "PVP only" ones stay 0 in the wave battles (campaign, endless).

    // -- who it is
    // Its own copy of its record, taken at creation; the current HP is
    // npcInfo.hp (reduceHp, addHp; the screens before the fight).
    FIGHT_NPC_INFO npcInfo;
    // FighterKind (0 enemy, 1 hero, 2 pet, 3 captive, 4 assist hero, 5 enemy
    // banner, 6 demonstration hero, 7 ambusher); set at creation.
    int npcType = 0;
    // In the field, where it is targeted (creation by the rules'
    // inFieldAtCreation; the wave screens when a unit walks in, and an
    // assist hero's rush-in).
    bool isInFight = false;
    // Age in ms of a unit not yet in the field: its frame only counts this
    // up to 1500 (wave battles only: a PVP unit is in the field from
    // creation).
    int enterTime = 0;
    // Came as a summon (of a skill or of a shot's kill): makeSummon.
    bool isSummon = false;
    // Ms lived by a timed summon (it falls at FightLifeRules::kPetLifeMs);
    // -1 no limit. makeSummon starts it.
    int petTime = -1;

    // -- stats: fractions added to 1 in the getters (FighterRules), 0 = none
    // Set A (max HP, attack, defence, attack interval, skill value): the gate
    // beast's bonus, added by the PVP fight start (PVP only; gsRateA is never
    // set).
    float hpRateA = 0, apRateA = 0, defRateA = 0, gsRateA = 0, txRateA = 0;
    // Set B: the bonds of the team, added by the screen's pick before the
    // fight (max HP, attack, defence, attack interval, skill value, speed).
    float hpRateB = 0, apRateB = 0, defRateB = 0, gsRateB = 0, txRateB = 0, spRateB = 0;
    // The passive skill's shares (max HP, crit, attack, defence, attack
    // interval): initPro from an always-on passive, the low-HP passive
    // while it acts, the revival passive (txAP, txDef).
    float txHP = 0, txBJ = 0, txAP = 0, txDef = 0, txGS = 0;
    // The gate beast's crit and dodge shares (PVP only). After the
    // shares above, which the getters read as one run (FighterCoreDetail
    // ratesOf).
    float beastBJ = 0.0f;
    float beastDodge = 0.0f;
    // Share of the defender's defence its hits ignore (initPro, passive).
    float ignoreDef = 0.0f;
    // Critical base chance (0..1): initBJ at creation.
    float bj = 0.0f;
    // Multiplier of its special skill's damage, heals and rage gifts; the
    // wave screens set a wave enemy's (and a demonstration hero's) from its
    // rule. 1 otherwise.
    int bsAtkMultiple = 1;

    // -- life and death
    // FighterLife: 0 alive, 1 dying, 2 reviving (or a fresh form waiting),
    // 3 transforming, 4 to be removed now. The core's death steps.
    int dealState = 0;
    // Ms since death: the fade, then the removal (FightLifeRules).
    int deathTime = 0;
    // The revival passive has been used.
    bool isFuHuo = false;
    // The low-HP passive: 0 off, 1 on (HP fell below 65 %), 2 ending (HP
    // came back above 65 %); txCheckHPTime counts ms in 2, ending it at 12 s.
    int txCheckHPState = 0;
    int txCheckHPTime = 0;

    // -- the HP bar (children; null when its frames are not loaded)
    engine::Sprite* hpBg = nullptr;          // the frame
    engine::Sprite* hpSprite = nullptr;      // the fill: current HP
    engine::Sprite* hpMakeSprite = nullptr;  // the trail: HP lost lately
    engine::Rect hpRect;                     // full texture rectangle of the fill
    engine::Rect hpMakeRect;                 // full texture rectangle of the trail
    // The blinking low-HP badge of heroes and assist heroes.
    engine::Sprite* smallHPTS = nullptr;
    // HP the trail shows, following npcInfo.hp; the screens set it with the
    // HP before the fight (bonds, gate beast, demonstration).
    int showHP = 0;
    // Ms (float) the trail has waited since the HP fell below it.
    float hpMakeWait = 0.0f;
    // Growth factor of the trail's step, 1.0 at rest.
    float hpStep = 1.0f;

    // -- the body and its movements
    // The body animation (child; always made).
    engine::Armature* npcArmature = nullptr;
    // FighterMove id of the movement the body plays (setNPCArmatureID).
    int armatureID = 0;
    // Playback speed in percent of ordinary movements (100; the PVP
    // fighter's setNPCArmSpeedScale would set it) and of attack movements
    // (the record's attack-rate factor x 100, at creation).
    int armSpeed = 100;
    int atkArmSpeed = 100;
    // Facing: 1 right, 0 left. Creation, then every turn and summon.
    int isRight = 1;
    // The body's bounding box x its absolute scale, in pixels, at creation.
    float bodyWidth = 0.0f;
    float bodyHeight = 0.0f;
    // A hit reaction or parry plays (busy); its movement's end clears it.
    bool isHurt = false;
    // The red hit tint is on, and ms since (it goes at 200).
    bool isRed = false;
    int redTime = 0;

    // -- effect animations (children; null when not made)
    engine::Armature* atkArmature = nullptr;  // melee hit effect "Atk_<pid>"
    engine::Armature* txArmature = nullptr;   // low-HP passive "Fight_Tx_<pid>"
    engine::Armature* nqArmature = nullptr;   // full rage "F_NQ" (heroes)
    engine::Armature* defArmature = nullptr;  // hit flash "F_DaJi"
    // The assist hero's mark "F_ZhuZhan_1" (kind 4: wave battles only).
    engine::Armature* zzArmature = nullptr;
    engine::Armature* hsArmature = nullptr;   // the worn protection item's effect
    // Held, put on the field when used: the charge unit's attack cloud and
    // the special skill's extra animation.
    engine::RefPtr<CloudT> atkCloud;
    engine::RefPtr<engine::Armature> bsArmature;

    // -- rage and the special skill
    // Rage, 0..ATK_NPC_NQ_MAX_NUM (addNQ, rage gifts; the skill's start
    // empties it; the screens give a wave unit its start rage).
    int nq = 0;
    // A hero's full-rage effect is shown (from full rage to its skill's end).
    bool isNQFull = false;
    // Playing its special skill: set by the battle's skill pause, cleared at
    // the skill's end (and by a stun, which also stops the timed hits).
    bool isJN = false;
    // The skill's timed hits run (doBSAct): ms since they started, and the
    // skill's hits delivered so far.
    bool isBSTimeAtk = false;
    int bsTime = 0;
    int bsAtkCount = 0;

    // -- buffs
    // Control effects its buffs put on (FightBuffRules bits: stunned,
    // rooted, frozen, invulnerable); set and cleared by the buffs.
    int buffState = 0;
    // Buffs acting on it: setBuff adds, the frame drops those that ended.
    std::vector<engine::RefPtr<BuffT>> buffList;

    // -- behaviour (the decision step)
    // FighterState: the decision steps, the core's building blocks and the
    // screens' orders set it.
    int npcState = 0;
    // The cave ordered to hit (state 11, campaign) or the site ordered to
    // (states 12 and 16; the endless and PVP walk-in): -1 none. The screens'
    // orders and walk-ins.
    int orderId = -1;
    // Set by a screen's order: an attack movement still playing does not
    // make the frame busy; cleared at the end of the decision frame.
    bool isAtkBreak = false;
    // Ms spent waiting (state 2) before the unit moves on or goes home.
    int idleTime = 0;
    // Ms a hit captive has crouched (state 14; wave battles only).
    int dunTime = 0;
    // The walk's target point (state 4, a screen's order to open ground) and
    // an ambusher's landing point (the wave screens).
    engine::Vec2 movePoint;

    // -- sites and jumps
    // The site it stands on, -1 while it moves; the home site it belongs to
    // and walks back to. Creation, arrivals, the screens' orders and picks.
    int siteId = -1;
    int homeSiteId = -1;
    // A jump is under way (busy, not a target); the site it lands on (-1
    // none) and the point it lands at. The wave screens drop ambushers in.
    bool isJump = false;
    int jumpSiteId = -1;
    engine::Vec2 jumpPoint;

    // -- target and attacks
    // The unit it attacks or serves: a counted reference to another fighter,
    // a cycle that removeNPCInfo breaks.
    engine::RefPtr<Self> targetNPC;
    // Attack points (0..5 around the target, -1 none): the one held, the one
    // walked to, and whether it stands on the held one.
    int atkPointFx = -1;
    int defPointFx = -1;
    bool isAtkPoint = false;
    // Ms counted to the attack interval (getGS): the attack is due when
    // reached. Starts full (initPro), 0 at each attack.
    int atkTime = 0;
    // The attack movement's variant drawn for this attack (0 for a ranged or
    // support unit's strike).
    int atkVariant = 0;
    // The hit number within the current attack.
    int comboIdx = 0;
    // A charge unit has released its attack cloud (set once, never cleared).
    bool isCloudShow = false;
    // Ms since the last periodic passive shot.
    int txFireTime = 0;

    // -- what it drops (wave battles only): initDropGoodsPro from the wave
    // driver; the campaign's coins and their chance in percent, the endless
    // kill score's terms.
    int dropMoney = 0;
    int dropMoneyRan = 0;

    // -- pools of the effects this fighter casts; never holding a null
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
