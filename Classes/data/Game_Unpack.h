#pragma once
// The static data layer: one namespace, Game_Unpack, declared by one header
// per table family, so that every call reads Game_Unpack::name(...). Include
// this header in .cpp files only; a header that needs a family's types
// includes that family's header.
#include "data/Unpack_Account.h"
#include "data/Unpack_Ach.h"
#include "data/Unpack_Economy.h"
#include "data/Unpack_Fighter.h"
#include "data/Unpack_Forge.h"
#include "data/Unpack_Goods.h"
#include "data/Unpack_Grant.h"
#include "data/Unpack_Hero.h"
#include "data/Unpack_Level.h"
#include "data/Unpack_LoginBonus.h"
#include "data/Unpack_Map.h"
#include "data/Unpack_ModeOutcome.h"
#include "data/Unpack_Pay.h"
#include "data/Unpack_Progress.h"
#include "data/Unpack_Promo.h"
#include "data/Unpack_Snapshot.h"
#include "data/Unpack_Start.h"
#include "data/Unpack_Waves.h"
