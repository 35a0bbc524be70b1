#pragma once
// The rewarded-video dialog (least form: what it was opened with, its close
// function and closing). One at a time.
#include <functional>

#include "Layer.h"

class UI_VideoAD : public engine::Layer {
public:
    using Closed = std::function<void(void*)>;

    // A new dialog: videos left today, minutes between two videos, the
    // advert network; null while one is open.
    static UI_VideoAD* createUI(int remain, int waitMinutes, int networkId);
    static UI_VideoAD* getInstance();
    ~UI_VideoAD() override;
    const char* typeName() const override { return "UI_VideoAD"; }

    // Runs after the dialog has closed.
    void setFuncCallback(Closed closed) { closed_ = std::move(closed); }
    // Leaves its parent, then runs the close function.
    void closeUI();

    int getRemain() const { return remain_; }
    int getWaitMinutes() const { return wait_; }
    int getNetworkId() const { return network_; }

private:
    friend class engine::FactoryAccess;
    UI_VideoAD() = default;

    int remain_ = 0;
    int wait_ = 0;
    int network_ = 0;
    Closed closed_;
};
