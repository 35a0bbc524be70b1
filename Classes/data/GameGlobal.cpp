/*
 * Defines the two database file names and their initially null handles.
 */
#include "GameGlobal.h"

const char* DB_GAME = "GAME.db";
const char* DB_USER = "USER.db";

DBTool* gameDB = nullptr;
DBTool* userDB = nullptr;
