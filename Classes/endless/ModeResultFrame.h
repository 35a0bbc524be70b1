#pragma once
// The frame of the endless and PVP result layers: a colour layer made fully
// transparent and hidden with its battle screen, kept for every fight. The
// frame dims in, flies reward icons to their places with a flash where each
// lands, blinks the tap hint, and on a tap offers a gift pack once after
// more than two counted defeats (through the shop's offer popup) before the
// screen leaves; closing takes it back to hidden and empty.
//
// A result class derives from it and adds its own pictures, figures,
// rewards and exits: its create() calls initResultLayer(), its initBG()
// calls initFrameChildren(); its initResult(...) calls enterResult(win),
// which ends in showBG(); its waiting step calls startTapHint(); a tap that
// passes the offer rule calls leaveResult(); its closeResult() calls
// closeFrame().
#include <string>

#include "engine/ArmatureAnimation.h"
#include "engine/EventListenerTouchOneByOne.h"
#include "engine/LayerColor.h"
#include "engine/RefPtr.h"
#include "engine/Size.h"
#include "engine/Vec2.h"

namespace engine {
class Armature;
class Event;
class Label;
class Layer;
class Menu;
class Node;
class Sprite;
class Touch;
}

class ModeResultFrame : public engine::LayerColor {
public:
    static constexpr float kDimDelay = 1.0f;
    static constexpr float kDimTime = 0.5f;
    static constexpr float kFlyTime = 0.4f;
    static constexpr int kGoodsLayerZ = 4;
    static constexpr int kHintZ = 10;
    static constexpr int kMenuZ = 1;
    static constexpr int kOfferZ = 1000000;
    // Counted defeats above this offer a gift pack at the next tap.
    static constexpr int kLossesBeforeOffer = 2;

    ~ModeResultFrame() override;

    // The screen's animations once the layer has dimmed (layer: this).
    virtual void showBG(engine::Node* layer) = 0;
    // The screen's way out after a tap that passed the offer rule.
    virtual void leaveResult() = 0;

    // An icon with its amount written at its lower right ("%i").
    static void addAmountLabel(engine::Sprite* icon, int amount);
    // Flies an icon (null: "gItem_tb_null.png") from the window centre to
    // `target` into goodsLayer; boxPushGoodsCallBack when it lands. The icon
    // made or given, or null when not even the stand-in exists.
    engine::Sprite* flyInIcon(engine::Sprite* icon, const engine::Vec2& target);
    void boxPushGoodsCallBack(engine::Node* icon);
    void pushGoodsArmCheck(engine::Armature* armature, engine::MovementEventType event, const std::string& movement);

    virtual bool onTouchBegan(engine::Touch* touch, engine::Event* event);
    virtual void onTouchMoved(engine::Touch* touch, engine::Event* event);
    virtual void onTouchEnded(engine::Touch* touch, engine::Event* event);

    bool getIsWin() const { return isWin; }
    bool getOfferShown() const { return offerShown; }
    bool getTapEnabled() const { return tapEnabled; }
    bool hasTouchListener() const { return touchListener.get() != nullptr; }
    engine::Label* getTapHint() const { return tapHint; }
    engine::Armature* getGoodsBurst() const { return goodsBurst; }
    engine::Layer* getGoodsLayer() const { return goodsLayer; }
    engine::Menu* getMenu() const { return menu; }

protected:
    ModeResultFrame() = default;

    // Creation: a fully transparent black colour layer the window's size,
    // taps not accepted; false when the layer cannot be made.
    bool initResultLayer();
    // The frame's children (tap hint, flash, menu, reward layer), hidden;
    // the flash at z burstZ.
    void initFrameChildren(int burstZ = 0);
    // The frame's part of initResult: the outcome, the tap listener, the
    // result sound, then 1 s, the dim in 0.5 s and showBG.
    void enterResult(bool win);
    // The frame's part of the waiting step: taps accepted, the hint blinks.
    void startTapHint();
    // The frame's part of closing: hidden, transparent, empty, taps off.
    void closeFrame();

    engine::Size winSize;
    bool isWin = false;
    bool offerShown = false;
    engine::RefPtr<engine::EventListenerTouchOneByOne> touchListener;
    bool tapEnabled = false;
    engine::Armature* goodsBurst = nullptr;  // child; null when "F_R_G_Xing" is not loaded
    engine::Label* tapHint = nullptr;        // child
    engine::Layer* goodsLayer = nullptr;     // child
    engine::Menu* menu = nullptr;            // child: the screen's buttons

private:
    // The gift-pack offer of the tap rule; true when one opened.
    bool offerGiftPack();
    void removeTouchListener();
};
