#include "GameReport.h"

#include <cstdio>

#include "GameGlobal.h"
#include "Game_Unpack.h"

std::string GameReport::gameReportJsonMembers() {
    char buf[512];
    std::snprintf(buf, sizeof buf,
                  "\"userVersion\":%d,\"isNewUser\":%s,\"initCheckData\":%s,\"initGameData\":%s,"
                  "\"languageType\":%d,\"stages\":%zu,\"chapters\":%zu,\"currentCK\":%d,"
                  "\"currentHardCK\":%d,\"stars\":%d,\"hardStars\":%d,\"metEnemies\":%zu",
                  userVersion, isNewUser ? "true" : "false", initCheckData ? "true" : "false",
                  initGameData ? "true" : "false", languageType, game_pc.userCKList.size(),
                  game_pc.userMapList.size(), Game_Unpack::getCurrentCKid(),
                  Game_Unpack::getCurrentHardCKid(), Game_Unpack::getUserStar(false),
                  Game_Unpack::getUserStar(true), userFightEMLogList.size());
    return buf;
}
