/*
 * A text field driven by touches and by direct calls instead of a keyboard. A touch that begins
 * and ends inside the box opens editing, typeText appends within the length limit, and
 * closeKeyboard ends the session; the delegate hears of each stage. editing_ marks an open session
 * and is set before the delegate is called, so nested open or close calls return at once.
 */
#include "engine/EditBox.h"

#include "engine/EditBoxDelegate.h"
#include "engine/EventDispatcher.h"
#include "engine/EventListenerTouchOneByOne.h"
#include "log/PlatformLog.h"
#include "engine/Scale9Sprite.h"
#include "engine/Touch.h"

namespace engine {

namespace {
// Length in bytes of the first n code points of a UTF-8 text.
size_t prefixBytes(const std::string& s, size_t n) {
    // Steps over a lead byte and then its continuation bytes (10xxxxxx), so a cut never splits a
    // character: for "aé", three bytes long, n = 1 gives 1 and n = 2 gives 3.
    size_t i = 0, count = 0;
    while (i < s.size() && count < n) {
        ++i;
        while (i < s.size() && (static_cast<unsigned char>(s[i]) & 0xC0) == 0x80) ++i;
        ++count;
    }
    return i;
}
} // namespace

size_t EditBox::characterCount(const std::string& utf8) {
    // Every byte that isn't a continuation byte starts a code point, so "é" with its two bytes
    // counts as one.
    size_t n = 0;
    for (unsigned char c : utf8)
        if ((c & 0xC0) != 0x80) ++n;
    return n;
}

// The last two backgrounds are accepted but not used.
EditBox* EditBox::create(const Size& size, Scale9Sprite* normalBackground, Scale9Sprite*, Scale9Sprite*) {
    if (!normalBackground) {
        PLOG_E("engine", "EditBox: no background");
        return nullptr;
    }
    auto* e = new EditBox();
    e->initWithSize(size, normalBackground);
    e->autorelease();
    return e;
}

EditBox::~EditBox() = default;

bool EditBox::initWithSize(const Size& size, Scale9Sprite* normal) {
    anchor_ = Vec2(0.5f, 0.5f);
    setContentSize(size);
    background_ = normal;
    background_->setContentSize(size);
    // Anchored at its lower-left corner and placed at the origin, the background covers the box
    // exactly; z -1 puts it behind other children.
    background_->setAnchorPoint(Vec2(0.0f, 0.0f));
    background_->setPosition(Vec2());
    addChild(background_, -1);
    listener_ = EventListenerTouchOneByOne::create();
    // The callbacks hold a bare pointer to the box, so the listener must not be called once the
    // box is gone.
    listener_->onTouchBegan = [this](Touch* t, Event*) { return onBegan(t); };
    listener_->onTouchEnded = [this](Touch* t, Event*) { onEnded(t); };
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener_, this);
    return true;
}

std::string EditBox::describe() const {
    if (text_.empty()) return "placeholder=\"" + placeHolder_ + "\"";
    // Keeps password text out of descriptions.
    if (inputFlag_ == InputFlag::PASSWORD) return "text=(hidden)";
    return "text=\"" + text_ + "\"";
}

// Sets the text as given: the maximum length isn't applied and the delegate isn't told.
void EditBox::setText(const char* text) { text_ = text ? text : ""; }

void EditBox::setPlaceHolder(const char* text) { placeHolder_ = text ? text : ""; }

void EditBox::setFont(const char* name, int size) {
    setFontName(name);
    fontSize_ = size;
}

void EditBox::setPlaceholderFont(const char* name, int size) {
    setPlaceholderFontName(name);
    placeholderFontSize_ = size;
}

void EditBox::openKeyboard() {
    if (editing_ || !enabled_) return;
    editing_ = true;
    if (delegate_) delegate_->editBoxEditingDidBegin(this);
}

void EditBox::typeText(const std::string& text) {
    // On a closed box this is a whole session: open, type, then close with the return key. An open
    // session stays open.
    bool opened = !editing_;
    if (opened) openKeyboard();
    // Still closed when the box is disabled, or when the delegate ended editing as it began.
    if (!editing_) return;
    // With a maximum of 5, "abc" plus "defg" becomes "abcde"; typing more then changes nothing and
    // the delegate isn't called.
    std::string next = text_ + text;
    if (maxLength_ > 0 && characterCount(next) > static_cast<size_t>(maxLength_))
        next.resize(prefixBytes(next, static_cast<size_t>(maxLength_)));
    if (next != text_) {
        text_ = next;
        if (delegate_) delegate_->editBoxTextChanged(this, text_);
    }
    if (opened) closeKeyboard(true);
}

void EditBox::closeKeyboard(bool returnPressed) {
    if (!editing_) return;
    editing_ = false;
    retain();  // a delegate may remove the box
    if (delegate_) delegate_->editBoxEditingDidEnd(this);
    // delegate_ is tested again because the call before may have cleared it.
    if (delegate_ && returnPressed) delegate_->editBoxReturn(this);
    release();
}

bool EditBox::hit(const Touch* touch) const {
    Vec2 local = convertToNodeSpace(touch->getLocation());
    return Rect(0.0f, 0.0f, contentSize_.width, contentSize_.height).containsPoint(local);
}

bool EditBox::onBegan(Touch* touch) {
    if (!enabled_) return false;
    // A hidden ancestor hides the box too, so the whole parent chain must be visible.
    for (const Node* n = this; n; n = n->getParent())
        if (!n->isVisible()) return false;
    return hit(touch);
}

void EditBox::onEnded(Touch* touch) {
    if (hit(touch)) openKeyboard();
}

} // namespace engine
