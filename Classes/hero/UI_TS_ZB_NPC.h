#pragma once
// The who-can-wear popup of the bag: for a weapon or armour, a sideways
// strip of the portraits of every hall hero whose weapon or armour kind
// matches it (a unique item: only its hero), each captioned locked, can wear
// it now, or not yet. A tap on a portrait closes the popup and hands the hero
// and the item to the pick callback; a touch that begins and ends outside the
// strip closes it without a pick; a drag of 20 px picks nothing.
#include <functional>
#include <vector>

#include "engine/Layer.h"
#include "engine/Size.h"
#include "engine/Vec2.h"
#include "tool/TouchListeners.h"

struct FIGHT_NPC_INFO;
struct USER_GOODS_INFO;
namespace engine {
class Event;
class Layer;
class Sprite;
class SpriteBatchNode;
class Touch;
}

class UI_TS_ZB_NPC : public engine::Layer {
public:
    using Pick = std::function<void(FIGHT_NPC_INFO* hero, USER_GOODS_INFO* item)>;
    static constexpr float kCellWidth = 160.0f;
    static constexpr float kSlide = 50.0f;
    static constexpr float kMoveLimit = 20.0f;
    static constexpr float kShowTime = 0.15f;
    static constexpr float kPressScale = 0.9f;

    // The hidden popup over the hall's hero list (which outlives it and is
    // never reallocated); `pick` gets the hero tapped and the item.
    static UI_TS_ZB_NPC* createZBNPC(std::vector<FIGHT_NPC_INFO>* heroes, Pick pick);
    ~UI_TS_ZB_NPC() override;
    const char* typeName() const override { return "UI_TS_ZB_NPC"; }

    // The heroes of the list who may wear the item, in list order (locked
    // ones too).
    static std::vector<FIGHT_NPC_INFO*> candidatesFor(std::vector<FIGHT_NPC_INFO>& heroes,
                                                      const USER_GOODS_INFO& item);

    void showZBNPC(USER_GOODS_INFO* item);
    bool onTouchBegan(engine::Touch* touch, engine::Event* event);
    void onTouchMoved(engine::Touch* touch, engine::Event* event);
    void onTouchEnded(engine::Touch* touch, engine::Event* event);
    // A touch the system took back: the pressed portrait is released.
    void onTouchCancelled(engine::Touch* touch, engine::Event* event);
    void closeUI();
    void closeUICallBack();

    const std::vector<FIGHT_NPC_INFO*>& getCandidates() const { return candidates; }
    USER_GOODS_INFO* getItem() const { return item; }
    int getPicked() const { return picked; }
    bool isInputEnabled() const { return inputEnabled; }
    engine::SpriteBatchNode* getBatch() const { return batch; }
    engine::Sprite* getBackground() const { return background; }
    // The frame of candidate i, or null.
    engine::Sprite* getCell(int i) const;

protected:
    friend class engine::FactoryAccess;
    UI_TS_ZB_NPC() = default;
    bool initZBNPC();

private:
    void fillStrip();
    void addCell(int index, FIGHT_NPC_INFO& hero, float x, float height, engine::Node* content);
    bool inStrip(const engine::Vec2& point) const;
    void releasePressed();

    std::vector<FIGHT_NPC_INFO>* heroes = nullptr;
    Pick pick;
    USER_GOODS_INFO* item = nullptr;  // into userGoodsList
    std::vector<FIGHT_NPC_INFO*> candidates;
    TouchListeners::Ref touchListener;
    bool inputEnabled = true;
    bool beganInside = false;
    bool moving = false;
    int picked = -1;
    engine::Vec2 touchStart;
    engine::Size winSize;
    float stripY = 0.0f;
    // Children.
    engine::Sprite* background = nullptr;
    engine::Layer* strip = nullptr;
    engine::SpriteBatchNode* batch = nullptr;  // inside the strip while shown
};
