#pragma once
// A projectile: the animation "Atk_<n>" that flies straight across the
// field. Self is the concrete class, Fighter the concrete fighter.
// Definitions in LongRangeCore.ipp.
#include <cstdint>
#include <vector>

#include "engine/Rect.h"
#include "engine/RefPtr.h"
#include "data/GameRecords.h"
#include "fight/FightEffectCore.h"

template <class Self, class Fighter>
class LongRangeCore : public FightEffectCore<Fighter> {
public:
    // Pool type 0: the normal-attack record and its pid; 1: that record
    // with the passive skill's pid; 2: the special-skill record and its
    // pid. Null without the record or when its animation is not loaded.
    static Self* createLongRange(Fighter* owner, int poolType, bool isAutoRemove);
    const char* typeName() const override { return "LongRange"; }

    // Starts it from where it was put: flying right (dir 1) or left, its hit
    // band measured from the owner's y.
    void initLongRange(int dir, float y);
    // One frame of flight and hits, until it has stopped.
    void doAct(float dt);
    void atkNPC(Fighter* target);
    // The owner's opponents the hit band meets now, in list order; without
    // all only the first.
    std::vector<engine::RefPtr<Fighter>> checkBodyRect(bool all) const;
    engine::Rect getBodyRaidRect() const;
    // Stops it and removes it 0.1 s later.
    void removeThis();
    // Releases the owner (a battle that ends).
    void endQuietly();
    void armatureCheck(const std::string& name);

    FIGHT_ATK_INFO atkInfo;
    engine::RefPtr<Fighter> ownerNPC;
    int ownerType = 0;
    int atkValue = 0;
    int lrDir = 1;
    float posY = 0.0f;
    // Serials of the fighters already hit (never their addresses).
    std::vector<uint64_t> atkNPCMap;
    bool isAtkOver = false;
    bool isHit = false;
    bool isRemove = false;

protected:
    LongRangeCore() = default;
    bool initLongRangeCore(Fighter* owner, int pool, bool autoRemove);

private:
    bool hitBefore(const Fighter* target) const;
    // The unit is of one of the summonable creatures' types.
    static bool isSummonable(const Fighter& unit);
    void playHit();
    void move(float dt);
};
