#pragma once
// The floating number over a fighter that is hit or healed: a label picture
// and digit pictures that wait, pop in, rise and fade. The battle screen
// calls doAct every frame and drops the number when it returns 0.
#include <string>

#include "engine/Sprite.h"
#include "engine/Vec2.h"

class MakeFightNumber : public engine::Sprite {
public:
    // value > 0 is a heal (kind 0 small, other big); otherwise kind 1
    // critical, 2 skill, 3 miss, other plain damage. Hidden until its delay
    // has passed; null when its label picture is missing.
    static MakeFightNumber* createMakeFightNumber(int value, int kind, const engine::Vec2& start,
                                                  float delay);

    const char* typeName() const override { return "MakeFightNumber"; }

    // 1 while alive; 0 on the frame it finishes, having removed itself.
    int doAct(float dt);
    void updateOpa(int opacity);
    void stateTo1();

    int getNum() const { return num; }
    int getState() const { return state; }
    float getMoveH() const { return moveH; }
    const std::string& getLabelName() const { return labelName; }
    const std::string& getNumName() const { return numName; }

private:
    bool initFightNumber(int value, int kind, const engine::Vec2& start, float delay);
    void initNum();
    float riseSpeed() const;
    float riseHeight() const;

    int num = 0;
    int type = 0;
    float delayTime = 0.0f;
    float waitTime = 0.0f;
    int state = 0;
    std::string labelName;
    std::string numName;
    engine::Vec2 startPoint;
    float moveH = 0.0f;
};
