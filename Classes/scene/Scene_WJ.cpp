/*
 * Creates the endless host autoreleased, so it lives on once a parent holds it.
 */
#include "scene/Scene_WJ.h"

#include "engine/AutoreleasePool.h"

Scene_WJ* Scene_WJ::create() { return engine::createAutoreleased<Scene_WJ>(); }
