#pragma once
// The guided tutorial: one step at a time, a pulsing ring and a pointing
// hand over the target, a text panel beside it and a touch filter that lets
// only the wanted touch through. The steps are data (help_info, user_help);
// where a step's target lies on a screen is found by checkHelp's rules from
// what the screen shows through UI_HelpTarget.
#include <functional>

#include "data/GameRecords.h"
#include "engine/Layer.h"
#include "engine/Rect.h"
#include "engine/RefPtr.h"
#include "engine/Size.h"

namespace engine {
class Armature;
class Event;
class EventListenerTouchOneByOne;
class Label;
class Node;
class Sprite;
class Touch;
}

class UI_HelpTarget;

class UI_Help : public engine::Layer {
public:
    using ShowCallBack = std::function<void(bool)>;
    static constexpr int LAYER_Z = 1050000;
    static constexpr int REWARD_BOX_TAG = 12888;

    // A new idle tutorial layer, or null.
    static UI_Help* createHelp();
    ~UI_Help() override;
    const char* typeName() const override { return "UI_Help"; }

    void initHelp();
    // The tutorial whose step is due at this trigger on this screen, with
    // its target and panel placed; null when none.
    static USER_HELP_INFO* checkHelp(int trigger, engine::Node* screen);
    // Shows info's step; ignored while a step is shown. The hand starts
    // unrotated: a screen that turns it does so after this call.
    void showHelp(USER_HELP_INFO* info, int trigger, engine::Node* screen, ShowCallBack callBack);
    void hiddenHelp();
    // Moves the tutorial one step on and counts its showings.
    static void helpToNext(USER_HELP_INFO* info);
    // Ends the shown step after the touch that it let through.
    void updateHelpState();
    void setHelpTSPAction();

    virtual bool onTouchBegan(engine::Touch* touch, engine::Event* event);
    virtual void onTouchMoved(engine::Touch* touch, engine::Event* event);
    virtual void onTouchEnded(engine::Touch* touch, engine::Event* event);
    // A touch the system took back ends nothing.
    void onTouchCancelled(engine::Touch* touch, engine::Event* event);

    bool getIsShowing() const { return isShowing; }
    USER_HELP_INFO* getShowInfo() const { return showInfo; }
    int getShowType() const { return showType; }
    const engine::Rect& getTouchRect() const { return touchRect; }
    bool getIsTouchNext() const { return isTouchNext; }
    bool hasTouchListener() const { return touchListener != nullptr; }
    engine::Armature* getHand() const { return jiaoXueArm; }
    engine::Sprite* getRing() const { return tsQuan; }
    engine::Sprite* getPanel() const { return helpBg; }
    engine::Sprite* getHeader() const { return helpHeader; }
    engine::Node* getPanelLayer() const { return helpBgLayer; }
    engine::Label* getText() const { return helpTxt; }

protected:
    friend class engine::FactoryAccess;
    UI_Help() = default;

    engine::Size winSize;
    engine::RefPtr<engine::EventListenerTouchOneByOne> touchListener;
    ShowCallBack showCallBack;
    bool isShowing = false;
    engine::Sprite* helpHeader = nullptr;
    engine::Sprite* helpBg = nullptr;
    engine::Node* helpBgLayer = nullptr;
    engine::Armature* jiaoXueArm = nullptr;
    engine::Sprite* tsQuan = nullptr;
    engine::Label* helpTxt = nullptr;
    int showType = -1;
    float touchBoxWidth = 96.0f;
    float touchBoxHeight = 68.0f;
    bool isTouchNext = false;
    engine::Node* showNode = nullptr;
    engine::Rect touchRect;
    USER_HELP_INFO* showInfo = nullptr;
};
