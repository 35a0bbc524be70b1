#pragma once
// What the pages inside the hero property page use of it: the equipment
// slot page and the fifth-item reroll page get it when they are built and
// call it back when they close. The property page implements it.
struct FIGHT_NPC_INFO;
struct USER_GOODS_INFO;

class HuoBanProHost {
public:
    virtual ~HuoBanProHost() = default;

    // Opens the page on a hero; with an item and an owned hero, the slot
    // page on that item.
    virtual void updatePro(FIGHT_NPC_INFO* hero, USER_GOODS_INFO* item) = 0;
    // Redraws the shown hero after its equipment or fifth item changed.
    virtual void changeNPCContent() = 0;
    // The page's tutorial step.
    virtual void checkHelp() = 0;
};
