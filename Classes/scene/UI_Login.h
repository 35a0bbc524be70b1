#pragma once
// The sign-in dialog (kind 1: quick start, Facebook, Google Play) and the
// bind dialog (kind 2: Facebook, Google Play). A choice starts the sign-in
// through the platform bridge; the dialog stays until the bridge reports
// the end with the close event, or the player closes it.
#include "scene/SceneDialog.h"

class UI_Login : public SceneDialog {
public:
    static constexpr int kKindSignIn = 1;
    static constexpr int kKindBind = 2;

    // A new dialog of that kind, popping in; null when it cannot be made.
    static UI_Login* createLoginUI(int kind);
    const char* typeName() const override { return "UI_Login"; }

    void initUI(int kind);
    void showUI();
    void closeUI(engine::Ref* sender) override;
    // 0 quick start, 1 Facebook, 2 Google Play.
    void touchLogin(engine::Ref* sender, int way);

    int getLoginType() const { return loginType; }

private:
    friend class engine::FactoryAccess;
    UI_Login() = default;

    void addWayButton(const std::string& picture, int way, float x, float y, const char* textKey, float boxWidth);
    std::string lastWayName() const;

    int loginType = 0;
};
