#pragma once
// The battle's pause panel: a dimmed layer with continue, leave and
// restart. Its static functions freeze and release a node with all its
// descendants (the skill pause, bonus time, the team pick use them), and
// gamePause/gameResume the whole running scene.
#include "engine/LayerColor.h"
#include "engine/RefPtr.h"

namespace engine {
class EventListenerTouchOneByOne;
class FactoryAccess;
class Layer;
class Node;
class Ref;
}

class UI_Fight_Pause : public engine::LayerColor {
public:
    static constexpr unsigned char kBlackLayerNum = 170;  // blackLayerNum

    // The node's actions, timers, listeners and animations stop; with
    // recursive every descendant's too, depth first in child order.
    static void pause(engine::Node* node, bool recursive);
    static void resume(engine::Node* node, bool recursive);
    // The running scene with everything in it (pauseflag).
    static void gamePause();
    static void gameResume();
    static bool isGamePaused();

    // Null when the layer cannot be made; the panel starts at scale 0.
    static UI_Fight_Pause* createPause();
    ~UI_Fight_Pause() override;
    const char* typeName() const override { return "UI_Fight_Pause"; }
    void onEnter() override;
    void onExit() override;

    // At once with noAnim, else with its pop-in.
    void showPause(bool noAnim);
    void fightResumeGame(engine::Ref* sender);
    void fightExitGame(engine::Ref* sender);
    void fightResertGame(engine::Ref* sender);
    void closePause(engine::Node* node);

    engine::Layer* pauseLayer = nullptr;

private:
    bool initPause();
    void freezeOnlyBattle();
    void addButton(const char* picture, float x, const char* caption, const char* decoration,
                   void (UI_Fight_Pause::*action)(engine::Ref*));

    engine::RefPtr<engine::EventListenerTouchOneByOne> touchListener;
    bool isClosing_ = false;

    friend class engine::FactoryAccess;
    UI_Fight_Pause() = default;
};
