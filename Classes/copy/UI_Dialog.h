#pragma once
// The storyteller before a stage (least form): it covers the battle screen,
// swallows touches, and a tap closes it and opens the team pick.
#include "Layer.h"

namespace engine {
class FactoryAccess;
}

namespace engine {
class EventListenerTouchOneByOne;
}
struct CK_INFO;

class UI_Dialog : public engine::Layer {
public:
    static UI_Dialog* createDialog(CK_INFO* stage, bool hard);
    ~UI_Dialog() override;
    const char* typeName() const override { return "UI_Dialog"; }

    void onEnter() override;
    void onExit() override;

    // The end of the story: the dialogue goes and the team pick opens.
    void closeDialog();

    CK_INFO* ckInfo = nullptr;  // game data
    bool isHard = false;

private:
    bool initDialog(CK_INFO* stage, bool hard);
    engine::EventListenerTouchOneByOne* listener_ = nullptr;
    bool closed_ = false;

private:
    friend class engine::FactoryAccess;
    UI_Dialog() = default;
};
