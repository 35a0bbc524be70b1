#pragma once
// The mailbox dialog (least form: made once by the hub, shown, closed).
#include <functional>

#include "Layer.h"

class UI_YJ : public engine::Layer {
public:
    using Closed = std::function<void()>;

    // A new hidden mailbox; closed runs after it has closed. Null when it
    // cannot be made.
    static UI_YJ* createUIYJ(Closed closed);
    ~UI_YJ() override;
    const char* typeName() const override { return "UI_YJ"; }

    void showUIYJ();
    // Leaves its parent, then runs the close function.
    void closeUI();

    int getShowCount() const { return shows_; }

private:
    friend class engine::FactoryAccess;
    UI_YJ() = default;

    Closed closed_;
    int shows_ = 0;
};
