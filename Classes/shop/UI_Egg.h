#pragma once
// The festival's egg tab: the player picks how many of the eggs left to open
// and opens them (act 124); the answer (the egg record, as child 122) is
// drawn, and its prizes are credited in one grant and shown in a strip while
// the egg animation plays. Reached milestones are claimed from the log list
// (act 119), whose answers come the same way. Only the answers to this
// panel's own two requests credit prizes: the festival window's records
// (the hub's button, a tab switch) only redraw.
#include <cstddef>
#include <string>

#include "engine/RefPtr.h"
#include "engine/ScrollViewDelegate.h"
#include "shop/FestivalPanel.h"
#include "shop/ReplyGuard.h"

class Countdown_Label;
class NetCallBack;
class NetPayload;
class UI_PrizesForEggs;

namespace engine {
class Armature;
class Event;
class EventListenerTouchOneByOne;
class Label;
class MenuItemSprite;
class Node;
class Ref;
class ScrollView;
class Sprite;
class Touch;
}

class UI_Egg : public FestivalPanel, public engine::ScrollViewDelegate {
public:
    static constexpr int kEggServerId = 2000;
    static constexpr int kTagMinus = 1;
    static constexpr int kTagPlus = 2;
    static constexpr int kTagMax = 10;
    static constexpr int kTagOpen = 100;
    static constexpr int kTagClaim = 1000;  // + the milestone's "type"
    // Most milestone lines drawn from one record; the rest are left out.
    static constexpr size_t kMaxLogLines = 100;

    static UI_Egg* create();
    static UI_Egg* getInstance();

    ~UI_Egg() override;
    const char* typeName() const override { return "UI_Egg"; }
    void onExit() override;
    virtual bool onTouchBegan(engine::Touch* touch, engine::Event* event);
    void scrollViewDidScroll(engine::ScrollView* view) override;
    void scrollViewDidZoom(engine::ScrollView* view) override;

    // Redraws the panel from an egg record; its prizes are neither credited
    // nor shown (the festival window's records).
    void updateData(const engine::JsonValue* record);
    void setDJSTime(long seconds);
    void btnAction(engine::Ref* sender);
    // Request listeners of acts 124 and 119: the answers that credit.
    void toNetEasterCallBack(const NetPayload& payload);
    void toNetGotCallBack(const NetPayload& payload);
    void addListener();
    void removeListener();
    void removeAction();

    // ---- state, for the screens and tests
    int getEggsLeft() const { return eggsLeft; }
    int getCount() const { return count; }
    engine::Label* getCountLabel() const { return countLabel; }
    engine::Label* getEggsLeftLabel() const { return eggsLeftLabel; }
    engine::Label* getRuyiLabel() const { return ruyiLabel; }
    Countdown_Label* getCountdown() const { return countdown; }
    engine::ScrollView* getLogList() const { return logList; }
    engine::Sprite* getFrame() const { return frame; }
    UI_PrizesForEggs* getPrizeStrip() const { return strip; }
    engine::Armature* getEggAnimation() const { return eggArm; }
    engine::MenuItemSprite* getButton(int tag) const;
    // The claim button of a log line by its "type"; null when there is none.
    engine::MenuItemSprite* getClaimButton(int type) const;

private:
    friend class engine::FactoryAccess;
    UI_Egg();

    bool createUI();
    void removePanelListeners() override;
    void redraw(const engine::JsonValue& record);
    void showPrizes(const engine::JsonValue& record);
    void fillLog(const engine::JsonValue& record);
    void setCount(int value);
    void creditAnswer(ReplyGuard& guard, const NetPayload& payload);

    engine::Sprite* frame = nullptr;
    engine::ScrollView* logList = nullptr;
    engine::Label* ruyiLabel = nullptr;
    Countdown_Label* countdown = nullptr;
    engine::Label* countLabel = nullptr;
    engine::Label* eggsLeftLabel = nullptr;
    int eggsLeft = 0;
    int count = 0;
    UI_PrizesForEggs* strip = nullptr;  // child of the frame while shown
    engine::Armature* eggArm = nullptr;
    NetCallBack* openListener = nullptr;
    NetCallBack* claimListener = nullptr;
    engine::RefPtr<engine::EventListenerTouchOneByOne> touchListener;
    engine::MenuItemSprite* buttons[4] = {nullptr, nullptr, nullptr, nullptr};  // minus, plus, max, open
    ReplyGuard openGuard;
    ReplyGuard claimGuard;
};
