#pragma once
// The static data layer: one class per table family, joined so that every
// call reads Game_Unpack::name(...). Include this header in .cpp files only.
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
#include "data/Unpack_Pay.h"
#include "data/Unpack_Progress.h"
#include "data/Unpack_Promo.h"
#include "data/Unpack_Snapshot.h"
#include "data/Unpack_Start.h"
#include "data/Unpack_Waves.h"

class Game_Unpack : public Unpack_Start,
                    public Unpack_Account,
                    public Unpack_Progress,
                    public Unpack_Hero,
                    public Unpack_Goods,
                    public Unpack_Fighter,
                    public Unpack_Map,
                    public Unpack_Waves,
                    public Unpack_Promo,
                    public Unpack_Ach,
                    public Unpack_Level,
                    public Unpack_Forge,
                    public Unpack_Economy,
                    public Unpack_Pay,
                    public Unpack_Grant,
                    public Unpack_LoginBonus,
                    public Unpack_Snapshot {
public:
    Game_Unpack() = delete;
};
