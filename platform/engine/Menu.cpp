/*
 * Routes one touch at a time to the items of a menu. The touch listener's callbacks drive two
 * pieces of state: tracking_ says a touch is claimed, and tracked_ is the item now under it, which
 * is null while the finger is off every item. All changes of tracked_ during a touch go through
 * setTracked, which keeps the selected look and the reference count in step.
 */
#include "engine/Menu.h"

#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/EventListenerTouchOneByOne.h"
#include "engine/MenuItem.h"
#include "log/PlatformLog.h"
#include "engine/Touch.h"

#include <cstdarg>

namespace engine {

Menu* Menu::create() { return createWithArray({}); }

Menu* Menu::create(MenuItem* item, ...) {
    std::vector<MenuItem*> items;
    va_list args;
    va_start(args, item);
    // The list must end in a null MenuItem pointer, since va_arg has no other way to know where to
    // stop; a null first item gives an empty menu.
    for (MenuItem* i = item; i; i = va_arg(args, MenuItem*)) items.push_back(i);
    va_end(args);
    return createWithArray(items);
}

Menu* Menu::createWithItem(MenuItem* item) { return createWithArray({item}); }

Menu* Menu::createWithArray(const std::vector<MenuItem*>& items) {
    auto* menu = new Menu();
    menu->init();
    int z = 0;
    for (MenuItem* item : items) {
        if (item) menu->addChild(item, z);
        // Counts null entries too, so an item's z order equals its index in the list.
        ++z;
    }
    menu->autorelease();
    return menu;
}

Menu::~Menu() {
    if (tracked_) tracked_->release();
}

bool Menu::init() {
    Layer::init();
    Size win = Director::getInstance()->getWinSize();
    setPosition(Vec2(win.width / 2.0f, win.height / 2.0f));
    listener_ = EventListenerTouchOneByOne::create();
    listener_->setSwallowTouches(true);
    listener_->onTouchBegan = [this](Touch* t, Event*) { return onBegan(t); };
    listener_->onTouchMoved = [this](Touch* t, Event*) { onMoved(t); };
    listener_->onTouchEnded = [this](Touch* t, Event*) { onEnded(t); };
    listener_->onTouchCancelled = [this](Touch*, Event*) { onCancelled(); };
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener_, this);
    return true;
}

std::string Menu::describe() const { return enabled_ ? "enabled=1" : "enabled=0"; }

MenuItem* Menu::itemAt(const Vec2& worldPoint) const {
    // Walks from the last child back, so where items overlap the later one in children_ wins.
    for (auto it = children_.rbegin(); it != children_.rend(); ++it) {
        auto* item = dynamic_cast<MenuItem*>(*it);
        if (!item || !item->isVisible() || !item->isEnabled()) continue;
        if (item->containsWorldPoint(worldPoint)) return item;
    }
    return nullptr;
}

bool Menu::shownOnScreen() const {
    // A hidden ancestor hides the menu as well, so the whole parent chain must be visible.
    for (const Node* n = this; n; n = n->getParent())
        if (!n->isVisible()) return false;
    return true;
}

void Menu::setTracked(MenuItem* item) {
    if (item == tracked_) return;
    // The old item is told first, while the menu still holds its reference to it.
    if (tracked_) tracked_->unselected();
    setRetained(tracked_, item);
    if (tracked_) tracked_->selected();
}

bool Menu::onBegan(Touch* touch) {
    // A second touch is refused while one is tracked, so two fingers cannot fight over tracked_.
    if (tracking_ || !enabled_ || !shownOnScreen()) return false;
    MenuItem* item = itemAt(touch->getLocation());
    if (!item) return false;
    tracking_ = true;
    setTracked(item);
    return true;
}

void Menu::onMoved(Touch* touch) {
    if (!tracking_) return;
    setTracked(itemAt(touch->getLocation()));
}

void Menu::onEnded(Touch* touch) {
    if (!tracking_) return;
    tracking_ = false;
    MenuItem* item = tracked_;
    if (!item) return;
    bool stillOn = item->getParent() == this && item->containsWorldPoint(touch->getLocation());
    // setTracked drops the menu's reference, and the callback may remove the item, so a local
    // reference keeps it alive to the end. The item is unselected before it fires, and no menu
    // member is used after activate.
    item->retain();
    setTracked(nullptr);
    if (stillOn) item->activate();
    item->release();
}

void Menu::onCancelled() {
    tracking_ = false;
    setTracked(nullptr);
}

void Menu::removeChild(Node* child, bool cleanup) {
    if (child && child == tracked_) setTracked(nullptr);
    Layer::removeChild(child, cleanup);
}

void Menu::onExit() {
    if (tracking_) onCancelled();
    Layer::onExit();
}

void Menu::alignItemsVerticallyWithPadding(float padding) {
    // Starting at -padding leaves one gap fewer than there are items. Heights 40 and 20 with
    // padding 10 give 70: y starts at 35 and the centres land at 15 and -25.
    float height = -padding;
    for (Node* c : children_) height += c->getContentSize().height * c->getScaleY() + padding;
    float y = height / 2.0f;
    for (Node* c : children_) {
        float h = c->getContentSize().height * c->getScaleY();
        c->setPosition(Vec2(0.0f, y - h / 2.0f));
        y -= h + padding;
    }
}

void Menu::alignItemsHorizontallyWithPadding(float padding) {
    float width = -padding;
    for (Node* c : children_) width += c->getContentSize().width * c->getScaleX() + padding;
    float x = -width / 2.0f;
    for (Node* c : children_) {
        float w = c->getContentSize().width * c->getScaleX();
        c->setPosition(Vec2(x + w / 2.0f, 0.0f));
        x += w + padding;
    }
}

} // namespace engine
