#pragma once
// The gift-pack offer popup (least form: what the purchase flow and the
// quick top-up need; the popup's layout and buttons come with the shop).
#include "Layer.h"

#include <string>

class UI_LiBao : public engine::Layer {
public:
    // The single open popup for the product of payId with that background
    // frame; null when the product is unknown or a popup is already open.
    static UI_LiBao* createLiBao(const std::string& bgFrame, int payId);
    static UI_LiBao* getInstance();

    ~UI_LiBao() override;
    const char* typeName() const override { return "UI_LiBao"; }

    // Remembers who opened it (1 the player) and shows it.
    void showLiBao(int openedByPlayer);
    // Buys the product through the purchase flow.
    void touchBuy();
    // Closes it and clears the instance.
    void closeUI(void* ignored);

    int getPayId() const { return payId_; }
    int getOpenedByPlayer() const { return openedByPlayer_; }
    const std::string& getBgFrame() const { return bgFrame_; }

private:
    friend class engine::FactoryAccess;
    UI_LiBao() = default;

    int payId_ = 0;
    int openedByPlayer_ = 0;
    std::string bgFrame_;
};
