#pragma once
// The travelling merchant's shop (least form: the goods of the list it was
// handed, and closing). One at a time.
#include <vector>

#include "Layer.h"

class NetPayload;

class UI_MysteryShop : public engine::Layer {
public:
    // One offer of the list.
    struct Offer {
        int gid = 0;
        int num = 0;
        int price = 0;
    };

    static UI_MysteryShop* getInstance();
    // A new empty shop; null while one is open.
    static UI_MysteryShop* create();
    ~UI_MysteryShop() override;
    const char* typeName() const override { return "UI_MysteryShop"; }

    // Reads the list: the "list" array of the reply, each entry's "gid",
    // "num" and "price" (a missing or mistyped member is 0; an entry that is
    // not an object is skipped). Anything else leaves the shop as it is.
    void updateData(const NetPayload& payload);
    void closeUI();

    const std::vector<Offer>& getOffers() const { return offers_; }
    int getUpdates() const { return updates_; }

private:
    friend class engine::FactoryAccess;
    UI_MysteryShop() = default;

    std::vector<Offer> offers_;
    int updates_ = 0;
};
