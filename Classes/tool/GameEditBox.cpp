/*
 * Builds a layer around a single edit box and forwards text, hint and length changes to it.
 * Creation fails as a whole when the background or the box cannot be made, so the other methods
 * use editBox without a null check. The layer keeps its own copy of the hint, which
 * resertPlaceHolder puts back.
 */
#include "tool/GameEditBox.h"

#include "engine/AutoreleasePool.h"
#include "engine/Scale9Sprite.h"
#include "tool/Tool.h"

GameEditBox* GameEditBox::createEditBox(std::string bgFrame, const engine::Size& size, std::string text,
                                        int fontSize, const engine::Color3B& fontColor, int maxLength,
                                        const char* placeHolder, engine::EditBox::InputMode inputMode,
                                        engine::EditBox::InputFlag inputFlag,
                                        engine::EditBox::KeyboardReturnType returnType,
                                        const engine::Vec2& position) {
    return engine::createWith<GameEditBox>([&](GameEditBox& layer) {
        if (!layer.init()) return false;
        const std::string font = Tool::getString("PHONE_SYSTEM_FONT_TTF");
        engine::Scale9Sprite* background = engine::Scale9Sprite::createWithSpriteFrameName(bgFrame);
        engine::EditBox* box = background ? engine::EditBox::create(size, background) : nullptr;
        if (!box) return false;
        // A null hint becomes an empty one, since it is also copied into a std::string below,
        // which must not be built from null.
        const char* hint = placeHolder ? placeHolder : "";
        box->setFontColor(fontColor);
        box->setFont(font.c_str(), fontSize);
        box->setText(text.c_str());
        box->setInputFlag(inputFlag);
        box->setPlaceholderFontName(font.c_str());
        box->setPlaceHolder(hint);
        box->setInputMode(inputMode);
        box->setReturnType(returnType);
        box->setMaxLength(maxLength);
        box->setDelegate(&layer);
        box->setPosition(position);
        layer.addChild(box);
        layer.editBox = box;
        layer.placeHolder = hint;
        return true;
    });
}

std::string GameEditBox::getText() const {
    return editBox->getText();
}

// Discards what the player typed, then applies the stored hint again.
void GameEditBox::resertPlaceHolder() {
    editBox->setText("");
    editBox->setPlaceHolder(placeHolder.c_str());
}

// Stores the new hint for later resets as well; text already typed is not touched.
void GameEditBox::updatePlaceHolder(std::string text) {
    placeHolder = text;
    editBox->setPlaceHolder(placeHolder.c_str());
}

void GameEditBox::updateMaxLength(int n) {
    editBox->setMaxLength(n);
}
