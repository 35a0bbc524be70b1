#pragma once
// The share and invitation dialog (least form: what it was opened with, and
// closing). One at a time.
#include <functional>
#include <string>

#include "Layer.h"

class UI_FX : public engine::Layer {
public:
    using Closed = std::function<void()>;

    // A new dialog with the invitation code and the menu switch; closed runs
    // after it has closed. Null while one is open.
    static UI_FX* createFX(const std::string& invitationCode, int smenu, Closed closed);
    static UI_FX* getInstance();
    ~UI_FX() override;
    const char* typeName() const override { return "UI_FX"; }

    // Leaves its parent, then runs the close function.
    void closeUI();

    const std::string& getInvitationCode() const { return code_; }
    int getSmenu() const { return smenu_; }

private:
    friend class engine::FactoryAccess;
    UI_FX() = default;

    std::string code_;
    int smenu_ = 0;
    Closed closed_;
};
