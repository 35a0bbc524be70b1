#pragma once
// The storyteller before a stage: a table slides in under a curtain, the
// storyteller tells the stage's lines one tap at a time, the table shows the
// star conditions (held to read) and the drops, and after the last line the
// curtain rises and the team pick opens.
#include <string>
#include <vector>

namespace engine {
class FactoryAccess;
}

#include "engine/ArmatureAnimation.h"
#include "engine/Layer.h"
#include "engine/Size.h"

#include "copy/LayerResources.h"

namespace engine {
class Armature;
class Event;
class EventListenerTouchOneByOne;
class Label;
class Node;
class Sprite;
class Touch;
}
struct CK_INFO;

class UI_Dialog : public engine::Layer {
public:
    static constexpr int kStarTag = 1000;
    static constexpr int kStarLitTag = 2000;
    static constexpr int kStarTextTag = 3000;

    static UI_Dialog* createDialog(CK_INFO* stage, bool hard);
    ~UI_Dialog() override;
    const char* typeName() const override { return "UI_Dialog"; }
    std::string describe() const override;

    void onEnter() override;
    void onExit() override;
    bool onTouchBegan(engine::Touch* touch, engine::Event* event);
    void onTouchMoved(engine::Touch* touch, engine::Event* event);
    void onTouchEnded(engine::Touch* touch, engine::Event* event);
    // A cancelled touch hides a star text it showed and advances nothing.
    void onTouchCancelled(engine::Touch* touch, engine::Event* event);

    void initDialog();
    void showDialog(float dt);
    void showDJJX();
    void dhRemove();
    void npcCheck(engine::Armature* armature, engine::MovementEventType type, const std::string& movement);
    void zuoziClose();
    void blackOpen();

    CK_INFO* ckInfo = nullptr;  // game data
    bool isHard = false;
    engine::Size winSize;
    std::vector<std::string> dialogList;
    int dialogIndex = 0;
    bool isClose = false;
    int starNeedIndex = -1;
    engine::EventListenerTouchOneByOne* touchListener = nullptr;
    engine::Sprite* coverSprite = nullptr;
    engine::Sprite* mubuSprite = nullptr;
    engine::Sprite* zuoziSprite = nullptr;
    engine::Label* djjxLabel = nullptr;
    engine::Armature* shuoShuRenArm = nullptr;
    engine::Sprite* dhSprite = nullptr;
    engine::Label* dialogLabel = nullptr;
    engine::Armature* juQingJiXuArm = nullptr;
    engine::Label* starNeedLabel = nullptr;

private:
    bool init(CK_INFO* stage, bool hard);
    void hideStarText();
    void blink(engine::Label* label);
    void initResCache();
    void removeResCache();
    // The closing chain runs once: a second movement end is ignored.
    bool closingTable_ = false;
    LayerResources res_;

private:
    friend class engine::FactoryAccess;
    UI_Dialog();
};
