#pragma once
// A layer holding one edit box on a nine-slice background, in the current
// language's font, and acting as its delegate.
#include <string>

#include "engine/Colors.h"
#include "engine/EditBox.h"
#include "engine/EditBoxDelegate.h"
#include "engine/Layer.h"
#include "engine/Size.h"
#include "engine/Vec2.h"

class GameEditBox : public engine::Layer, public engine::EditBoxDelegate {
public:
    // Null when the layer or its box cannot be made.
    static GameEditBox* createEditBox(std::string bgFrame, const engine::Size& size, std::string text,
                                      int fontSize, const engine::Color3B& fontColor, int maxLength,
                                      const char* placeHolder, engine::EditBox::InputMode inputMode,
                                      engine::EditBox::InputFlag inputFlag,
                                      engine::EditBox::KeyboardReturnType returnType,
                                      const engine::Vec2& position);

    const char* typeName() const override { return "GameEditBox"; }

    std::string getText() const;
    void resertPlaceHolder();
    void updatePlaceHolder(std::string text);
    void updateMaxLength(int n);
    engine::EditBox* getEditBox() const { return editBox; }

    void editBoxEditingDidBegin(engine::EditBox*) override {}
    void editBoxTextChanged(engine::EditBox*, const std::string&) override {}
    void editBoxEditingDidEnd(engine::EditBox*) override {}
    void editBoxReturn(engine::EditBox*) override {}

private:
    friend class engine::FactoryAccess;
    GameEditBox() = default;

    std::string placeHolder;
    engine::EditBox* editBox = nullptr;  // child
};
