#pragma once
#include "engine/MenuItemSprite.h"

#include <string>

namespace engine {

// A sprite item made from picture files (asset names); empty names mean no image.
class MenuItemImage : public MenuItemSprite {
public:
    static MenuItemImage* create(const std::string& normalFile, const std::string& selectedFile,
                                 const Callback& callback = nullptr);
    static MenuItemImage* create(const std::string& normalFile, const std::string& selectedFile,
                                 const std::string& disabledFile, const Callback& callback = nullptr);
    const char* typeName() const override { return "MenuItemImage"; }
};

} // namespace engine
