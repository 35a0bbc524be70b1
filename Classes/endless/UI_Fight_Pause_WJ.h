#pragma once
// The endless fight's pause panel: a dimmed layer over the frozen scene with
// one button that resumes the fight ("STR_WUJIN_JXYX"); no restart, no exit.
// Resuming shrinks the panel away, thaws the scene and, while a special
// skill was playing, puts the skill pause back. Its static functions freeze
// and thaw a node tree (the campaign panel's, whose scene-wide pause flag
// both panels share); the endless skill pause uses them too.
#include "engine/LayerColor.h"
#include "engine/RefPtr.h"

namespace engine {
class Event;
class EventListenerTouchOneByOne;
class FactoryAccess;
class Layer;
class Node;
class Ref;
class Touch;
}

class UI_Fight_Pause_WJ : public engine::LayerColor {
public:
    // Null when the colour layer cannot be made.
    static UI_Fight_Pause_WJ* createPause();
    ~UI_Fight_Pause_WJ() override;
    const char* typeName() const override { return "UI_Fight_Pause_WJ"; }
    void onEnter() override;
    void onExit() override;

    // The node's actions, timers, listeners and animations stop; with
    // recursive every descendant's too, in child order.
    static void pause(engine::Node* node, bool recursive);
    static void resume(engine::Node* node, bool recursive);
    static void gamePause();
    static void gameResume();

    // At once (noAnim not 0), else with its pop-in.
    void showPause(int noAnim);
    void fightResumeGame(engine::Ref* sender);
    void closePause(engine::Node* node);

    bool onTouchBegan(engine::Touch* touch, engine::Event* event);
    void onTouchMoved(engine::Touch* touch, engine::Event* event);
    void onTouchEnded(engine::Touch* touch, engine::Event* event);

    engine::RefPtr<engine::EventListenerTouchOneByOne> touchListener;
    engine::Layer* content = nullptr;  // child

private:
    friend class engine::FactoryAccess;
    UI_Fight_Pause_WJ() = default;

    bool initPause();
    bool isClosing_ = false;
};
