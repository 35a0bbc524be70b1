#pragma once
// The battle unit, written once for every battle that fields units: a node
// with its own copy of the unit's record, its body animation and effect
// animations, its HP bar, its state and timers and its pools of effect
// objects. Self is the concrete fighter (FightNPC of the campaign); it names
// its companion types in FighterTypes<Self> and supplies the steps that
// differ between battles as members of its own. The member definitions live
// in the FighterCore*.ipp files, included where the template is instantiated.
#include <string>
#include <vector>

#include "ArmatureAnimation.h"
#include "Node.h"
#include "Rect.h"
#include "RefPtr.h"
#include "Vec2.h"

#include "data/GameRecords.h"

namespace engine {
class Armature;
class Sprite;
}

// Specialised by each concrete fighter before it derives from FighterCore:
//   Field     the battle screen interface (current(), unit lists, layers...)
//   Buff, LongRange, OnceDH, Cloud   its effect classes
template <class Self>
struct FighterTypes;

template <class Self>
class FighterCore : public engine::Node {
public:
    using Types = FighterTypes<Self>;
    using Field = typename Types::Field;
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
    const char* typeName() const override { return "FightNPC"; }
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

    static bool checkIsArmature(engine::Armature* armature, const std::string& name);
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

    // ---- body movements and their events
    void setNPCArmatureID(int id, int combo);
    void armatureCheck(engine::Armature* armature, engine::MovementEventType event, const std::string& name);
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

private:
    bool initBody();
    void initEffects();
    void initHPBar();
    void initAssistMark();
    void initWeaponLook();
    // Fills a pool with count objects; a missing animation leaves it short
    // and is logged once.
    template <class Pool, class Make>
    void fillPool(Pool& pool, int count, Make make);
    engine::Armature* addEffectArmature(const std::string& name, int z);
    // The Bezier jump to a point at speed px/s, then the landing.
    void jumpToward(engine::Vec2 to, float speed);

    Field* field_ = nullptr;
    // Handed out as the lists of a fighter without a field; always empty.
    mutable Units noUnits_;
};
