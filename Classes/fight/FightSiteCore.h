#pragma once
// One cell of the grid where a battle's heroes stand: lights up when
// hovered and pulses while a hero walks to it. Self is the concrete site,
// Fighter the concrete fighter. Definitions in FightSiteCore.ipp.
#include <string>

#include "engine/RefPtr.h"
#include "engine/Sprite.h"

template <class Self, class Fighter>
class FightSiteCore : public engine::Sprite {
public:
    static constexpr int kGrowTag = 1;
    static constexpr int kPulseTag = 2;

    // Null when its frame (Self::frameName()) is not loaded.
    static Self* createFightSite(int index, const engine::Rect& rect);
    // The site's picture; a battle's site may name its own.
    static const char* frameName() { return "f_site_bg.png"; }
    const char* typeName() const override { return "FightSite"; }
    std::string describe() const override;

    bool initSite();
    void show();
    void showOnce();
    void hidden();
    void pushNPC(Fighter* hero);
    // Ends the pulse once its hero is dead, has arrived or has another order.
    void checkTS();
    // Lets go of the hero walking here (the battle screen's tear-down).
    void releaseWalker();

    int siteIdx = 0;
    engine::Rect siteRect;
    engine::Vec2 standPoint;
    engine::RefPtr<Fighter> walkNPC;
    bool isPulse = false;

protected:
    FightSiteCore() = default;
};
