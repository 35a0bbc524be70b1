#pragma once
// What the message boxes share: the dimmed window that swallows touches,
// the frame with the monk, the kinds and their initialisers, the pay jump,
// and the open and close animations. A box gets exactly one initialiser,
// which sets its kind; the kind decides what OK does and when the callback
// runs (before the close animation for kinds 3, 5, 124 and 201, after it for
// kinds 123, 126 and 202).
#include <functional>
#include <map>
#include <string>

#include "engine/Colors.h"
#include "engine/LabelAlignment.h"
#include "engine/LayerColor.h"
#include "engine/RefPtr.h"
#include "engine/Size.h"

struct FIGHT_NPC_INFO;
struct USER_ACH_INFO;

namespace engine {
class Event;
class EventListenerTouchOneByOne;
class Label;
class Layer;
class Menu;
class MenuItemSprite;
class Ref;
class Sprite;
class Touch;
}

class UI_MsgBoxBase : public engine::LayerColor {
public:
    using Callback = std::function<bool(void*)>;

    // The box kinds.
    enum Kind {
        KIND_NONE = 0,
        KIND_PJ = 1,
        KIND_NO_DATA = 2,
        KIND_ONE_MAX_UP = 3,
        KIND_UNLOCK_IN_FIGHT = 5,
        KIND_ACH = 123,
        KIND_LVL_UP_OUT = 124,
        KIND_GIVE_NPC = 125,
        KIND_GET_BONUS = 126,
        KIND_CONTENT = 200,
        KIND_CONTENT_EVENT = 201,
        KIND_CONTENT_EVENT2 = 202,
    };

    ~UI_MsgBoxBase() override;

    // ---- initialisers (one per kind)
    void initPJBox(int variant);
    void initNoDataMsgBox(int currency, int backScene);
    void initOneMaxUpMsgBox(FIGHT_NPC_INFO* hero, Callback callback);
    void initUnlockInFightNum(Callback callback, int currency, int price);
    void initACHMsgBox(USER_ACH_INFO* userAch, Callback callback);
    void initTSLvlUPOutMsgBox(int cap, int value, Callback callback);
    void initGiveNPCMsgBox(int heroId);
    void initGetBonusMsgBox(int type, int amount, Callback callback);
    void initShowContentNoEvent(const std::string& text, engine::TextHAlignment hAlign);
    void initShowContentUseEvent(const std::string& text, Callback callback, engine::TextHAlignment hAlign);
    void initShowContentUseEvent2(const std::string& text, Callback callback, engine::TextHAlignment hAlign);

    // The reward display and the have/need line used by the initialisers.
    void initMsgBoxShowBonus(int type, int value);
    void initDataNoFull(int currency, int need, int backScene);

    // ---- buttons and animations
    void touchSubmit(engine::Ref* sender);
    void bkSH(engine::Ref* sender);
    void bkTC();
    void removeThis(engine::Node* node);

    // ---- touches (every touch reaching the box is claimed and swallowed)
    virtual bool onTouchBegan(engine::Touch* touch, engine::Event* event);
    virtual void onTouchMoved(engine::Touch* touch, engine::Event* event);
    virtual void onTouchEnded(engine::Touch* touch, engine::Event* event);

    int getKind() const { return kind; }
    int getPayCurrency() const { return payCurrency; }
    int getPayBackScene() const { return payBackScene; }
    int getExtraValue() const { return extraValue; }
    engine::Sprite* getFrameSprite() const { return frameSprite; }
    engine::Layer* getRootLayer() const { return rootLayer; }
    engine::Layer* getContentLayer() const { return contentLayer; }
    engine::MenuItemSprite* getOkItem() const { return okItem; }
    engine::MenuItemSprite* getCloseItem() const { return closeItem; }
    bool hasTouchListener() const { return touchListener != nullptr; }
    const std::map<std::string, int>& getLoadedArmatures() const { return loadedArmatures; }

protected:
    UI_MsgBoxBase();
    bool initBox();
    // The frame picture (a frame name without ".png").
    virtual std::string frameName() const { return "msg_bg"; }
    // Decorations on the frame after it is placed.
    virtual void decorateFrame() {}
    // The answer buttons in the menu (okItem and any others).
    virtual void addAnswerButtons();
    // OK of a kind the shared table does not know; false when not handled.
    virtual bool submitOwnKind(engine::Ref* sender);
    // Every answer button is disabled when closing starts.
    virtual void disableButtons();
    engine::MenuItemSprite* makeButton(const std::string& normal, const std::string& selected,
                                       std::function<void(engine::Ref*)> handler);
    void addHeroGift(int heroId, const char* textKey);
    // A text label in contentLayer (centre anchor unless given).
    engine::Label* addLabel(const std::string& text, float size, const engine::Color3B& colour, float x, float y,
                            int z, engine::TextHAlignment hAlign = engine::TextHAlignment::CENTER);
    void runCallback(void* arg);
    float frameX() const;
    float frameY() const;
    float frameW() const;
    float frameH() const;

    engine::RefPtr<engine::EventListenerTouchOneByOne> touchListener;
    std::map<std::string, int> loadedArmatures;
    Callback callback;
    engine::Size winSize;
    int payCurrency = -1;
    int payBackScene = 0;
    engine::Sprite* frameSprite = nullptr;
    engine::Menu* menu = nullptr;
    engine::Layer* rootLayer = nullptr;
    engine::Layer* contentLayer = nullptr;
    engine::MenuItemSprite* okItem = nullptr;
    engine::MenuItemSprite* closeItem = nullptr;
    int kind = KIND_NONE;
    int extraValue = -1;
};
