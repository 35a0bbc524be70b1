#pragma once
// One cell of the 3 x 3 grid where heroes stand: lights up when hovered
// and pulses while a hero walks to it.
#include "RefPtr.h"
#include "Sprite.h"

namespace engine {
class FactoryAccess;
}

class FightNPC;

class FightSite : public engine::Sprite {
public:
    static constexpr int kGrowTag = 1;
    static constexpr int kPulseTag = 2;

    // Null when the frame "f_site_bg.png" is not loaded.
    static FightSite* createFightSite(int index, const engine::Rect& rect);
    ~FightSite() override;
    const char* typeName() const override { return "FightSite"; }
    std::string describe() const override;

    bool initSite();
    void show();
    void showOnce();
    void hidden();
    void pushNPC(FightNPC* hero);
    void checkTS();
    // Lets go of the hero walking here (the battle screen's tear-down).
    void releaseWalker();

    int siteIdx = 0;
    engine::Rect siteRect;
    engine::Vec2 standPoint;
    engine::RefPtr<FightNPC> walkNPC;
    bool isPulse = false;

private:
    friend class engine::FactoryAccess;
    FightSite() = default;
};
