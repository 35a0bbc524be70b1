#pragma once
// Empty stand-ins for the loaders that the start-up order calls in families
// whose own files have not landed yet, so that the order stays complete. Each
// group disappears by itself as soon as its family's header exists; the real
// family is then the only one Game_Unpack finds.
#include <vector>

#include "GameRecords.h"

class Unpack_Later {
public:
#if !__has_include("Unpack_Goods.h")
    static void unpackNPCGoodsInfo() {}
    static void unpackUserGoodsInfo(int /*limit*/) {}
#endif
#if !__has_include("Unpack_Hero.h")
    static void unpackNPCInfo() {}
    static void unpackFightAtks() {}
    static void unpackFightBSs() {}
    static void unpackFightRaid() {}
    static void unpackFightTX() {}
    static void unpackFightSE() {}
    static void unpackNPCFetters() {}
    static NPC_INFO* getNPCInfo(int /*id*/) { return nullptr; }
#endif
#if !__has_include("Unpack_Map.h")
    static void unpackMapInfo() {}
    static void unpackMapNPCArmature() {}
    static void unpackCKArmature() {}
    static CK_INFO* getCKInfo(int /*id*/) { return nullptr; }
#endif
#if !__has_include("Unpack_Fighter.h")
    static std::vector<FIGHT_NPC_INFO> unpackFightNPCInfoList(int /*camp*/, int /*cap*/) { return {}; }
#endif
#if !__has_include("Unpack_Ach.h")
    static void unpackAchInfo() {}
    static void unpackHelpInfo() {}
    static void unpackUserAchInfo() {}
    static void unpackUserHelpInfo() {}
    static void unpackGameFenXiang() {}
#endif
#if !__has_include("Unpack_Level.h")
    static void unpackNPCLvlUpConfig() {}
#endif
#if !__has_include("Unpack_Pay.h")
    static void unpackGamePayInfoType() {}
    static void unpackPayInfo() {}
#endif
#if !__has_include("Unpack_Promo.h")
    static void checkYJTimeOut() {}
    static void unpackUserYJ() {}
    static void unpackUserNetPay() {}
    static void unpackUserClientPLog() {}
    static void unpackUserCXPInfoList() {}
#endif
};
