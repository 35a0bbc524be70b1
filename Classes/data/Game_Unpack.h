#pragma once
// The static data layer: one class per table family, joined so that every
// call reads Game_Unpack::name(...). Include this header in .cpp files only.
#include "Unpack_Account.h"
#include "Unpack_Ach.h"
#include "Unpack_Economy.h"
#include "Unpack_Fighter.h"
#include "Unpack_Forge.h"
#include "Unpack_Goods.h"
#include "Unpack_Hero.h"
#include "Unpack_Level.h"
#include "Unpack_LoginBonus.h"
#include "Unpack_Map.h"
#include "Unpack_Pay.h"
#include "Unpack_Progress.h"
#include "Unpack_Promo.h"
#include "Unpack_Snapshot.h"
#include "Unpack_Start.h"
#include "Unpack_Waves.h"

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
                    public Unpack_LoginBonus,
                    public Unpack_Snapshot {
public:
    Game_Unpack() = delete;
};
