#pragma once
// A text-entry field on a nine-slice background. There is no keyboard:
// a tap on the box opens editing, and tests (or the host) type with
// typeText(), which keeps at most the maximum length (in characters).
#include "engine/Colors.h"
#include "engine/Node.h"

#include <string>

namespace engine {

class EditBoxDelegate;
class EventListenerTouchOneByOne;
class Scale9Sprite;
class Touch;

class EditBox : public Node {
public:
    enum class InputMode { ANY, EMAIL_ADDRESS, NUMERIC, PHONE_NUMBER, URL, DECIMAL, SINGLE_LINE };
    enum class InputFlag { PASSWORD, SENSITIVE, INITIAL_CAPS_WORD, INITIAL_CAPS_SENTENCE, INITIAL_CAPS_ALL_CHARACTERS };
    enum class KeyboardReturnType { DEFAULT, DONE, SEND, SEARCH, GO };

    // Null (logged) without a background.
    static EditBox* create(const Size& size, Scale9Sprite* normalBackground, Scale9Sprite* pressedBackground = nullptr,
                           Scale9Sprite* disabledBackground = nullptr);
    ~EditBox() override;

    const char* typeName() const override { return "EditBox"; }
    std::string describe() const override;

    void setText(const char* text);
    const char* getText() const { return text_.c_str(); }
    void setPlaceHolder(const char* text);
    const char* getPlaceHolder() const { return placeHolder_.c_str(); }
    void setFont(const char* name, int size);
    void setFontName(const char* name) { fontName_ = name ? name : ""; }
    void setFontSize(int size) { fontSize_ = size; }
    void setFontColor(const Color3B& color) { fontColor_ = Color4B(color, 255); }
    void setFontColor(const Color4B& color) { fontColor_ = color; }
    void setPlaceholderFont(const char* name, int size);
    void setPlaceholderFontName(const char* name) { placeholderFontName_ = name ? name : ""; }
    void setPlaceholderFontSize(int size) { placeholderFontSize_ = size; }
    void setPlaceholderFontColor(const Color3B& color) { placeholderFontColor_ = Color4B(color, 255); }
    void setPlaceholderFontColor(const Color4B& color) { placeholderFontColor_ = color; }
    // Characters (UTF-8 code points); 0 or less: no limit.
    void setMaxLength(int maxLength) { maxLength_ = maxLength; }
    int getMaxLength() const { return maxLength_; }
    void setInputMode(InputMode mode) { inputMode_ = mode; }
    InputMode getInputMode() const { return inputMode_; }
    void setInputFlag(InputFlag flag) { inputFlag_ = flag; }
    InputFlag getInputFlag() const { return inputFlag_; }
    void setReturnType(KeyboardReturnType type) { returnType_ = type; }
    KeyboardReturnType getReturnType() const { return returnType_; }
    void setDelegate(EditBoxDelegate* delegate) { delegate_ = delegate; }
    EditBoxDelegate* getDelegate() const { return delegate_; }
    void setEnabled(bool enabled) { enabled_ = enabled; }
    bool isEnabled() const { return enabled_; }

    const std::string& getFontName() const { return fontName_; }
    int getFontSize() const { return fontSize_; }
    const Color4B& getFontColor() const { return fontColor_; }
    const std::string& getPlaceholderFontName() const { return placeholderFontName_; }
    int getPlaceholderFontSize() const { return placeholderFontSize_; }
    const Color4B& getPlaceholderFontColor() const { return placeholderFontColor_; }
    Scale9Sprite* getBackground() const { return background_; }
    // The placeholder shows while the text is empty.
    bool isShowingPlaceHolder() const { return text_.empty(); }

    // ---- editing (no keyboard here)
    void openKeyboard();
    // Appends typed text, cut to the maximum length; tells the delegate.
    void typeText(const std::string& text);
    // Ends editing: editing-did-end, then the return key (when pressed).
    void closeKeyboard(bool returnPressed = true);
    bool isEditing() const { return editing_; }

    static size_t characterCount(const std::string& utf8);

private:
    bool initWithSize(const Size& size, Scale9Sprite* normal);
    bool onBegan(Touch* touch);
    void onEnded(Touch* touch);
    bool hit(const Touch* touch) const;

    Scale9Sprite* background_ = nullptr;  // a child
    std::string text_;
    std::string placeHolder_;
    std::string fontName_;
    int fontSize_ = 20;
    Color4B fontColor_ = Color4B::WHITE;
    std::string placeholderFontName_;
    int placeholderFontSize_ = 20;
    Color4B placeholderFontColor_ = Color4B(127, 127, 127, 255);
    int maxLength_ = 0;
    InputMode inputMode_ = InputMode::SINGLE_LINE;
    InputFlag inputFlag_ = InputFlag::INITIAL_CAPS_ALL_CHARACTERS;
    KeyboardReturnType returnType_ = KeyboardReturnType::DEFAULT;
    EditBoxDelegate* delegate_ = nullptr;
    bool enabled_ = true;
    bool editing_ = false;
    EventListenerTouchOneByOne* listener_ = nullptr;
};

} // namespace engine
