#include "shop/UI_MysteryShop.h"

#include "AutoreleasePool.h"
#include "GlobalReset.h"
#include "JsonReader.h"
#include "StaticInstance.h"

#include "net/NetPayload.h"

namespace {

engine::StaticInstance<UI_MysteryShop> instance;

constexpr size_t kMaxOffers = 64;

int numberOf(const engine::JsonValue& entry, const char* key) {
    const engine::JsonValue* v = engine::JsonReader::getMember(entry, key);
    return v && v->IsNumber() ? engine::JsonReader::asInt(*v) : 0;
}

} // namespace

ZAMO_RESET_TO_START(instance);

UI_MysteryShop* UI_MysteryShop::getInstance() { return instance.get(); }

UI_MysteryShop* UI_MysteryShop::create() {
    if (instance.get()) return nullptr;
    UI_MysteryShop* shop = engine::createAutoreleased<UI_MysteryShop>();
    if (shop) instance.set(shop);
    return shop;
}

UI_MysteryShop::~UI_MysteryShop() { instance.clearIf(this); }

void UI_MysteryShop::updateData(const NetPayload& payload) {
    const engine::JsonValue* reply = payload.asJson();
    if (!reply) return;
    const engine::JsonValue* list = engine::JsonReader::getArray(*reply, "list");
    if (!list) return;
    offers_.clear();
    for (const engine::JsonValue* entry : engine::JsonReader::elements(*list)) {
        if (offers_.size() >= kMaxOffers) break;
        if (!entry->IsObject()) continue;
        Offer offer;
        offer.gid = numberOf(*entry, "gid");
        offer.num = numberOf(*entry, "num");
        offer.price = numberOf(*entry, "price");
        offers_.push_back(offer);
    }
    ++updates_;
}

void UI_MysteryShop::closeUI() {
    instance.clearIf(this);
    if (getParent()) removeFromParent();
}
