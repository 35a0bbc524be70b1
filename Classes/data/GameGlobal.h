#pragma once
// Process-wide globals shared by the whole game.
#include <string>

class DBTool;

extern const char* DB_GAME;  // "GAME.db"
extern const char* DB_USER;  // "USER.db"

extern DBTool* gameDB;
extern DBTool* userDB;
