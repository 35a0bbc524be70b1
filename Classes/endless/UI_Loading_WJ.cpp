/*
 * Builds the endless screen's door curtain by handing ModeCurtain its sprite sheet, its dust
 * animation and its type name; it adds no behaviour.
 */
#include "endless/UI_Loading_WJ.h"

#include "engine/AutoreleasePool.h"

const char* const UI_Loading_WJ::init_UI_Loading_WJ_Plist[1] = {"loadPlist"};
const char* const UI_Loading_WJ::init_UI_Loading_WJ_XML[1] = {"HuiChen"};

UI_Loading_WJ::UI_Loading_WJ()
    : ModeCurtain(init_UI_Loading_WJ_Plist[0], init_UI_Loading_WJ_XML[0], "UI_Loading_WJ") {}

UI_Loading_WJ* UI_Loading_WJ::create() { return engine::createAutoreleased<UI_Loading_WJ>(); }
