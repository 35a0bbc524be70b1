#pragma once
// The area dialog: the buttons "China" and "International". A button hands
// its area to the creator's callback and closes the dialog; a tap that
// begins and ends outside the panel closes it without an area.
#include "scene/SceneDialog.h"

#include <functional>

// The server area handed to the callback.
enum AREA_ID { AREA_CHINA = 0, AREA_INTERNATIONAL = 1 };

class UI_ChooseArea : public SceneDialog {
public:
    using Callback = std::function<void(int area)>;

    // A new dialog sliding in; null when it cannot be made.
    static UI_ChooseArea* createAreaUI();
    const char* typeName() const override { return "UI_ChooseArea"; }

    void initUI();
    void setCallbackFunc(Callback callback);
    void touchSelect(engine::Ref* sender, AREA_ID area);
    void showUI();
    void closeUI(engine::Ref* sender) override;

    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;
    void onTouchEnded(engine::Touch* touch, engine::Event* event) override;
    void onTouchCancelled(engine::Touch* touch, engine::Event* event) override;

    bool touchBeganInPanel() const { return isTouchInBg; }

private:
    friend class engine::FactoryAccess;
    UI_ChooseArea() = default;

    void addAreaButton(AREA_ID area, const char* text, const char* statusPicture, bool newFlag, float x, float y);
    bool inPanel(engine::Touch* touch) const;

    bool isTouchInBg = false;
    Callback callbackFunc;
};
