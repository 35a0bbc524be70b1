#pragma once
// The forge's item picker: a dimmed popup listing every owned weapon,
// armour and ring (worn ones first with their wearer's name, level-5 items
// last) with its forge level and its experience toward the next one. A tap
// on an entry hands its index to the forge; a tap outside the panel closes
// the popup without a choice, a drag that began on the panel never does.
#include <vector>

#include "data/GameRecords.h"
#include "engine/LayerColor.h"
#include "engine/RefPtr.h"
#include "engine/Size.h"
#include "engine/Vec2.h"

class ForgeHost;
class UI_TV;
namespace engine {
class Event;
class EventListenerTouchOneByOne;
class Sprite;
class Touch;
}

class UI_Cho_DZ_Goods : public engine::LayerColor {
public:
    static constexpr float kMoveLimit = 20.0f;

    // The hidden popup; null when it cannot be made.
    static UI_Cho_DZ_Goods* createChoDZGoods(ForgeHost* host);
    ~UI_Cho_DZ_Goods() override;
    const char* typeName() const override { return "UI_Cho_DZ_Goods"; }

    // Fills the list and pops the panel in.
    void showChoDZGoods();
    // Pops the panel out; closeUICallBack follows.
    void closeUI();
    void closeUICallBack();

    virtual bool onTouchBegan(engine::Touch* touch, engine::Event* event);
    virtual void onTouchMoved(engine::Touch* touch, engine::Event* event);
    virtual void onTouchEnded(engine::Touch* touch, engine::Event* event);
    void onTouchCancelled(engine::Touch* touch, engine::Event* event);

    const std::vector<USER_DZ_GOODS_INFO>& getEntries() const { return entries; }
    UI_TV* getList() const { return list; }
    engine::Sprite* getBackground() const { return background; }
    engine::Layer* getPanel() const { return panel; }
    bool isOpen() const { return touchListener != nullptr; }

protected:
    friend class engine::FactoryAccess;
    UI_Cho_DZ_Goods() = default;
    bool initChoDZGoods();

private:
    bool insideBackground(const engine::Vec2& point) const;

    ForgeHost* host = nullptr;
    bool moved = false;
    engine::Vec2 touchStart;
    engine::Size winSize;
    engine::Layer* panel = nullptr;        // child
    engine::Sprite* background = nullptr;  // on the panel
    UI_TV* list = nullptr;                 // on the panel while open
    std::vector<USER_DZ_GOODS_INFO> entries;
    engine::Size viewSize = engine::Size(532, 498);
    engine::Size cellSize = engine::Size(266, 100);
    engine::RefPtr<engine::EventListenerTouchOneByOne> touchListener;
    bool closing = false;
};
