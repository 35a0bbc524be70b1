#pragma once
// The endless battle's top bar: the plate with the run's fight number, the
// progress bar across the fight's phases (a head icon riding on it and a
// boss icon for every boss entry), the fight's score rolling up to its true
// value, the speed button's two looks and the pause button. It keeps the
// fight's score, which every kill of the enemy side adds to; the endless
// screen reads it at the fight's end. The pause button, the background road
// and the custom event "phone_Calling" open the endless pause panel.
#include <map>
#include <string>

#include "engine/Layer.h"
#include "engine/Size.h"

#include "data/IntRange.h"

namespace engine {
class EventListenerCustom;
class FactoryAccess;
class Label;
class ProgressTimer;
class Ref;
class Sprite;
}

class UI_WJ_TopLayer : public engine::Layer {
public:
    static constexpr float kBarInset = 19.0f;

    // A new bar, autoreleased; null when it cannot be made.
    static UI_WJ_TopLayer* createLayer();
    ~UI_WJ_TopLayer() override;
    const char* typeName() const override { return "UI_WJ_TopLayer"; }
    std::string describe() const override;

    // A new fight: the score at 0, the progress bar with its boss icons
    // built again from the screen's phases, the run's fight number.
    void showTopJD();
    // The progress at `elapsed` ms into the phase (0-based).
    void updateTsPosx(int phase, long& elapsed);
    // The fight's score grows by the points of a kill.
    // The score stays within the int range.
    void updateFen(int add) { fen = IntRange::clamped(static_cast<long long>(fen) + add); }
    // One step of the shown score's roll towards the score.
    void updateFenThread(float dt);
    // Freezes the running scene and opens the pause panel on the endless
    // screen (the pause button; the background road with a null sender).
    void touchPause(engine::Ref* sender);

    int fenStep = 1;
    int showFen = 0;
    // The fight's score.
    int fen = 0;
    std::map<int, int> phaseTimeMap;
    int phaseNum = 0;
    engine::Size winSize;
    engine::Sprite* jdHead = nullptr;       // child of jdBg
    engine::ProgressTimer* jdBar = nullptr;  // child of jdBg
    engine::Sprite* fenBg = nullptr;        // child
    engine::Sprite* pBg = nullptr;          // child
    engine::Label* pLabel = nullptr;        // child of pBg
    // 1: the next touchPause shows the panel at full size at once.
    int pauseNoAnim = 0;
    engine::Label* fenLabel = nullptr;      // child of fenBg
    engine::Sprite* speedBtn = nullptr;     // child: normal speed
    engine::Sprite* speedOnBtn = nullptr;   // child: fast, hidden at start
    float barInset = kBarInset;
    engine::Sprite* jdBg = nullptr;         // child
    engine::EventListenerCustom* phoneListener = nullptr;

private:
    friend class engine::FactoryAccess;
    UI_WJ_TopLayer() = default;

    bool initLayer();
    void addBossIcons(float segment);
};
