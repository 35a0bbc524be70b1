#pragma once
// The endless result (least form) on the result frame of both modes: the
// frame's dim, sound and tap rule; after a win the buttons back to the ready
// screen and on to the run's next fight slide in, after a loss the tap hint
// leads back (offering a gift pack after more than two counted losses).
// Both roads go through the endless screen's curtain. The data panel, the
// banners and the win's reward come with the rest of the endless lobby.
#include "endless/ModeResultFrame.h"

namespace engine {
class FactoryAccess;
class MenuItemSprite;
class Node;
class Ref;
}

class UI_WJ_Result : public ModeResultFrame {
public:
    static constexpr float kButtonsIn = 0.2f;
    static constexpr float kWaitAfterPanel = 0.5f;

    // Hidden and empty until initResult; null when it cannot be made.
    static UI_WJ_Result* createCopyResult();
    ~UI_WJ_Result() override;
    const char* typeName() const override { return "UI_WJ_Result"; }

    // The fight's outcome and rating (0 best .. 4).
    void initResult(bool win, int rating);
    void showBG(engine::Node* layer) override;
    void touchContinue_TS(float dt);
    void backToWJ(engine::Ref* sender);
    void nextToWJ(engine::Ref* sender);
    void leaveResult() override;
    // Back to hidden and empty while the curtain covers the screen.
    void closeResult();

    engine::MenuItemSprite* backButton = nullptr;  // in the frame's menu
    engine::MenuItemSprite* nextButton = nullptr;  // in the frame's menu
    int rating = 0;

private:
    friend class engine::FactoryAccess;
    UI_WJ_Result() = default;

    bool initBG();
    void placeButtonsOut();
    // Through the curtain in that mode (2 ready screen, 3 next fight).
    void leaveBy(int mode);
};
