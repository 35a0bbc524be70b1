/*
 * Gives the shared curtain its PVP sprite sheet, animation and type name; the screen changes are
 * installed afterwards by its owner.
 */
#include "pvp/UI_Loading_PVP.h"

#include "engine/AutoreleasePool.h"

const char* const UI_Loading_PVP::init_UI_Loading_PVP_Plist[1] = {"loadPlist"};
const char* const UI_Loading_PVP::init_UI_Loading_PVP_XML[1] = {"HuiChen"};

UI_Loading_PVP::UI_Loading_PVP()
    : ModeCurtain(init_UI_Loading_PVP_Plist[0], init_UI_Loading_PVP_XML[0], "UI_Loading_PVP") {}

UI_Loading_PVP* UI_Loading_PVP::create() { return engine::createAutoreleased<UI_Loading_PVP>(); }
