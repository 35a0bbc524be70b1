#pragma once
// The static data layer: one class per table family, joined so that every
// call reads Game_Unpack::name(...). A family joins as soon as its header
// exists. Include this header in .cpp files only.
#include "Unpack_Account.h"
#include "Unpack_Later.h"
#include "Unpack_Progress.h"
#include "Unpack_Start.h"

#if __has_include("Unpack_Hero.h")
#include "Unpack_Hero.h"
#endif
#if __has_include("Unpack_Goods.h")
#include "Unpack_Goods.h"
#endif
#if __has_include("Unpack_Fighter.h")
#include "Unpack_Fighter.h"
#endif
#if __has_include("Unpack_Map.h")
#include "Unpack_Map.h"
#endif
#if __has_include("Unpack_Waves.h")
#include "Unpack_Waves.h"
#endif
#if __has_include("Unpack_Promo.h")
#include "Unpack_Promo.h"
#endif
#if __has_include("Unpack_Ach.h")
#include "Unpack_Ach.h"
#endif
#if __has_include("Unpack_Level.h")
#include "Unpack_Level.h"
#endif
#if __has_include("Unpack_Forge.h")
#include "Unpack_Forge.h"
#endif
#if __has_include("Unpack_Economy.h")
#include "Unpack_Economy.h"
#endif
#if __has_include("Unpack_Pay.h")
#include "Unpack_Pay.h"
#endif
#if __has_include("Unpack_LoginBonus.h")
#include "Unpack_LoginBonus.h"
#endif
#if __has_include("Unpack_Snapshot.h")
#include "Unpack_Snapshot.h"
#endif

class Game_Unpack : public Unpack_Start,
                    public Unpack_Account,
                    public Unpack_Progress,
                    public Unpack_Later
#if __has_include("Unpack_Hero.h")
    , public Unpack_Hero
#endif
#if __has_include("Unpack_Goods.h")
    , public Unpack_Goods
#endif
#if __has_include("Unpack_Fighter.h")
    , public Unpack_Fighter
#endif
#if __has_include("Unpack_Map.h")
    , public Unpack_Map
#endif
#if __has_include("Unpack_Waves.h")
    , public Unpack_Waves
#endif
#if __has_include("Unpack_Promo.h")
    , public Unpack_Promo
#endif
#if __has_include("Unpack_Ach.h")
    , public Unpack_Ach
#endif
#if __has_include("Unpack_Level.h")
    , public Unpack_Level
#endif
#if __has_include("Unpack_Forge.h")
    , public Unpack_Forge
#endif
#if __has_include("Unpack_Economy.h")
    , public Unpack_Economy
#endif
#if __has_include("Unpack_Pay.h")
    , public Unpack_Pay
#endif
#if __has_include("Unpack_LoginBonus.h")
    , public Unpack_LoginBonus
#endif
#if __has_include("Unpack_Snapshot.h")
    , public Unpack_Snapshot
#endif
{
public:
    Game_Unpack() = delete;
};
