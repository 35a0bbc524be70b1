/*
 * Creates the PVP host autoreleased, so it lives on once a parent holds it.
 */
#include "scene/Scene_PVP.h"

#include "engine/AutoreleasePool.h"

Scene_PVP* Scene_PVP::create() { return engine::createAutoreleased<Scene_PVP>(); }
